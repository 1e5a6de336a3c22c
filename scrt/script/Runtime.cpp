/*
 * Carries out the host's requests on an Interpreter that the Runtime owns. Work that can run
 * script or fail is wrapped in Guard, which turns the outcome into a Result; plain reads and
 * definitions act directly on scopes and objects. Dotted names take two paths: Define splits them
 * and creates the namespaces that are missing, while Lookup and Call walk them with Follow and
 * create nothing. Values that are not a namespace or class generally fall back to the global
 * namespace. Lists are spread when passed as call arguments by CallFunction and CallMethod.
 */
#include <algorithm>
#include <vector>

#include "scrt/script/Host.h"
#include "scrt/script/Interpreter.h"
#include "scrt/script/ParseAhead.h"
#include "scrt/script/Parser.h"

namespace scrt::script {

namespace {

// Args::operator[] returns a reference to this for an index past the end, so it has to outlive
// every call.
const Value kUndefined;

// Gives at least one part, even for an empty name, so callers may use back() unchecked; "a.b.c"
// gives three parts and "a..b" has an empty one in the middle.
std::vector<std::u16string> SplitDotted(std::string_view dotted) {
  std::vector<std::u16string> parts;
  size_t start = 0;
  for (;;) {
    size_t dot = dotted.find('.', start);
    parts.push_back(Utf8ToUtf16(dotted.substr(start, dot == std::string_view::npos ? dotted.npos : dot - start)));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts;
}

// Follows a dotted name's parts from a namespace: the first through the
// enclosing namespaces, the others through members (and base classes).
// *holder receives the value that holds the last part. The host calls by
// name all the time, so the parts are read in place, one reused buffer each.
Value Follow(Value cur, std::string_view dotted, Value* holder) {
  std::u16string part;
  for (size_t i = 0, start = 0;; ++i) {
    size_t dot = dotted.find('.', start);
    std::string_view text = dotted.substr(start, dot == std::string_view::npos ? dotted.npos : dot - start);
    // ASCII bytes widen one to one and need no decoding. The cast matters where char is signed: a
    // byte above 0x7F would be negative there and pass the test.
    if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
      part.assign(text.begin(), text.end());
    else
      part = Utf8ToUtf16(text);
    const PropMap::Entry* e = nullptr;
    if (cur.IsNamespace() || cur.IsClass()) {
      // Only the first part climbs to enclosing scopes; a later part climbs the base classes, so
      // "a.b" never finds a b that merely encloses a.
      for (ScopeObject* s = AsScope(cur); s && !e; s = i == 0 ? s->parent.get() : s->base.get()) e = s->Members().Find(part);
    } else if (cur.IsObject()) {
      e = AsObject(cur)->props.Find(part);
    }
    if (!e) return Value();
    // This is the value the search started from, not the parent or base that had the entry, so a
    // function inherited from a base class is called with the derived class as this.
    if (holder) *holder = cur;
    cur = e->value;
    if (dot == std::string_view::npos) return cur;
    start = dot + 1;
  }
}

// Anything that is neither a namespace nor a class stands for the global scope.
ScopeObject* ScopeOf(Interpreter& in, const Value& ns) {
  if (ns.IsNamespace() || ns.IsClass()) return AsScope(ns);
  return in.global.get();
}

}  // namespace

std::string Error::Text() const { return file + "(" + std::to_string(line) + "): " + message; }

const Value& Args::operator[](size_t i) const { return i < size_ ? data_[i] : kUndefined; }

bool NativeObject::GetProperty(Runtime&, std::u16string_view, Value&) { return false; }
bool NativeObject::SetProperty(Runtime&, std::u16string_view, const Value&) { return false; }

Runtime::Runtime() : Runtime(Config{}) {}

// The interpreter is handed this Runtime before impl_ is set, so its constructor must not call
// back into methods that use impl_.
Runtime::Runtime(Config config) : impl_(std::make_unique<Interpreter>(*this, std::move(config))) {}

Runtime::~Runtime() = default;

Value Runtime::GlobalNamespace() const { return Value::FromHeap(Type::Namespace, impl_->global.get()); }

Value Runtime::BuiltinNamespace() const { return Value::FromHeap(Type::Namespace, impl_->builtins.get()); }

// The parent is the builtins scope, not the global one, so names defined globally are not reached
// by climbing from here.
Value Runtime::NewNamespace(std::u16string_view name) {
  Ref<ScopeObject> ns = impl_->NewScope(std::u16string(name), false, impl_->builtins.get());
  return Value::FromHeap(Type::Namespace, ns.get());
}

void Runtime::SetPixelsPerInch(double ppi) { impl_->config.pixelsPerInch = ppi; }

Result Runtime::Evaluate(std::string_view text, std::string_view url) { return Evaluate(text, url, GlobalNamespace()); }

Result Runtime::Evaluate(std::string_view text, std::string_view url, const Value& ns) {
  Interpreter& in = *impl_;
  std::string name(url);
  return in.Guard([&]() -> Value {
    std::shared_ptr<Program> program;
    try {
      program = ParseScript(text, name);
    } catch (const SyntaxError& e) {
      // Syntax errors become a FatalError carrying the script's name, so Guard reports them in the
      // same way as failures while running.
      throw FatalError{e.message, name, e.line};
    }
    // A class is not accepted as a place to run a script, although ScopeOf would take one: it
    // becomes the global namespace here.
    Value hold = ns.IsNamespace() ? ns : GlobalNamespace();
    in.RunProgram(program, ScopeOf(in, hold));
    return Value();
  });
}

void Runtime::Define(std::string_view dottedName, Value value) { Define(GlobalNamespace(), dottedName, std::move(value)); }

// For "a.b.f" this finds or creates a, then b inside it, and sets f there. An existing member that
// is neither a namespace nor a class is replaced when it stands in the middle of the name.
void Runtime::Define(const Value& ns, std::string_view dottedName, Value value) {
  Interpreter& in = *impl_;
  auto parts = SplitDotted(dottedName);
  Ref<ScopeObject> scope(ScopeOf(in, ns));
  for (size_t i = 0; i + 1 < parts.size(); ++i) {
    // Looks only at the scope's own members, not at parents or bases. A namespace known only from
    // builtins is therefore not extended; a new one of that name is created here and hides it.
    auto* e = scope->Members().Find(parts[i]);
    if (e && (e->value.IsNamespace() || e->value.IsClass())) {
      scope = AsScope(e->value);
      continue;
    }
    Ref<ScopeObject> next = in.NewScope(parts[i], false, scope.get());
    scope->Members().Set(parts[i], Value::FromHeap(Type::Namespace, next.get()));
    scope = next;
  }
  scope->Members().Set(parts.back(), Single(std::move(value)));
}

// The function itself carries only the last part as its name: "a.b.f" creates one called f.
void Runtime::DefineFunction(std::string_view dottedName, NativeFunction fn) {
  auto parts = SplitDotted(dottedName);
  Define(dottedName, NewFunction(parts.back(), std::move(fn)));
}

Value Runtime::Lookup(std::string_view dottedName) const { return Lookup(GlobalNamespace(), dottedName); }

// A missing name and a name whose value is undefined both give undefined.
Value Runtime::Lookup(const Value& ns, std::string_view dottedName) const {
  return Follow(ns.IsNamespace() || ns.IsClass() ? ns : GlobalNamespace(), dottedName, nullptr);
}

Result Runtime::Call(std::string_view dottedName, const std::vector<std::u16string>& args) {
  return Call(GlobalNamespace(), dottedName, args);
}

Result Runtime::Call(const Value& ns, std::string_view dottedName, const std::vector<std::u16string>& args) {
  Interpreter& in = *impl_;
  // this is the namespace that holds the function.
  Value self;
  Value fn = Follow(ns.IsNamespace() || ns.IsClass() ? ns : GlobalNamespace(), dottedName, &self);
  // A plain name is found through the enclosing scopes rather than as a member of something, so it
  // is called with this undefined; for "a.f" it stays a.
  if (dottedName.find('.') == std::string_view::npos) self = Value();
  if (!fn.IsFunction()) {
    Result r;
    r.ok = false;
    r.error.message = "Function '" + std::string(dottedName) + "' is not defined";
    return r;
  }
  std::vector<Value> values;
  values.reserve(args.size());
  // Arguments arrive in the script as strings, even when the text looks like a number.
  for (auto& a : args) values.push_back(Value::String(a));
  return in.Guard([&] { return in.CallMulti(fn, self, values.data(), values.size()); });
}

namespace {

// A list among the host's arguments gives all its values, as in script calls.
std::vector<Value> Spread(const std::vector<Value>& args) {
  // Only one level is opened: 1, list(2, 3), 4 gives four arguments, and an empty list gives none.
  std::vector<Value> all;
  for (auto& v : args) {
    if (v.IsList())
      all.insert(all.end(), AsList(v)->items.begin(), AsList(v)->items.end());
    else
      all.push_back(v);
  }
  return all;
}

}  // namespace

Result Runtime::CallFunction(const Value& fn, const Value& self, const std::vector<Value>& args) {
  Interpreter& in = *impl_;
  std::vector<Value> all = Spread(args);
  return in.Guard([&] { return in.CallMulti(fn, self, all.data(), all.size()); });
}

// The member is read inside Guard, so an error in reading it and a member that is not a function
// both end as a failed Result. The object serves as this.
Result Runtime::CallMethod(const Value& obj, std::u16string_view name, const std::vector<Value>& args) {
  Interpreter& in = *impl_;
  std::vector<Value> all = Spread(args);
  return in.Guard([&] {
    Value fn = in.GetMember(obj, name);
    if (!fn.IsFunction()) in.Throw("'" + Utf16ToUtf8(name) + "' is not a function");
    return in.CallMulti(fn, obj, all.data(), all.size());
  });
}

Value Runtime::NewObject() { return impl_->NewObject(); }

Value Runtime::NewArray(std::vector<Value> items) {
  for (auto& v : items) v = Single(std::move(v));
  return impl_->NewArray(std::move(items));
}

Value Runtime::NewList(std::vector<Value> items) { return impl_->NewList(std::move(items)); }

// A value that is not a list counts as a list of one, so undefined gives one item while an empty
// list gives none.
std::vector<Value> Runtime::ListItems(const Value& v) const {
  if (v.IsList()) return AsList(v)->items;
  return {v};
}

Value Runtime::NewFunction(std::u16string_view name, NativeFunction fn) {
  return impl_->NewNativeFunction(std::u16string(name), std::move(fn));
}

// A base that is not a class is ignored and leaves the new class without one.
Value Runtime::NewClass(std::u16string_view name, const Value& base, NativeFunction constructor) {
  Ref<ScopeObject> c = impl_->NewScope(std::u16string(name), true, impl_->builtins.get());
  if (base.IsClass()) c->SetBase(AsScope(base));
  c->nativeCtor = std::move(constructor);
  return Value::FromHeap(Type::Class, c.get());
}

void Runtime::DefineMethod(const Value& cls, std::u16string_view name, NativeFunction fn) {
  if (!cls.IsClass() && !cls.IsNamespace()) return;
  impl_->DefineNative(AsScope(cls), name, std::move(fn));
}

// nativeClass is fixed here by the host; the script class that AttachClass sets is the separate
// field cls, and ClassOf reports only that one.
Value Runtime::NewNative(std::shared_ptr<NativeObject> object, const Value& nativeClass) {
  auto* n = new NativeObj(impl_->heap, std::move(object));
  Value v = Value::FromHeap(Type::Native, n);
  if (nativeClass.IsClass()) n->nativeClass = AsScope(nativeClass);
  return v;
}

// The caller shares ownership, so the host object can outlive the script value. Other kinds of
// value give null.
std::shared_ptr<NativeObject> Runtime::NativeOf(const Value& v) const {
  return v.IsNative() ? AsNative(v)->host : nullptr;
}

Result Runtime::GetProperty(const Value& obj, std::u16string_view name) {
  Interpreter& in = *impl_;
  return in.Guard([&] { return in.GetMember(obj, name); });
}

Result Runtime::SetProperty(const Value& obj, std::u16string_view name, const Value& value) {
  Interpreter& in = *impl_;
  return in.Guard([&] {
    in.SetMember(obj, name, value);
    return Value();
  });
}

std::vector<std::u16string> Runtime::Keys(const Value& obj) const {
  const PropMap* map = PropertiesOf(obj);
  std::vector<std::u16string> keys;
  if (map)
    for (auto& e : map->entries()) keys.push_back(e.key);
  return keys;
}

size_t Runtime::ArrayLength(const Value& array) const { return array.IsArray() ? AsArray(array)->items.size() : 0; }

Value Runtime::ArrayItem(const Value& array, size_t index) const {
  if (!array.IsArray() || index >= AsArray(array)->items.size()) return Value();
  return AsArray(array)->items[index];
}

void Runtime::ArrayPush(const Value& array, Value item) {
  if (!array.IsArray()) return;
  ArrayObject* a = AsArray(array);
  a->items.push_back(Single(std::move(item)));
  // Must follow the push so that it sees the array's new size.
  a->Account();
}

// Conversion goes through Guard because it can fail; a failure gives empty text, which looks the
// same as converting an empty string.
std::u16string Runtime::ToString(const Value& v) {
  Interpreter& in = *impl_;
  std::u16string out;
  Result r = in.Guard([&] {
    out = in.ToString(v);
    return Value();
  });
  return r.ok ? out : std::u16string();
}

Result Runtime::AttachClass(const Value& native, const Value& cls) {
  Interpreter& in = *impl_;
  return in.Guard([&] {
    if (!native.IsNative()) in.Throw("A class can be attached only to a native object");
    if (!cls.IsClass()) in.Throw("AttachClass needs a class");
    AsNative(native)->cls = AsScope(cls);
    in.InitFields(AsScope(cls), native);
    in.BindEvents(AsScope(cls), native);
    Value hook = in.GetMember(native, u"attached");
    // The hook comes last, so it runs with the fields initialised and the events bound.
    if (hook.IsFunction()) in.Call(hook, native, nullptr, 0);
    return Value();
  });
}

Result Runtime::DetachClass(const Value& native) {
  Interpreter& in = *impl_;
  return in.Guard([&] {
    if (!native.IsNative()) in.Throw("A class can be detached only from a native object");
    NativeObj* n = AsNative(native);
    // Detaching an object that has no class succeeds and does nothing.
    if (!n->cls) return Value();
    Value hook = in.GetMember(native, u"detached");
    // The class has to stay in place while the hook runs, and go afterwards even if the hook
    // throws; the destructor covers both ways out.
    struct Unbind {
      NativeObj* n;
      ~Unbind() { n->cls.reset(); }
    } unbind{n};
    if (hook.IsFunction()) in.Call(hook, native, nullptr, 0);
    return Value();
  });
}

Value Runtime::ClassOf(const Value& native) const {
  if (!native.IsNative() || !AsNative(native)->cls) return Value();
  return Value::FromHeap(Type::Class, AsNative(native)->cls.get());
}

void Runtime::CollectGarbage() { impl_->heap.Collect(); }

Runtime::Stats Runtime::GetStats() const {
  Stats s;
  s.trackedObjects = impl_->heap.count();
  s.collections = impl_->heap.collections();
  s.collected = impl_->heap.collected();
  return s;
}

// Joins a relative path to the folder of base: "lib/ui/main" with "../util" drops main, then ui,
// and gives "lib/util".
std::string Runtime::ResolveUrl(std::string_view base, std::string_view relative) {
  // An absolute URL stands for itself.
  size_t scheme = relative.find("://");
  if (scheme != std::string_view::npos && relative.find('/') > scheme) return std::string(relative);
  std::string root, path;
  size_t bs = base.find("://");
  if (bs != std::string_view::npos) {
    // Starts after the scheme's own slashes. With no further slash the whole base is the root and
    // the path is empty.
    size_t authorityEnd = base.find('/', bs + 3);
    root = std::string(base.substr(0, authorityEnd == std::string_view::npos ? base.size() : authorityEnd));
    path = authorityEnd == std::string_view::npos ? std::string() : std::string(base.substr(authorityEnd + 1));
  } else {
    path = std::string(base);
  }
  std::vector<std::string> segments;
  // Both calls work on the same segments, which is how ".." in the relative part removes folders
  // of the base. Empty parts are skipped, so doubled and trailing slashes vanish, and ".." with
  // nothing left to remove is ignored.
  auto push = [&](std::string_view text, bool dropLast) {
    size_t start = 0;
    std::vector<std::string> parts;
    for (;;) {
      size_t slash = text.find('/', start);
      parts.emplace_back(text.substr(start, slash == std::string_view::npos ? text.npos : slash - start));
      if (slash == std::string_view::npos) break;
      start = slash + 1;
    }
    if (dropLast && !parts.empty()) parts.pop_back();  // the including file's own name
    for (auto& p : parts) {
      if (p.empty() || p == ".") continue;
      if (p == "..") {
        if (!segments.empty()) segments.pop_back();
        continue;
      }
      segments.push_back(p);
    }
  };
  // A leading slash discards the base's path but keeps its root.
  if (!relative.empty() && relative[0] == '/') {
    push(relative.substr(1), false);
  } else {
    push(path, true);
    push(relative, false);
  }
  std::string out = root.empty() ? std::string() : root + "/";
  for (size_t i = 0; i < segments.size(); ++i) {
    if (i) out += "/";
    out += segments[i];
  }
  return out;
}

}  // namespace scrt::script
