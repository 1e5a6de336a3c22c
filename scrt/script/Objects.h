// The heap objects behind script values and the heap that tracks containers
// for the cycle collector.
#pragma once

#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "scrt/script/HeapLimit.h"
#include "scrt/script/Host.h"
#include "scrt/script/PropMap.h"
#include "scrt/script/RegExp.h"
#include "scrt/script/Value.h"

namespace scrt::script {

struct Program;
struct FuncCode;
struct ClassDecl;
class Container;

// Visits the heap children of a container.
class Tracer {
 public:
  virtual ~Tracer() = default;
  virtual void Visit(Container* c) = 0;
  void Visit(const Value& v);
};

class Heap {
 public:
  Heap() { envPool_.reserve(kPoolMax); }
  Heap(const Heap&) = delete;
  Heap& operator=(const Heap&) = delete;
  ~Heap();

  void Track(Container* c);
  void Untrack(Container* c);
  // True once enough containers have been made since the last collection.
  bool ShouldCollect() const { return count_ >= threshold_; }
  void Collect();
  // Destroys c now, or later when releases nest too deeply for the stack.
  void Destroy(Container* c);
  // Memory for an EnvObject, one of which every call makes: reused, since a
  // call-heavy script would otherwise spend much of its time in malloc.
  void* EnvMemory();

  size_t count() const { return count_; }
  // Changes of the members or the chains of namespaces and classes; a name
  // lookup stays valid while this does not move.
  uint64_t scopeShapes = 0;
  size_t collections() const { return collections_; }
  size_t collected() const { return collected_; }

 private:
  Container* head_ = nullptr;
  size_t count_ = 0;
  size_t threshold_ = 20000;
  size_t collections_ = 0;
  size_t collected_ = 0;
  int destroyDepth_ = 0;
  std::vector<Container*> deferred_;
  bool shuttingDown_ = false;
  void Delete(Container* c);
  static constexpr size_t kPoolMax = 256;
  std::vector<void*> envPool_;
};

class Container : public HeapObject {
 public:
  // pooled: the memory came from Heap::EnvMemory and goes back there.
  explicit Container(Heap& heap, bool pooled = false) : heap_(&heap), pooled_(pooled) { heap.Track(this); }
  ~Container() override {
    if (heap_) heap_->Untrack(this);
  }
  virtual void Trace(Tracer& t) = 0;
  // Drops every reference to other values (breaks a garbage cycle).
  virtual void Clear() = 0;

 protected:
  void Destroy() noexcept override {
    if (heap_)
      heap_->Destroy(this);
    else
      delete this;
  }

 private:
  friend class Heap;
  friend struct HeapAccess;
  Heap* heap_;
  Container* prev_ = nullptr;
  Container* next_ = nullptr;
  int64_t gcRefs_ = 0;
  bool marked_ = false;
  bool pooled_;
};

class StringObject : public HeapObject {
 public:
  explicit StringObject(std::u16string s) : s(std::move(s)) {
    charge.Set(sizeof(StringObject) + this->s.size() * sizeof(char16_t));
  }
  std::u16string s;

 private:
  HeapCharge charge;
};

class ArrayObject : public Container {
 public:
  explicit ArrayObject(Heap& h) : Container(h) {}
  void Trace(Tracer& t) override {
    for (auto& v : items) t.Visit(v);
  }
  void Clear() override { std::vector<Value>().swap(items); }
  // Brings the array's charge in line with its items after they changed.
  void Account() { charge.Set(items.capacity() * sizeof(Value)); }
  // Resizes, charging first, so that a huge length fails before it is allocated.
  void Resize(size_t n) {
    if (n > items.capacity()) charge.Set(n * sizeof(Value));
    items.resize(n);
    Account();
  }
  std::vector<Value> items;

 private:
  HeapCharge charge;
};

class ScopeObject;
class Interpreter;

// Plain objects, class instances and error objects.
class ObjectObject : public Container {
 public:
  explicit ObjectObject(Heap& h) : Container(h) {}
  void Trace(Tracer& t) override;
  void Clear() override {
    props.Clear();
    cls.reset();
  }
  PropMap props;
  Ref<ScopeObject> cls;
};

// Variables of one function activation (or of a file's top level). One is made
// for every call, so the few slots of a common function live inside the object
// and the heap keeps the memory of finished ones for the next calls.
class EnvObject : public Container {
 public:
  static Ref<EnvObject> Make(Heap& h, size_t n, Ref<EnvObject> parent);
  ~EnvObject() override {
    if (slots != Inline())
      delete[] slots;
    else
      for (size_t i = 0; i < size; ++i) slots[i].~Value();
  }
  void Trace(Tracer& t) override;
  void Clear() override {
    for (size_t i = 0; i < size; ++i) slots[i] = Value();
    parent.reset();
  }
  Value* slots;
  size_t size;
  Ref<EnvObject> parent;

 private:
  static constexpr size_t kInline = 6;
  EnvObject(Heap& h, size_t n, Ref<EnvObject> parent)
      : Container(h, true), slots(n > kInline ? new Value[n] : Inline()), size(n), parent(std::move(parent)) {
    if (slots == Inline())
      for (size_t i = 0; i < n; ++i) new (&slots[i]) Value();  // only the slots the code uses
  }
  Value* Inline() { return reinterpret_cast<Value*>(inline_); }
  alignas(Value) unsigned char inline_[kInline * sizeof(Value)];
};

struct Accessor {
  Value getter;
  Value setter;
};

// A namespace or a class: named members plus the enclosing scope, in which
// names that a function does not declare itself are looked up.
class ScopeObject : public Container {
 public:
  ScopeObject(Heap& h, std::u16string name, bool isClass, Ref<ScopeObject> parent)
      : Container(h), name(std::move(name)), isClass(isClass), parent(std::move(parent)) {
    // A new scope may sit where a freed one was: lookups cached for that one are void.
    members_.CountShapeChanges(&h.scopeShapes);
    members_.NoteShapeChange();
  }
  void Trace(Tracer& t) override;
  void Clear() override;
  void SetBase(ScopeObject* b) {
    base = b;
    members_.NoteShapeChange();
  }

  // The named members, made first when they are deferred.
  PropMap& Members() {
    if (fill_) Fill();
    return members_;
  }
  // Until then nothing can have changed them: every change goes through Members().
  bool MembersDeferred() const { return fill_ != nullptr; }
  // Makes the members by fill(in, this) on their first use instead of now: a
  // runtime is made for every document, and making all the built-ins' methods
  // took most of the time of a small page's script; most use a few classes.
  using MemberFill = void (*)(Interpreter& in, ScopeObject* scope);
  void DeferMembers(Interpreter& in, MemberFill fill) {
    fillIn_ = &in;
    fill_ = fill;
  }

  const Accessor* FindAccessor(std::u16string_view n) const;
  // True when this class is c or derives from it.
  bool DerivesFrom(const ScopeObject* c) const;

  std::u16string name;
  bool isClass;
  Ref<ScopeObject> parent;
  // Classes only.
  Ref<ScopeObject> base;
  std::vector<std::pair<std::u16string, Accessor>> accessors;
  Value ctor;  // the script constructor `function this(...)`
  // Every body of the class (it can be reopened) with the variables it was
  // declared among: its instance fields and events are set up per instance.
  struct Body {
    std::shared_ptr<Program> program;
    const ClassDecl* decl;
    Ref<EnvObject> env;
  };
  std::vector<Body> bodies;
  NativeFunction nativeCtor;          // built-in classes made with new

 private:
  void Fill();

  PropMap members_;
  // Until the members are made; the interpreter outlives the deferral, since
  // its heap clears every scope before it goes.
  Interpreter* fillIn_ = nullptr;
  MemberFill fill_ = nullptr;
};

class FunctionObject : public Container {
 public:
  explicit FunctionObject(Heap& h) : Container(h) {}
  void Trace(Tracer& t) override;
  void Clear() override {
    env.reset();
    scope.reset();
  }
  std::u16string name;
  // Script functions.
  std::shared_ptr<Program> program;
  const FuncCode* code = nullptr;
  Ref<EnvObject> env;
  Ref<ScopeObject> scope;  // namespace or class the function was declared in
  // Native functions.
  NativeFunction native;
};

class RegExpObject : public HeapObject {
 public:
  std::u16string source;
  std::u16string flags;
  bool global = false;
  RegExp re;
  // State of the last exec: groups (undefined for groups that did not take part).
  std::vector<Value> groups;
  int32_t index = -1;
  int32_t lastIndex = 0;
  std::u16string input;
};

// Several values at once. Not a container: a list lives only while it passes
// from an expression to the place that takes it, so it cannot be part of a
// cycle, and what it holds counts as held from outside while it lives.
class ListObject : public HeapObject {
 public:
  explicit ListObject(std::vector<Value> items) : items(std::move(items)) {}
  std::vector<Value> items;
};

class NativeObj : public Container {
 public:
  NativeObj(Heap& h, std::shared_ptr<NativeObject> host) : Container(h), host(std::move(host)) {}
  void Trace(Tracer& t) override;
  void Clear() override {
    fields.Clear();
    cls.reset();
    nativeClass.reset();
  }
  std::shared_ptr<NativeObject> host;
  Ref<ScopeObject> nativeClass;
  Ref<ScopeObject> cls;  // script class bound by AttachClass
  PropMap fields;
};

class Interpreter;

// Texts beyond this length never match: a limit of the matcher the language
// has always had, kept so that scripts see the same results.
constexpr std::size_t kMaxRegExpText = 2000;

// Searches text from `from` with a script's regular expression. The
// matcher's work counts against the script's step budget, and one search
// may take only so much of it: a pattern that backtracks without end fails
// the script with an error instead of hanging it.
bool RegExpSearch(Interpreter& in, const RegExpObject& r, std::u16string_view text, size_t from, RegExpMatch& m);

inline StringObject* AsStringObject(const Value& v) { return static_cast<StringObject*>(v.heap()); }
inline ArrayObject* AsArray(const Value& v) { return static_cast<ArrayObject*>(v.heap()); }
inline ObjectObject* AsObject(const Value& v) { return static_cast<ObjectObject*>(v.heap()); }
inline ScopeObject* AsScope(const Value& v) { return static_cast<ScopeObject*>(v.heap()); }
inline FunctionObject* AsFunction(const Value& v) { return static_cast<FunctionObject*>(v.heap()); }
inline RegExpObject* AsRegExp(const Value& v) { return static_cast<RegExpObject*>(v.heap()); }
inline NativeObj* AsNative(const Value& v) { return static_cast<NativeObj*>(v.heap()); }
inline ListObject* AsList(const Value& v) { return static_cast<ListObject*>(v.heap()); }

// The named properties of an object, a namespace or class, or a native
// object: the keys a script can list; other values have none.
inline PropMap* PropertiesOf(const Value& v) {
  if (v.IsObject()) return &AsObject(v)->props;
  if (v.IsNamespace() || v.IsClass()) return &AsScope(v)->Members();
  if (v.IsNative()) return &AsNative(v)->fields;
  return nullptr;
}

// Where a list meets a place for one value, it stands for its last value
// (as the comma operator does); an empty list is undefined.
inline Value Single(Value v) {
  if (!v.IsList()) return v;
  auto& items = AsList(v)->items;
  return items.empty() ? Value() : items.back();
}

}  // namespace scrt::script
