// Reference counting frees most objects at once; this collector finds the
// cycles among containers. It counts, for every tracked container, the
// references that come from other tracked containers; a container with more
// references than that is held from outside (a host value, a C++ local of the
// interpreter) and is live, as is everything reachable from it. The rest is
// garbage: its references are dropped, which frees it.
#include "scrt/script/Objects.h"

namespace scrt::script {

void Tracer::Visit(const Value& v) {
  switch (v.type()) {
    case Type::Array:
    case Type::Object:
    case Type::Function:
    case Type::Namespace:
    case Type::Class:
    case Type::Native:
      Visit(static_cast<Container*>(v.heap()));
      break;
    default:
      break;
  }
}

void ObjectObject::Trace(Tracer& t) {
  for (auto& e : props.entries()) t.Visit(e.value);
  if (cls) t.Visit(cls.get());
}

Ref<EnvObject> EnvObject::Make(Heap& h, size_t n, Ref<EnvObject> parent) {
  void* memory = h.EnvMemory();
  try {
    return Ref<EnvObject>(new (memory) EnvObject(h, n, std::move(parent)));
  } catch (...) {
    ::operator delete(memory);
    throw;
  }
}

void EnvObject::Trace(Tracer& t) {
  for (size_t i = 0; i < size; ++i) t.Visit(slots[i]);
  if (parent) t.Visit(parent.get());
}

void ScopeObject::Trace(Tracer& t) {
  for (auto& e : members_.entries()) t.Visit(e.value);
  if (parent) t.Visit(parent.get());
  if (base) t.Visit(base.get());
  for (auto& a : accessors) {
    t.Visit(a.second.getter);
    t.Visit(a.second.setter);
  }
  t.Visit(ctor);
  for (auto& b : bodies)
    if (b.env) t.Visit(b.env.get());
}

void ScopeObject::Clear() {
  members_.Clear();
  members_.CountShapeChanges(nullptr);  // the heap may go before this shell
  fill_ = nullptr;  // and so may the interpreter that would make the members
  parent.reset();
  base.reset();
  accessors.clear();
  ctor = Value();
  bodies.clear();
  nativeCtor = nullptr;
}

void ScopeObject::Fill() {
  MemberFill fill = fill_;
  fill_ = nullptr;
  // The built-ins' members are the runtime's own, made whenever a script first
  // reaches them: no script pays for them.
  MeterScope unmetered(nullptr);
  fill(*fillIn_, this);
}

const Accessor* ScopeObject::FindAccessor(std::u16string_view n) const {
  for (const ScopeObject* c = this; c; c = c->base.get())
    for (auto& a : c->accessors)
      if (a.first == n) return &a.second;
  return nullptr;
}

bool ScopeObject::DerivesFrom(const ScopeObject* c) const {
  for (const ScopeObject* s = this; s; s = s->base.get())
    if (s == c) return true;
  return false;
}

void FunctionObject::Trace(Tracer& t) {
  if (env) t.Visit(env.get());
  if (scope) t.Visit(scope.get());
}

void NativeObj::Trace(Tracer& t) {
  for (auto& e : fields.entries()) t.Visit(e.value);
  if (cls) t.Visit(cls.get());
  if (nativeClass) t.Visit(nativeClass.get());
}

Heap::~Heap() {
  // Break every remaining cycle; values the host still holds become empty shells.
  shuttingDown_ = true;
  std::vector<Ref<Container>> all;
  for (Container* c = head_; c; c = c->next_) all.emplace_back(c);
  for (auto& c : all) c->Clear();
  for (auto& c : all) {
    Untrack(c.get());
    c->heap_ = nullptr;
  }
  all.clear();
  for (void* p : envPool_) ::operator delete(p);
}

void* Heap::EnvMemory() {
  if (envPool_.empty()) return ::operator new(sizeof(EnvObject));
  void* p = envPool_.back();
  envPool_.pop_back();
  return p;
}

// A pooled object's memory is a plain ::operator new block of its size, so an
// object that outlives its heap can still be deleted normally.
void Heap::Delete(Container* c) {
  if (!c->pooled_ || shuttingDown_) {
    delete c;
    return;
  }
  c->~Container();
  if (envPool_.size() < envPool_.capacity())
    envPool_.push_back(c);
  else
    ::operator delete(c);
}

void Heap::Track(Container* c) {
  c->next_ = head_;
  c->prev_ = nullptr;
  if (head_) head_->prev_ = c;
  head_ = c;
  ++count_;
}

void Heap::Untrack(Container* c) {
  if (c->prev_)
    c->prev_->next_ = c->next_;
  else if (head_ == c)
    head_ = c->next_;
  else
    return;  // not tracked
  if (c->next_) c->next_->prev_ = c->prev_;
  c->prev_ = c->next_ = nullptr;
  --count_;
}

void Heap::Destroy(Container* c) {
  if (destroyDepth_ > 64) {
    deferred_.push_back(c);
    return;
  }
  ++destroyDepth_;
  Delete(c);
  if (destroyDepth_ == 1) {
    while (!deferred_.empty()) {
      Container* d = deferred_.back();
      deferred_.pop_back();
      Delete(d);
    }
  }
  --destroyDepth_;
}

namespace {

class Decrement : public Tracer {
 public:
  using Tracer::Visit;
  void Visit(Container* c) override;
};

class Mark : public Tracer {
 public:
  using Tracer::Visit;
  explicit Mark(std::vector<Container*>& work) : work_(work) {}
  void Visit(Container* c) override;

 private:
  std::vector<Container*>& work_;
};

}  // namespace

// Tracer subclasses need access to the private bookkeeping; Heap is the friend.
struct HeapAccess {
  static int64_t& refs(Container* c) { return c->gcRefs_; }
  static bool& marked(Container* c) { return c->marked_; }
  static bool tracked(Container* c) { return c->heap_ != nullptr; }
};

void Decrement::Visit(Container* c) { --HeapAccess::refs(c); }

void Mark::Visit(Container* c) {
  if (!HeapAccess::marked(c)) {
    HeapAccess::marked(c) = true;
    work_.push_back(c);
  }
}

void Heap::Collect() {
  if (shuttingDown_) return;
  ++collections_;
  for (Container* c = head_; c; c = c->next_) {
    c->gcRefs_ = c->RefCount();
    c->marked_ = false;
  }
  Decrement dec;
  for (Container* c = head_; c; c = c->next_) c->Trace(dec);
  std::vector<Container*> work;
  for (Container* c = head_; c; c = c->next_) {
    if (c->gcRefs_ > 0 && !c->marked_) {
      c->marked_ = true;
      work.push_back(c);
    }
  }
  Mark mark(work);
  while (!work.empty()) {
    Container* c = work.back();
    work.pop_back();
    c->Trace(mark);
  }
  std::vector<Ref<Container>> garbage;
  for (Container* c = head_; c; c = c->next_)
    if (!c->marked_) garbage.emplace_back(c);
  for (auto& g : garbage) g->Clear();
  collected_ += garbage.size();
  garbage.clear();
  threshold_ = std::max<size_t>(20000, count_ * 2);
}

}  // namespace scrt::script
