/*
 * Runs parsed script trees: it makes the heap values, calls functions, builds class instances,
 * resolves names and members, and applies operators and conversions. A call or body pushes a Frame
 * with its slots, this value, scope and program; names are looked up from the frame's scope
 * outwards, and new functions capture its env and program. Errors leave as C++ exceptions carrying
 * the current file and line, so FrameScope puts frame and line back on every way out. Several
 * methods copy a value before running script, because the script may change the object it came
 * from.
 */
#include "scrt/script/Interpreter.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "scrt/script/Parser.h"

namespace scrt::script {

namespace {

std::u16string U16(std::string_view s) { return Utf8ToUtf16(s); }

// Restores the interpreter's frame when a call or a body ends, also by a throw.
struct FrameScope {
  // The Frame is a local of the caller, so a FrameScope is declared after it: it is destroyed
  // first and unhooks the frame before that goes. The saved line lets a later error in the caller
  // name the caller's line.
  FrameScope(Interpreter& in, Interpreter::Frame& f) : in(in), saved(in.frame), savedLine(in.line) {
    f.prev = in.frame;
    in.frame = &f;
  }
  ~FrameScope() {
    in.frame = saved;
    in.line = savedLine;
  }
  Interpreter& in;
  Interpreter::Frame* saved;
  int savedLine;
};

bool WildcardMatch(std::u16string_view s, std::u16string_view p) {
  size_t si = 0, pi = 0, star = std::u16string_view::npos, mark = 0;
  while (si < s.size()) {
    if (pi < p.size() && (p[pi] == u'?' || p[pi] == s[si])) {
      ++si;
      ++pi;
    } else if (pi < p.size() && p[pi] == u'*') {
      star = pi++;
      mark = si;
    } else if (star != std::u16string_view::npos) {
      // Lets the last '*' take one more character and tries the rest of the pattern again. For
      // "abc" against "*c", mark moves from 0 to 2 before c meets c, and then both ends are
      // reached.
      pi = star + 1;
      si = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == u'*') ++pi;
  return pi == p.size();
}

}  // namespace

// The limit is read from config because c has been moved from; config must therefore be declared
// before meter, as members are initialised in that order. The meter starts with one holder, which
// stands for this interpreter.
Interpreter::Interpreter(Runtime& r, Runtime::Config c)
    : rt(r),
      config(std::move(c)),
      meter(new HeapMeter(config.maxHeapBytes, [this] { Fatal("Script uses too much memory"); })) {
  builtins = NewScope(u"", false, nullptr);
  global = NewScope(u"", false, builtins.get());
  InstallBuiltins(*this);
}

Interpreter::~Interpreter() {
  // Strings and arrays may outlive the interpreter and still charge the meter. Detach drops the
  // callback, which captures this, before that pointer goes stale; Release then gives up the
  // interpreter's own hold.
  meter->Detach();
  meter->Release();
}

// ---- errors

std::string Interpreter::CurrentFile() const {
  return frame && frame->program && *frame->program ? (*frame->program)->url : std::string();
}

Value Interpreter::MakeError(const std::u16string& message) {
  Value e = NewObject(errorClass.get());
  ObjectObject* o = AsObject(e);
  o->props.Set(u"message", Value::String(message));
  o->props.Set(u"file", Value::String(CurrentFile()));
  o->props.Set(u"line", Value::Integer(line));
  return e;
}

void Interpreter::Throw(const std::string& message) {
  // File and line are read here, at the point of failure: by the time a handler sees the
  // exception, the FrameScopes on the way have restored the outer frame and line.
  throw ScriptThrow{MakeError(U16(message)), CurrentFile(), line};
}

// Has a type of its own, with plain text and no script value, so a handler for ScriptThrow alone
// lets it pass. The heap meter and the call depth limit end a script this way.
void Interpreter::Fatal(const std::string& message) { throw FatalError{message, CurrentFile(), line}; }

Error Interpreter::ErrorOf(const ScriptThrow& t) {
  Error e;
  e.file = t.file;
  e.line = t.line;
  if (t.value.IsObject() && AsObject(t.value)->cls && AsObject(t.value)->cls->DerivesFrom(errorClass.get())) {
    if (auto* m = AsObject(t.value)->props.Find(u"message")) {
      Value message = m->value;  // held: converting it may run script
      e.message = Utf16ToUtf8(ToString(message));
    }
  } else {
    try {
      e.message = Utf16ToUtf8(ToString(t.value));
    } catch (...) {
      e.message = "Script exception";
    }
  }
  return e;
}

// ---- making values

Value Interpreter::NewObject(ScopeObject* cls) {
  auto* o = new ObjectObject(heap);
  o->cls = cls;
  return Value::FromHeap(Type::Object, o);
}

Value Interpreter::NewArray(std::vector<Value> items) {
  auto* a = new ArrayObject(heap);
  a->items = std::move(items);
  // The Value takes hold of the array before Account runs, so if charging throws, the array goes
  // with v.
  Value v = Value::FromHeap(Type::Array, a);
  a->Account();
  return v;
}

Value Interpreter::NewList(std::vector<Value> items) {
  for (auto& v : items) v = Single(std::move(v));  // lists do not nest
  return Value::FromHeap(Type::List, new ListObject(std::move(items)));
}

Value Interpreter::NewNativeFunction(std::u16string name, NativeFunction fn) {
  auto* f = new FunctionObject(heap);
  f->name = std::move(name);
  f->native = std::move(fn);
  return Value::FromHeap(Type::Function, f);
}

Ref<ScopeObject> Interpreter::NewScope(std::u16string name, bool isClass, ScopeObject* parent) {
  return Ref<ScopeObject>(new ScopeObject(heap, std::move(name), isClass, parent));
}

void Interpreter::DefineNative(ScopeObject* scope, std::u16string_view name, NativeFunction fn) {
  // Readonly makes AssignName and SetMember refuse to overwrite it. A script can still declare the
  // same name in a nearer scope, which FindName reaches first.
  scope->Members().Set(name, NewNativeFunction(std::u16string(name), std::move(fn))).readonly = true;
}

Value Interpreter::NewRegExp(const std::u16string& pattern, const std::u16string& flags) {
  auto* r = new RegExpObject();
  Value v = Value::FromHeap(Type::RegExp, r);
  r->source = pattern;
  r->flags = flags;
  bool ignoreCase = false, multiline = false;
  for (char16_t c : flags) {
    if (c == u'i') ignoreCase = true;
    else if (c == u'g') r->global = true;
    else if (c == u'm') multiline = true;
    else Throw("Unknown regular expression flag '" + Utf16ToUtf8(std::u16string(1, c)) + "'");
  }
  std::string error = r->re.Compile(pattern, ignoreCase, multiline);
  if (!error.empty()) Throw("Invalid regular expression /" + Utf16ToUtf8(pattern) + "/: " + error);
  return v;
}

// ---- running

Value Interpreter::MakeFunction(const FuncCode* code, ScopeObject* scope) {
  auto* f = new FunctionObject(heap);
  Value v = Value::FromHeap(Type::Function, f);
  f->name = code->name;
  // code is a bare pointer, so the function also holds the program it came with. The env is the
  // one current now, which makes the function a closure: later calls use it as the parent of their
  // own slots.
  f->code = code;
  f->program = *frame->program;
  f->env = frame->env;
  f->scope = scope;
  return v;
}

namespace {

// Defines the hoisted functions before any statement runs, so a script can call a function
// declared further down. Only statements directly in body are looked at, not nested ones.
void Hoist(Interpreter& in, const std::vector<StmtPtr>& body) {
  for (auto& s : body)
    if (auto* f = dynamic_cast<const FuncDeclStmt*>(s.get()); f && f->hoisted) f->Define(in);
}

}  // namespace

void Interpreter::ExecBody(const std::vector<StmtPtr>& body) {
  Hoist(*this, body);
  for (auto& s : body) s->Exec(*this);
}

void Interpreter::RunProgram(const std::shared_ptr<Program>& program, ScopeObject* scope) {
  Ref<EnvObject> env = EnvObject::Make(heap, static_cast<size_t>(program->top.slotCount), nullptr);
  Frame f;
  f.env = env.get();
  f.scope = scope;
  f.program = &program;
  f.self = Value::FromHeap(Type::Namespace, scope);
  if (program->top.thisSlot >= 0) env->slots[static_cast<size_t>(program->top.thisSlot)] = f.self;
  FrameScope fs(*this, f);
  // A file's top level runs once (an include parses its file again), so each
  // statement's tree goes when it has run: a string table does not keep the
  // code of its literals beside the objects made from them.
  auto& body = program->top.body;
  // Has to see the whole body before the loop below starts to free statements.
  Hoist(*this, body);
  for (auto& s : body) {
    s->Exec(*this);
    if (!s->keepAfterRun) s.reset();
  }
}

// Passes the result on as it is, so a list returned by a native function stays a list. Script
// functions go to CallScript, which counts its own step; calling a class builds an instance;
// anything else is an error.
Value Interpreter::CallMulti(const Value& fnv, const Value& self, const Value* args, size_t n) {
  if (fnv.IsFunction()) {
    FunctionObject* fn = AsFunction(fnv);
    if (fn->code) return CallScript(fn, self, args, n);
    Step();
    return Native([&] { return fn->native(rt, self, Args(args, n)); });
  }
  if (fnv.IsClass()) return Construct(fnv, args, n);
  Throw(Describe(fnv) + " is not a function");
}

// The frame points at fn's own program and scope, so the function must stay alive until the call
// ends; ClassGet, for one, holds a copy of the getter for this. The depth check comes before
// callDepth is raised, so a refused call leaves it unchanged.
Value Interpreter::CallScript(FunctionObject* fn, const Value& self, const Value* args, size_t n) {
  if (callDepth >= config.maxCallDepth) Fatal("Call depth limit exceeded");
  Step();
  const FuncCode* code = fn->code;
  Ref<EnvObject> env = EnvObject::Make(heap, static_cast<size_t>(code->slotCount), fn->env);
  Frame f;
  f.env = env.get();
  f.self = self;
  f.scope = fn->scope.get();
  f.program = &fn->program;
  FrameScope fs(*this, f);
  ++callDepth;
  // Lowers callDepth on a throw as well; otherwise each caught error would use up part of the
  // limit.
  struct Depth {
    int& d;
    ~Depth() { --d; }
  } depthGuard{callDepth};
  line = code->line;
  if (code->selfSlot >= 0) env->slots[static_cast<size_t>(code->selfSlot)] = Value::FromHeap(Type::Function, fn);
  if (code->thisSlot >= 0) env->slots[static_cast<size_t>(code->thisSlot)] = self;
  size_t np = code->params.size();
  for (size_t i = 0; i < np; ++i) {
    const auto& p = code->params[i];
    // A missing argument and an undefined one both take the default, while null counts as given.
    // Defaults run left to right in the new frame, so a later one can use an earlier parameter:
    // f(a, b = a) called as f(3) stores 3 and then evaluates a for b.
    if (i < n && !args[i].IsUndefined())
      env->slots[static_cast<size_t>(p.slot)] = args[i];
    else if (p.def)
      env->slots[static_cast<size_t>(p.slot)] = p.def->Eval(*this);
  }
  // With one named parameter and the arguments 1, 2, 3 the rest is [2, 3]; with fewer arguments
  // than parameters it is an empty array.
  if (code->restSlot >= 0) {
    std::vector<Value> rest;
    for (size_t i = np; i < n; ++i) rest.push_back(args[i]);
    env->slots[static_cast<size_t>(code->restSlot)] = NewArray(std::move(rest));
  }
  // A return statement leaves its value in the frame and reports Flow::Return; a body that runs
  // off its end gives undefined.
  for (auto& s : code->body)
    if (s->Exec(*this) == Flow::Return) return std::move(f.retval);
  return Value();
}

// Sets fields from the root class down, so a derived initialiser can read base fields and
// overwrites one of the same name. Each body of the class has its own env and program and so gets
// its own frame. Values go through SetMember, so a setter may receive them.
void Interpreter::InitFields(ScopeObject* cls, const Value& instance) {
  if (cls->base) InitFields(cls->base.get(), instance);
  auto bodies = cls->bodies;  // a copy: script code may reopen the class meanwhile
  for (auto& body : bodies) {
    Frame f;
    f.env = body.env.get();
    f.self = instance;
    f.scope = cls;
    f.program = &body.program;
    FrameScope fs(*this, f);
    for (auto& field : body.decl->fields)
      SetMember(instance, field.name, field.init ? field.init->Eval(*this) : Value());
  }
}

// Registers event handlers by calling the element's own on method, base classes first. The
// arguments are the event name, the selector if there is one, and the handler: two or three in
// all.
void Interpreter::BindEvents(ScopeObject* cls, const Value& element) {
  if (cls->base) BindEvents(cls->base.get(), element);
  auto bodies = cls->bodies;  // a copy: script code may reopen the class meanwhile
  for (auto& body : bodies) {
    if (body.decl->events.empty()) continue;
    Frame f;
    f.env = body.env.get();
    f.self = element;
    f.scope = cls;
    f.program = &body.program;
    FrameScope fs(*this, f);
    line = body.decl->line;
    Value on = GetMember(element, u"on");
    if (!on.IsFunction()) Throw("Class '" + Utf16ToUtf8(cls->name) + "' has events, but its element has no 'on' method");
    for (auto& ev : body.decl->events) {
      line = ev.handler->line;
      std::vector<Value> args{Value::String(ev.name)};
      if (ev.selector) args.push_back(ev.selector->Eval(*this));
      args.push_back(MakeFunction(ev.handler, cls));
      Call(on, element, args.data(), args.size());
    }
  }
}

// Makes a plain instance with its fields set, then runs one constructor: that of the nearest class
// in the chain that has one. A base's constructor is not run as well, and what a script
// constructor returns is ignored.
Value Interpreter::Construct(const Value& clsv, const Value* args, size_t n) {
  if (!clsv.IsClass()) Throw(Describe(clsv) + " is not a class");
  ScopeObject* cls = AsScope(clsv);
  Value instance = NewObject(cls);
  InitFields(cls, instance);
  for (ScopeObject* c = cls; c; c = c->base.get()) {
    if (!c->ctor.IsUndefined()) {
      Call(c->ctor, instance, args, n);
      break;
    }
    if (c->nativeCtor) {
      Step();
      Value made = Single(Native([&] { return c->nativeCtor(rt, instance, Args(args, n)); }));
      // When c is not cls, the constructor came from a base, so the new object must be bound to
      // the derived class. The fields set above went to the plain instance, which is dropped here,
      // so they are set again on the new object.
      if (made.IsNative() && c != cls) {
        // A script class derived from a host class: the host's new object is the instance.
        AsNative(made)->cls = cls;
        InitFields(cls, made);
        BindEvents(cls, made);
      }
      if (!made.IsUndefined()) return made;
      break;
    }
  }
  return instance;
}

// ---- names

PropMap::Entry* Interpreter::FindName(std::u16string_view name) {
  // Walks from the current scope outwards; a class scope also searches its bases before its
  // parent. Inside a method an inherited class member therefore wins over a global of the same
  // name. Accessors are not found this way.
  for (ScopeObject* s = frame->scope; s; s = s->parent.get()) {
    if (auto* e = s->Members().Find(name)) return e;
    if (s->isClass)
      for (ScopeObject* b = s->base.get(); b; b = b->base.get())
        if (auto* e = b->Members().Find(name)) return e;
  }
  return nullptr;
}

PropMap::Entry* Interpreter::FindNameAgain(std::u16string_view name, NameCache& cache) {
  PropMap::Entry* e = FindName(name);
  if (e) cache = NameCache{frame->scope, heap.scopeShapes, e};
  return e;
}

void Interpreter::NotDeclared(std::u16string_view name) {
  Throw("Variable '" + Utf16ToUtf8(name) + "' is not declared");
}

void Interpreter::AssignName(const ScopedExpr& name, const Value& v) {
  auto* e = FindName(name.name, name.cache);
  if (!e) NotDeclared(name.name);
  if (e->readonly) Throw("Cannot assign to constant '" + Utf16ToUtf8(name.name) + "'");
  e->value = v;
}

// Writes to the current frame only, so a declaration hides an outer name and does not change it.
// Declaring an existing name again also replaces its readonly mark.
void Interpreter::Declare(const DeclTarget& t, Value v) {
  if (t.local) {
    frame->env->slots[static_cast<size_t>(t.slot)] = std::move(v);
    return;
  }
  auto& e = frame->scope->Members().Set(t.name, std::move(v));
  e.readonly = t.readonly;
}

// v is already computed, so the object and key expressions of the target run after the right-hand
// side: in a()[b()] = c() the order is c, a, b.
void Interpreter::Store(const Expr* target, const Value& v) {
  switch (target->lkind) {
    case LKind::Local: {
      auto* l = static_cast<const LocalExpr*>(target);
      LocalSlot(l->depth, l->slot) = v;
      return;
    }
    case LKind::Scoped:
      AssignName(*static_cast<const ScopedExpr*>(target), v);
      return;
    case LKind::Member: {
      auto* m = static_cast<const MemberExpr*>(target);
      Value obj = m->object->Eval(*this);
      SetMember(obj, m->name, v);
      return;
    }
    case LKind::Index: {
      auto* ix = static_cast<const IndexExpr*>(target);
      Value obj = ix->object->Eval(*this);
      Value key = ix->key->Eval(*this);
      SetIndex(obj, key, v);
      return;
    }
    default:
      Throw("Cannot assign to this expression");
  }
}

// ---- members

ScopeObject* Interpreter::BuiltinClassOf(const Value& v) const {
  switch (v.type()) {
    case Type::String: return stringClass.get();
    case Type::Array: return arrayClass.get();
    case Type::Integer: return integerClass.get();
    case Type::Float: return floatClass.get();
    case Type::Boolean: return booleanClass.get();
    case Type::Symbol: return symbolClass.get();
    case Type::Function: return functionClass.get();
    case Type::RegExp: return regexpClass.get();
    case Type::Length: return lengthClass.get();
    case Type::Object: return objectClass.get();
    default: return nullptr;
  }
}

// Searches from cls up to the root, accessors before members in each class, so a derived member
// hides a base's accessor. An accessor without a getter raises an error and ends the search. self
// stays the original object, whichever class the getter came from.
bool Interpreter::ClassGet(ScopeObject* cls, std::u16string_view name, const Value& self, Value& out) {
  for (ScopeObject* c = cls; c; c = c->base.get()) {
    for (auto& a : c->accessors) {
      if (a.first == name) {
        if (a.second.getter.IsUndefined()) Throw("Property '" + Utf16ToUtf8(name) + "' cannot be read");
        Value getter = a.second.getter;  // held: the class may change while it runs
        out = Call(getter, self, nullptr, 0);
        return true;
      }
    }
    if (auto* e = c->Members().Find(name)) {
      out = e->value;
      return true;
    }
  }
  return false;
}

// Handles accessors only. False lets the caller store a plain value, so assigning to a method's
// name on a script object hides the method for that object alone.
bool Interpreter::ClassSet(ScopeObject* cls, std::u16string_view name, const Value& self, const Value& v) {
  const Accessor* a = cls->FindAccessor(name);
  if (!a) return false;
  if (a->setter.IsUndefined()) Throw("Property '" + Utf16ToUtf8(name) + "' is read-only");
  Value setter = a->setter;  // held: the class may change while it runs
  Call(setter, self, &v, 1);
  return true;
}

PropMap::Entry* Interpreter::FindMember(ScopeObject* s, std::u16string_view name, NameCache* cache) {
  if (!cache) return s->Members().Find(name);
  // An entry is a pointer into the scope's members, so the cached one is used only for the same
  // scope and while scopeShapes has not moved. A failed lookup is not cached.
  if (cache->from == s && cache->at == heap.scopeShapes) return cache->entry;
  PropMap::Entry* e = s->Members().Find(name);
  if (e) *cache = NameCache{s, heap.scopeShapes, e};
  return e;
}

Value Interpreter::GetMember(const Value& obj, std::u16string_view name, NameCache* cache) {
  Value out;
  switch (obj.type()) {
    case Type::Object: {
      ObjectObject* o = AsObject(obj);
      // An object's own properties win over its class on reading, whereas SetMember asks the
      // class's accessors first.
      if (auto* e = o->props.Find(name)) return e->value;
      if (o->cls && ClassGet(o->cls.get(), name, obj, out)) return out;
      if (auto* e = objectClass->Members().Find(name)) return e->value;
      return Value();
    }
    case Type::Native: {
      NativeObj* n = AsNative(obj);
      // The order differs from plain objects: classes first, then the host, stored fields last, so
      // a field cannot hide a method. A list from the host is cut down to one value.
      if (n->cls && ClassGet(n->cls.get(), name, obj, out)) return out;
      if (n->nativeClass && ClassGet(n->nativeClass.get(), name, obj, out)) return out;
      if (n->host && Native([&] { return n->host->GetProperty(rt, name, out); })) return Single(std::move(out));
      if (auto* e = n->fields.Find(name)) return e->value;
      return Value();
    }
    case Type::Namespace: {
      if (auto* e = FindMember(AsScope(obj), name, cache)) return e->value;
      return Value();
    }
    case Type::Class: {
      for (ScopeObject* c = AsScope(obj); c; c = c->base.get())
        if (auto* e = c->Members().Find(name)) return e->value;
      if (name == u"name") return Value::String(AsScope(obj)->name);
      return Value();
    }
    case Type::Array:
      if (name == u"length") return Value::Integer(static_cast<int32_t>(AsArray(obj)->items.size()));
      break;
    case Type::String:
      if (name == u"length") return Value::Integer(static_cast<int32_t>(obj.AsString().size()));
      break;
    case Type::RegExp: {
      RegExpObject* r = AsRegExp(obj);
      if (name == u"length") return Value::Integer(static_cast<int32_t>(r->groups.size()));
      if (name == u"index") return Value::Integer(r->index);
      if (name == u"lastIndex") return Value::Integer(r->lastIndex);
      if (name == u"input") return Value::String(r->input);
      if (name == u"source") return Value::String(r->source);
      if (name == u"flags") return Value::String(r->flags);
      if (name == u"global") return Value::Boolean(r->global);
      if (name == u"ignoreCase") return Value::Boolean(r->flags.find(u'i') != std::u16string::npos);
      break;
    }
    case Type::Function:
      if (name == u"name") return Value::String(AsFunction(obj)->name);
      break;
    case Type::Length:
      if (name == u"units") {
        // Indexed by the number of the unit, so the names must follow the order of the LengthUnit
        // values. ToString takes a length's suffix from here too.
        static const char16_t* names[] = {u"", u"px", u"in", u"cm", u"mm", u"pt", u"pc", u"dip", u"em", u"ex", u"%", u"fx"};
        return Value::Symbol(names[static_cast<int>(obj.LengthUnit())]);
      }
      break;
    case Type::Undefined:
    case Type::Null:
      Throw("Cannot read property '" + Utf16ToUtf8(name) + "' of " + Describe(obj));
    default:
      break;
  }
  if (ScopeObject* c = BuiltinClassOf(obj))
    if (auto* e = FindMember(c, name, cache)) return e->value;
  return Value();
}

void Interpreter::SetMember(const Value& obj, std::u16string_view name, const Value& v) {
  // Only a native object's own setter takes a list; everything else stores one value.
  if (v.IsList() && !(obj.IsNative() && AsNative(obj)->host)) return SetMember(obj, name, Single(v));
  switch (obj.type()) {
    case Type::Object: {
      ObjectObject* o = AsObject(obj);
      if (o->cls && ClassSet(o->cls.get(), name, obj, v)) return;
      o->props.Set(name, v);
      return;
    }
    case Type::Native: {
      NativeObj* n = AsNative(obj);
      if (n->cls && ClassSet(n->cls.get(), name, obj, Single(v))) return;
      if (n->nativeClass && ClassSet(n->nativeClass.get(), name, obj, Single(v))) return;
      if (n->host && Native([&] { return n->host->SetProperty(rt, name, v); })) return;
      n->fields.Set(name, Single(v));
      return;
    }
    case Type::Namespace:
    case Type::Class: {
      ScopeObject* s = AsScope(obj);
      // Looks at own members only: writing a name that just a base has creates a member here and
      // leaves the base's alone.
      if (auto* e = s->Members().Find(name)) {
        if (e->readonly) Throw("Cannot assign to constant '" + Utf16ToUtf8(name) + "'");
        e->value = v;
      } else {
        s->Members().Set(name, v);
      }
      return;
    }
    case Type::Array:
      if (name == u"length") {
        // Only integers pass, so 2.0 is refused. The sign is checked before the cast, which would
        // turn -1 into an enormous length.
        if (!v.IsInteger() || v.AsInteger() < 0) Throw("An array length must be a non-negative integer");
        AsArray(obj)->Resize(static_cast<size_t>(v.AsInteger()));
        return;
      }
      break;
    default:
      break;
  }
  Throw("Cannot set property '" + Utf16ToUtf8(name) + "' of " + Describe(obj));
}

// Makes o[5] and o["5"] reach the same property of an object, and likewise a symbol and its name
// as a string.
std::u16string Interpreter::KeyOf(const Value& key) {
  if (key.IsString()) return key.AsString();
  if (key.IsSymbol()) return std::u16string(key.SymbolName());
  return ToString(key);
}

namespace {
// Accepts integers and whole floats within the 32-bit range: 2.0 gives 2, while 2.5, nan and inf
// are no index. Negative numbers pass, so callers check the sign themselves.
bool IndexOf(const Value& key, int64_t& out) {
  if (key.IsInteger()) {
    out = key.AsInteger();
    return true;
  }
  if (key.IsFloat() && std::floor(key.AsFloat()) == key.AsFloat() && std::fabs(key.AsFloat()) < 2147483648.0) {
    out = static_cast<int64_t>(key.AsFloat());
    return true;
  }
  return false;
}
}  // namespace

Value Interpreter::GetIndex(const Value& obj, const Value& key) {
  int64_t i;
  switch (obj.type()) {
    case Type::Array:
      if (IndexOf(key, i)) {
        auto& items = AsArray(obj)->items;
        return i >= 0 && static_cast<size_t>(i) < items.size() ? items[static_cast<size_t>(i)] : Value();
      }
      break;
    case Type::String:
      if (IndexOf(key, i)) {
        const auto& s = obj.AsString();
        return i >= 0 && static_cast<size_t>(i) < s.size() ? Value::String(std::u16string(1, s[static_cast<size_t>(i)]))
                                                           : Value();
      }
      break;
    case Type::RegExp:
      if (IndexOf(key, i)) {
        auto& g = AsRegExp(obj)->groups;
        return i >= 0 && static_cast<size_t>(i) < g.size() ? g[static_cast<size_t>(i)] : Value();
      }
      break;
    default:
      break;
  }
  // A string key is never taken as a position: array["1"] asks for a member of that name, not for
  // an element.
  if (key.IsString()) return GetMember(obj, key.AsString());  // no copy of the key
  return GetMember(obj, KeyOf(key));
}

void Interpreter::SetIndex(const Value& obj, const Value& key, const Value& v) {
  int64_t i;
  if (obj.IsArray() && IndexOf(key, i)) {
    if (i < 0) Throw("Array index out of range");
    auto& items = AsArray(obj)->items;
    // Writing past the end grows the array: index 5 on two elements makes it six long. The limit
    // is checked before Resize, so a mistaken index does not ask for a huge allocation; 100000000
    // itself still passes.
    if (static_cast<size_t>(i) >= items.size()) {
      if (i > 100000000) Throw("Array index out of range");
      AsArray(obj)->Resize(static_cast<size_t>(i) + 1);
    }
    items[static_cast<size_t>(i)] = Single(v);
    return;
  }
  if (key.IsString())
    SetMember(obj, key.AsString(), v);  // no copy of the key
  else
    SetMember(obj, KeyOf(key), v);
}

bool Interpreter::DeleteMember(const Value& obj, std::u16string_view name) {
  switch (obj.type()) {
    case Type::Object: return AsObject(obj)->props.Remove(name);
    case Type::Native: return AsNative(obj)->fields.Remove(name);
    case Type::Namespace:
    case Type::Class: return AsScope(obj)->Members().Remove(name);
    case Type::Undefined:
    case Type::Null: Throw("Cannot delete property '" + Utf16ToUtf8(name) + "' of " + Describe(obj));
    default: return false;
  }
}

// Tests what the object itself holds: methods of its class do not count, and an array answers for
// positions only. A native object's host is asked through GetProperty, and the value it gives is
// dropped.
bool Interpreter::HasMember(const Value& obj, const Value& key) {
  int64_t i;
  switch (obj.type()) {
    case Type::Object: return AsObject(obj)->props.Find(KeyOf(key)) != nullptr;
    case Type::Array:
      return IndexOf(key, i) && i >= 0 && static_cast<size_t>(i) < AsArray(obj)->items.size();
    case Type::Namespace:
    case Type::Class: return AsScope(obj)->Members().Find(KeyOf(key)) != nullptr;
    case Type::Native: {
      NativeObj* n = AsNative(obj);
      std::u16string k = KeyOf(key);
      Value out;
      return n->fields.Find(k) || (n->host && Native([&] { return n->host->GetProperty(rt, k, out); }));
    }
    default: Throw("'in' needs an object, not " + Describe(obj));
  }
}

// ---- operators and conversions

std::u16string Interpreter::FormatFloat(double f) {
  if (std::isnan(f)) return u"nan";
  if (std::isinf(f)) return f > 0 ? u"inf" : u"-inf";
  // The shortest text that reads back as the same float (1.0 / 3 shows 16 digits, not 17).
  char buf[40];
  // 0.1 already reads back with 15 digits. Seventeen are enough for every finite double, so the
  // last round leaves a correct text even without the break.
  for (int digits = 15; digits <= 17; ++digits) {
    std::snprintf(buf, sizeof buf, "%.*g", digits, f);
    if (std::strtod(buf, nullptr) == f) break;
  }
  std::string s(buf);
  // Keeps a float recognisable as one: 2.0 prints as 2 and becomes 2.0, while 1e+20 already has
  // its e.
  if (s.find_first_of(".e") == std::string::npos) s += ".0";
  return U16(s);
}

// Cuts off towards zero, so -2.7 gives -2, and clamps to the 32-bit limits, because casting a
// double outside the target range is undefined in C++.
int32_t Interpreter::FloatToInteger(double f) {
  if (std::isnan(f)) return 0;
  if (f >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (f <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(f);
}

// Accepts surrounding blanks, a sign and a 0x prefix: " -0x10 " gives -16. Other text, such as
// 12px, a bare 0x or nothing at all, returns false and leaves out untouched.
bool Interpreter::ParseInteger(std::u16string_view s, int32_t& out) {
  size_t i = 0, n = s.size();
  auto space = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
  while (i < n && space(s[i])) ++i;
  while (n > i && space(s[n - 1])) --n;
  bool neg = false;
  if (i < n && (s[i] == u'+' || s[i] == u'-')) neg = s[i++] == u'-';
  int base = 10;
  if (i + 1 < n && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  if (i >= n) return false;
  int64_t v = 0;
  for (; i < n; ++i) {
    char16_t c = s[i];
    int d;
    if (c >= u'0' && c <= u'9') d = c - u'0';
    else if (base == 16 && c >= u'a' && c <= u'f') d = c - u'a' + 10;
    else if (base == 16 && c >= u'A' && c <= u'F') d = c - u'A' + 10;
    else return false;
    v = v * base + d;
    // Stops before v can overflow. 2147483648 is let through because with a minus sign it is the
    // lowest integer; without the sign the check below refuses it.
    if (v > 2147483648LL) return false;
  }
  if (neg) v = -v;
  if (v > 2147483647LL || v < -2147483648LL) return false;
  out = static_cast<int32_t>(v);
  return true;
}

bool Interpreter::ParseFloat(std::u16string_view s, double& out) {
  std::string a;
  for (char16_t c : s) {
    if (c > 127) return false;
    a.push_back(static_cast<char>(c));
  }
  size_t b = a.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return false;
  size_t e = a.find_last_not_of(" \t\r\n");
  a = a.substr(b, e - b + 1);
  // Only decimal notation: digits, one point, an exponent.
  for (char c : a)
    if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-')) return false;
  char* end = nullptr;
  out = std::strtod(a.c_str(), &end);
  // The whole text must be used up: 1e passes the character check, but strtod stops after the 1.
  // out has been written by then, so it counts only when the result is true.
  return end && *end == '\0' && end != a.c_str();
}

std::u16string Interpreter::ToString(const Value& v) {
  switch (v.type()) {
    case Type::Undefined: return u"undefined";
    case Type::Null: return u"null";
    case Type::Boolean: return v.AsBoolean() ? u"true" : u"false";
    case Type::Integer: return U16(std::to_string(v.AsInteger()));
    case Type::Float: return FormatFloat(v.AsFloat());
    case Type::Length: {
      std::u16string n = FormatFloat(v.AsFloat());
      // Drops the .0 that FormatFloat adds to whole numbers, so a length of 10.0 in pixels reads
      // 10px.
      if (n.size() > 2 && n.compare(n.size() - 2, 2, u".0") == 0) n.resize(n.size() - 2);
      Value units = GetMember(v, u"units");
      return n + std::u16string(units.SymbolName());
    }
    case Type::Symbol: return std::u16string(v.SymbolName());
    case Type::String: return v.AsString();
    case Type::Array: {
      // An array that contains itself shows as empty where it recurs.
      ArrayObject* a = AsArray(v);
      // An array holding 1 and itself gives "1,": the inner visit finds it in converting_ and adds
      // nothing.
      for (ArrayObject* open : converting_)
        if (open == a) return u"";
      converting_.push_back(a);
      struct Pop {
        std::vector<ArrayObject*>& v;
        ~Pop() { v.pop_back(); }
      } pop{converting_};
      std::u16string out;
      auto items = a->items;  // a copy: element conversions may run script
      for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += u",";
        // Undefined and null leave an empty place, so [1, undefined, 2] reads 1,,2; the list case
        // below writes them out.
        if (!items[i].IsUndefinedOrNull()) out += ToString(items[i]);
      }
      return out;
    }
    case Type::Object: {
      ObjectObject* o = AsObject(v);
      if (o->cls) {
        Value fn;
        if (o->cls->DerivesFrom(errorClass.get())) {
          if (auto* m = o->props.Find(u"message")) {
            Value message = m->value;  // held: converting it may run script
            return ToString(message);
          }
        }
        // Only a toString written in script is called here; with a native one the object reads as
        // [object Name]. A result that is not a string is converted in turn.
        if (ClassGet(o->cls.get(), u"toString", v, fn) && fn.IsFunction() && AsFunction(fn)->code) {
          Value s = Call(fn, v, nullptr, 0);
          return s.IsString() ? s.AsString() : ToString(s);
        }
        return u"[object " + o->cls->name + u"]";
      }
      if (auto* e = o->props.Find(u"toString"); e && e->value.IsFunction() && AsFunction(e->value)->code) {
        Value fn = e->value;  // held: the call may change the object
        Value s = Call(fn, v, nullptr, 0);
        return s.IsString() ? s.AsString() : ToString(s);
      }
      return u"[object Object]";
    }
    case Type::Function: return u"[function " + AsFunction(v)->name + u"]";
    case Type::Namespace: return u"[namespace " + AsScope(v)->name + u"]";
    case Type::Class: return u"[class " + AsScope(v)->name + u"]";
    case Type::RegExp: return u"/" + AsRegExp(v)->source + u"/" + AsRegExp(v)->flags;
    case Type::Native: {
      // The object's own classes may say how it reads as text (a Date does).
      NativeObj* n = AsNative(v);
      // The attached script class is asked before the host class, and here a native toString
      // counts too.
      for (ScopeObject* cls : {n->cls.get(), n->nativeClass.get()}) {
        Value fn;
        if (cls && ClassGet(cls, u"toString", v, fn) && fn.IsFunction()) {
          Value s = Call(fn, v, nullptr, 0);
          return s.IsString() ? s.AsString() : ToString(s);
        }
      }
      ScopeObject* c = n->cls ? n->cls.get() : n->nativeClass.get();
      return u"[object " + (c ? c->name : std::u16string(u"Native")) + u"]";
    }
    case Type::List: {
      std::u16string out;
      auto items = AsList(v)->items;  // a copy: conversions may run script
      for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += u",";
        out += ToString(items[i]);
      }
      return out;
    }
  }
  return u"";
}

// Words a value for error messages, as in "Cannot set property 'x' of an array". It looks only at
// the type and runs no script, so it can be used while an error is being raised.
std::string Interpreter::Describe(const Value& v) const {
  switch (v.type()) {
    case Type::Undefined: return "undefined";
    case Type::Null: return "null";
    case Type::Boolean: return "a boolean";
    case Type::Integer: return "an integer";
    case Type::Float: return "a float";
    case Type::Length: return "a length";
    case Type::Symbol: return "a symbol";
    case Type::String: return "a string";
    case Type::Array: return "an array";
    case Type::Object: return "an object";
    case Type::Function: return "a function";
    case Type::Namespace: return "a namespace";
    case Type::Class: return "a class";
    case Type::RegExp: return "a regular expression";
    case Type::Native: return "a native object";
    case Type::List: return "a list";
  }
  return "a value";
}

Value Interpreter::TypeOf(const Value& v) const {
  // Interned once: typeof is frequent in page code.
  static const std::vector<int32_t> ids = [] {
    std::vector<int32_t> r;
    for (const char16_t* n : {u"undefined", u"null", u"boolean", u"integer", u"float", u"length", u"symbol", u"string",
                              u"array", u"object", u"function", u"namespace", u"class", u"object", u"object", u"list"})
      r.push_back(InternSymbol(n));
    return r;
  }();
  // The type's number is the index, so the names above must stand in the order of Type.
  return Value::SymbolById(ids[static_cast<size_t>(v.type())]);
}

bool Interpreter::LooseEquals(const Value& a, const Value& b) const {
  // The one difference from strict equality: undefined and null equal each other.
  if (a.IsUndefinedOrNull() && b.IsUndefinedOrNull()) return true;
  return a.StrictEquals(b);
}

bool Interpreter::InstanceOf(const Value& v, const Value& clsv) {
  if (!clsv.IsClass()) Throw("instanceof needs a class, not " + Describe(clsv));
  ScopeObject* c = AsScope(clsv);
  if (c == objectClass.get()) return v.IsObject() || v.IsNative();
  if (v.IsObject()) return AsObject(v)->cls && AsObject(v)->cls->DerivesFrom(c);
  if (v.IsNative()) {
    NativeObj* n = AsNative(v);
    return (n->cls && n->cls->DerivesFrom(c)) || (n->nativeClass && n->nativeClass->DerivesFrom(c));
  }
  // Plain values match only their exact built-in class; its bases are not searched.
  return BuiltinClassOf(v) == c;
}

namespace {

// Keeps the low 32 bits and reads them as signed: 2147483647 + 1 becomes -2147483648. Callers
// compute in 64 bits, where sums and products of 32-bit values cannot overflow.
int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

}  // namespace

Value Interpreter::Binary(Op op, const Value& a, const Value& b) {
  // Integers stay integers (wrapping at 32 bits); a float operand makes the result a float.
  if (a.IsInteger() && b.IsInteger()) {
    int64_t x = a.AsInteger(), y = b.AsInteger();
    switch (op) {
      case Op::Add: return Value::Integer(Wrap(x + y));
      case Op::Sub: return Value::Integer(Wrap(x - y));
      case Op::Mul: return Value::Integer(Wrap(x * y));
      case Op::Div:
        if (y == 0) Throw("Division by zero");
        // Rounds towards zero: -7 / 2 is -3. -2147483648 / -1 is 2147483648 in 64 bits and wraps
        // back to -2147483648; in 32 bits the division itself would overflow.
        return Value::Integer(Wrap(x / y));
      case Op::Mod:
        if (y == 0) Throw("Division by zero");
        return Value::Integer(Wrap(x % y));
      case Op::Lt: return Value::Boolean(x < y);
      case Op::Le: return Value::Boolean(x <= y);
      case Op::Gt: return Value::Boolean(x > y);
      case Op::Ge: return Value::Boolean(x >= y);
      case Op::Eq:
      case Op::StrictEq: return Value::Boolean(x == y);
      case Op::Ne:
      case Op::StrictNe: return Value::Boolean(x != y);
      case Op::BitAnd: return Value::Integer(static_cast<int32_t>(x & y));
      case Op::BitOr: return Value::Integer(static_cast<int32_t>(x | y));
      case Op::BitXor: return Value::Integer(static_cast<int32_t>(x ^ y));
      // The count is taken modulo 32, so 1 << 33 is 2; a C++ shift of a 32-bit value by 32 or more
      // is undefined.
      case Op::Shl: return Value::Integer(Wrap(static_cast<int64_t>(static_cast<uint32_t>(x) << (y & 31))));
      case Op::Shr: return Value::Integer(static_cast<int32_t>(x) >> (y & 31));
      // Zeros come in from the left, so -1 >>> 28 is 15, but the result is a signed integer again:
      // -1 >>> 0 stays -1.
      case Op::UShr: return Value::Integer(static_cast<int32_t>(static_cast<uint32_t>(x) >> (y & 31)));
      default: break;
    }
  }
  // Equality is settled before the branches by type, so comparing unlike types gives an answer and
  // not an error.
  switch (op) {
    case Op::Eq: return Value::Boolean(LooseEquals(a, b));
    case Op::Ne: return Value::Boolean(!LooseEquals(a, b));
    case Op::StrictEq: return Value::Boolean(a.StrictEquals(b));
    case Op::StrictNe: return Value::Boolean(!a.StrictEquals(b));
    case Op::InstanceOf: return Value::Boolean(InstanceOf(a, b));
    case Op::In: return Value::Boolean(HasMember(b, a));
    case Op::Like:
      if (a.IsString() && b.IsString()) return Value::Boolean(WildcardMatch(a.AsString(), b.AsString()));
      if (a.IsString() && b.IsRegExp()) {
        RegExpMatch m;
        return Value::Boolean(RegExpSearch(*this, *AsRegExp(b), a.AsString(), 0, m));
      }
      return Value::Boolean(a.StrictEquals(b));
    default: break;
  }
  // One string is enough to make + join texts: "a" + 1 is "a1". Standing before the length branch,
  // it also lets "w" + 10px give w10px.
  if (op == Op::Add && (a.IsString() || b.IsString())) return Value::String(ToString(a) + ToString(b));
  if (a.IsNumber() && b.IsNumber()) {
    double x = a.AsNumber(), y = b.AsNumber();
    switch (op) {
      case Op::Add: return Value::Float(x + y);
      case Op::Sub: return Value::Float(x - y);
      case Op::Mul: return Value::Float(x * y);
      // No error on zero, unlike with two integers: 1.0 / 0 gives inf.
      case Op::Div: return Value::Float(x / y);
      case Op::Mod: return Value::Float(std::fmod(x, y));
      case Op::Lt: return Value::Boolean(x < y);
      case Op::Le: return Value::Boolean(x <= y);
      case Op::Gt: return Value::Boolean(x > y);
      case Op::Ge: return Value::Boolean(x >= y);
      case Op::BitAnd:
      case Op::BitOr:
      case Op::BitXor:
      case Op::Shl:
      case Op::Shr:
      case Op::UShr:
        // Both operands are integers now, so the call ends in the first branch: 5.9 & 3 becomes 5
        // & 3, which is 1.
        return Binary(op, Value::Integer(FloatToInteger(x)), Value::Integer(FloatToInteger(y)));
      default: break;
    }
  }
  if (a.IsString() && b.IsString()) {
    // Compares by code units, so "10" is less than "9".
    int c = a.AsString().compare(b.AsString());
    switch (op) {
      case Op::Lt: return Value::Boolean(c < 0);
      case Op::Le: return Value::Boolean(c <= 0);
      case Op::Gt: return Value::Boolean(c > 0);
      case Op::Ge: return Value::Boolean(c >= 0);
      default: break;
    }
  }
  if (a.IsLength() || b.IsLength()) {
    // Nothing converts between units here, so 1in + 10px ends in the error below.
    if (a.IsLength() && b.IsLength() && a.LengthUnit() == b.LengthUnit()) {
      double x = a.AsFloat(), y = b.AsFloat();
      switch (op) {
        case Op::Add: return Value::Length(x + y, a.LengthUnit());
        case Op::Sub: return Value::Length(x - y, a.LengthUnit());
        case Op::Lt: return Value::Boolean(x < y);
        case Op::Le: return Value::Boolean(x <= y);
        case Op::Gt: return Value::Boolean(x > y);
        case Op::Ge: return Value::Boolean(x >= y);
        default: break;
      }
    }
    // A number scales a length and keeps its unit: 10px / 4 is 2.5px. Dividing by a length falls
    // through to the error.
    if (a.IsLength() && b.IsNumber() && (op == Op::Mul || op == Op::Div))
      return Value::Length(op == Op::Mul ? a.AsFloat() * b.AsNumber() : a.AsFloat() / b.AsNumber(), a.LengthUnit());
    if (a.IsNumber() && b.IsLength() && op == Op::Mul) return Value::Length(a.AsNumber() * b.AsFloat(), b.LengthUnit());
  }
  // Indexed by op, so the names must follow the order of Op.
  static const char* names[] = {"+",  "-",  "*",  "/",   "%",   "<<", ">>", ">>>", "&", "|", "^",
                                "==", "!=", "===", "!==", "<",  "<=", ">",  ">=",  "instanceof", "in", "like"};
  Throw(std::string("Operator ") + names[static_cast<int>(op)] + " cannot take " + Describe(a) + " and " + Describe(b));
}

Value Interpreter::Unary(Op op, const Value& a) {
  switch (op) {
    case Op::Not: return Value::Boolean(!Truthy(a));
    case Op::TypeOf: return TypeOf(a);
    case Op::Neg:
      // Negated in 64 bits, since -2147483648 has no positive counterpart in 32; it wraps back to
      // itself.
      if (a.IsInteger()) return Value::Integer(Wrap(-static_cast<int64_t>(a.AsInteger())));
      if (a.IsFloat()) return Value::Float(-a.AsFloat());
      if (a.IsLength()) return Value::Length(-a.AsFloat(), a.LengthUnit());
      break;
    case Op::Plus:
      // Plus converts nothing: +"5" is an error, not 5.
      if (a.IsNumber() || a.IsLength()) return a;
      break;
    case Op::BitNot:
      if (a.IsInteger()) return Value::Integer(~a.AsInteger());
      if (a.IsFloat()) return Value::Integer(~FloatToInteger(a.AsFloat()));
      break;
    default: break;
  }
  Throw("Unary operator cannot take " + Describe(a));
}

}  // namespace scrt::script
