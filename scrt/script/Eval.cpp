// What each node of the tree does when it runs.
#include <cstring>
#include <new>

#include "scrt/script/Interpreter.h"
#include "scrt/script/ParseAhead.h"
#include "scrt/script/Parser.h"

namespace scrt::script {

namespace {

// The depth is tested before it is raised, so 32 includes can be open at once and the 33rd nested
// one throws. This also stops a file that includes itself.
constexpr int kMaxIncludeDepth = 32;

// Arguments are gathered on the C++ stack for the common short calls. A list
// among them gives all its values as arguments: f((a, b), c) is f(a, b, c).
struct ArgBuffer {
  ArgBuffer(Interpreter& in, const std::vector<ExprPtr>& exprs) : n(exprs.size()) {
    bool lists = false;
    if (n > kInline) {
      heap.reserve(n);
      for (size_t i = 0; i < n; ++i) {
        heap.push_back(exprs[i]->EvalMultiFast(in));
        lists = lists || heap.back().IsList();
      }
    } else {
      // Only the values there are get made (and destroyed): most calls have few.
      for (; inline_.made < n; ++inline_.made) {
        Value* v = new (inline_.at(inline_.made)) Value(exprs[inline_.made]->EvalMultiFast(in));
        lists = lists || v->IsList();
      }
    }
    // Runs after the last argument is evaluated, so the common call without a list pays just for
    // the flag test.
    if (lists) Spread();
  }
  // The flag is needed besides the count: f((a, b), c) starts with n = 2 and ends with n = 3,
  // still within the inline limit, though its values now live in heap.
  Value* data() { return spilled || n > kInline ? heap.data() : inline_.at(0); }
  size_t size() const { return n; }

 private:
  // Builds the flat copy aside because data() still points at the old storage while the loop reads
  // it. n and spilled change after the loop, since both decide what data() returns.
  void Spread() {
    std::vector<Value> all;
    for (size_t i = 0; i < n; ++i) {
      const Value& v = data()[i];
      if (v.IsList())
        all.insert(all.end(), AsList(v)->items.begin(), AsList(v)->items.end());
      else
        all.push_back(v);
    }
    heap = std::move(all);
    n = heap.size();
    spilled = true;
  }
  static constexpr size_t kInline = 6;
  struct Inline {
    alignas(Value) unsigned char raw[kInline * sizeof(Value)];
    // Counts the values constructed so far and goes up after each construction. If evaluating the
    // third argument throws, the destructor destroys the first two and leaves the raw bytes alone.
    size_t made = 0;
    Value* at(size_t i) { return reinterpret_cast<Value*>(raw) + i; }
    ~Inline() {
      for (size_t i = 0; i < made; ++i) at(i)->~Value();
    }
  };
  size_t n;
  bool spilled = false;
  Inline inline_;
  std::vector<Value> heap;
};

std::string CalleeName(const Expr* callee) {
  if (auto* m = dynamic_cast<const MemberExpr*>(callee)) return "'" + Utf16ToUtf8(m->name) + "'";
  if (auto* s = dynamic_cast<const ScopedExpr*>(callee)) return "'" + Utf16ToUtf8(s->name) + "'";
  if (auto* l = dynamic_cast<const LocalExpr*>(callee)) return "'" + Utf16ToUtf8(l->name) + "'";
  if (auto* s = dynamic_cast<const SuperMemberExpr*>(callee)) return "'super." + Utf16ToUtf8(s->name) + "'";
  return "The callee";
}

[[noreturn]] void NotAFunction(Interpreter& in, const std::string& callee, const Value& fn) {
  in.Throw(callee + (fn.IsUndefined() ? " is undefined, not a function" : " is not a function"));
}

// Follows the parent links outwards to the nearest class, or gives null outside a class. Going by
// scope and not by self's own class matters in a chain A, B, C: code of B running on a C instance
// must get A as its base, not B again.
ScopeObject* HomeClass(Interpreter& in) {
  for (ScopeObject* s = in.frame->scope; s; s = s->parent.get())
    if (s->isClass) return s;
  return nullptr;
}

}  // namespace

// ---- expressions

Value LiteralExpr::Eval(Interpreter&) const { return value; }

Value LocalExpr::Eval(Interpreter& in) const { return in.LocalSlot(depth, slot); }

Value ScopedExpr::Eval(Interpreter& in) const {
  in.line = line;
  return in.LookupName(*this);
}

Value ThisExpr::Eval(Interpreter& in) const { return in.frame->self; }

Value ArrayExpr::Eval(Interpreter& in) const {
  std::vector<Value> v;
  v.reserve(items.size());
  // Eval gives one value per item, so a list inside the literal does not add several elements.
  for (auto& e : items) v.push_back(e->Eval(in));
  return in.NewArray(std::move(v));
}

Value ObjectExpr::Eval(Interpreter& in) const {
  Value o = in.NewObject();
  AsObject(o)->props.Reserve(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) AsObject(o)->props.Set(keys[i], values[i]->Eval(in));
  return o;
}

Value FunctionExpr::Eval(Interpreter& in) const { return in.MakeFunction(code, in.frame->scope); }

Value RegExpExpr::Eval(Interpreter& in) const {
  in.line = line;
  return in.NewRegExp(pattern, flags);
}

Value MemberExpr::Eval(Interpreter& in) const {
  Value obj = object->Eval(in);
  // Set after the object is evaluated, because nested expressions move in.line. An error from the
  // lookup would otherwise carry the line of whatever ran last. The other nodes repeat this step
  // for the same reason.
  in.line = line;
  return in.GetMember(obj, name, &cache);
}

Value IndexExpr::Eval(Interpreter& in) const {
  Value obj = object->Eval(in);
  Value k = key->Eval(in);
  in.line = line;
  return in.GetIndex(obj, k);
}

Value SuperMemberExpr::Eval(Interpreter& in) const {
  in.line = line;
  ScopeObject* home = HomeClass(in);
  if (!home || !home->base) in.Throw("'super' needs a class with a base class");
  // The search starts at the base, so an override in the class itself is passed over. A name that
  // no base has gives undefined instead of an error.
  for (ScopeObject* c = home->base.get(); c; c = c->base.get())
    if (auto* e = c->Members().Find(name)) return e->value;
  return Value();
}

Value CallExpr::Eval(Interpreter& in) const { return Single(EvalMulti(in)); }

// Works out the callee and its self first, then the arguments, and checks that the callee can be
// called last. The arguments of a call to something undefined therefore still run before the
// error. The result may be a list, which Eval reduces to one value.
Value CallExpr::EvalMulti(Interpreter& in) const {
  int savedLine = line;
  Value fn, self;
  if (superCall) {
    in.line = line;
    ScopeObject* home = HomeClass(in);
    if (!home || !home->base) in.Throw("'super' needs a class with a base class");
    self = in.frame->self;
    ArgBuffer buf(in, args);
    in.line = line;
    // Takes the nearest constructor up the chain. If C derives from B, B from A, and B has no
    // constructor, super() in C runs A's. The script constructor of a class is tried before its
    // native one.
    for (ScopeObject* c = home->base.get(); c; c = c->base.get()) {
      if (!c->ctor.IsUndefined()) return in.Call(c->ctor, self, buf.data(), buf.size());
      // A built-in base (Error) initialises the instance itself.
      if (c->nativeCtor) {
        in.Native([&] { return c->nativeCtor(in.rt, self, Args(buf.data(), buf.size())); });
        return Value();
      }
    }
    return Value();  // a base without a constructor
  }
  // Member and Index callees are taken apart here so that the object is evaluated once and serves
  // both for the lookup and as self. In next().run(), next runs once.
  switch (callee->lkind) {
    case LKind::Member: {
      auto* m = static_cast<const MemberExpr*>(callee.get());
      self = m->object->Eval(in);
      in.line = line;
      fn = in.GetMember(self, m->name, &m->cache);
      break;
    }
    case LKind::Index: {
      auto* ix = static_cast<const IndexExpr*>(callee.get());
      self = ix->object->Eval(in);
      Value k = ix->key->Eval(in);
      in.line = line;
      fn = in.GetIndex(self, k);
      break;
    }
    default:
      fn = callee->Eval(in);
      // A function found through super still runs on the current instance, not on the base class.
      if (superMember) self = in.frame->self;
      break;
  }
  ArgBuffer buf(in, args);
  in.line = savedLine;
  if (!fn.IsFunction() && !fn.IsClass()) NotAFunction(in, CalleeName(callee.get()), fn);
  Value r = in.CallMulti(fn, self, buf.data(), buf.size());
  // The callee's own statements have moved in.line, so it is put back for errors in the rest of
  // the calling expression.
  in.line = savedLine;
  return r;
}

Value StringizerTextExpr::Eval(Interpreter& in) const { return Single(EvalMulti(in)); }

Value StringizerTextExpr::EvalMulti(Interpreter& in) const {
  in.line = line;
  // The name is looked up like any other, so a different String visible from here is used in place
  // of the built-in one.
  Value cls = in.LookupName(u"String", string);
  // The installed String.$ joins nothing here: the text is the result. Its
  // members are not made just to find that out.
  if (cls.IsClass() && AsScope(cls) == in.stringClass.get()) {
    // Members that are still to be made cannot have been replaced by a script, so the result is
    // known without making them.
    if (in.stringClass->MembersDeferred()) return text;
    if (auto* e = in.stringClass->Members().Find(u"$"); e && e->value.StrictEquals(in.stringJoin)) return text;
  }
  Value fn = in.GetMember(cls, u"$");
  if (!fn.IsFunction() && !fn.IsClass()) NotAFunction(in, "'$'", fn);
  Value r = in.CallMulti(fn, cls, &text, 1);
  in.line = line;
  return r;
}

Value NewExpr::Eval(Interpreter& in) const {
  Value cls = callee->Eval(in);
  ArgBuffer buf(in, args);
  in.line = line;
  Value r = in.Construct(cls, buf.data(), buf.size());
  in.line = line;
  return r;
}

Value UnaryExpr::Eval(Interpreter& in) const {
  Value v = operand->Eval(in);
  in.line = line;
  return in.Unary(op, v);
}

Value DeleteExpr::Eval(Interpreter& in) const {
  if (target->lkind == LKind::Member) {
    auto* m = static_cast<const MemberExpr*>(target.get());
    Value obj = m->object->Eval(in);
    in.line = line;
    return Value::Boolean(in.DeleteMember(obj, m->name));
  }
  // The cast is unchecked: a delete node may hold a Member or an Index target and nothing else.
  auto* ix = static_cast<const IndexExpr*>(target.get());
  Value obj = ix->object->Eval(in);
  Value key = ix->key->Eval(in);
  in.line = line;
  if (obj.IsArray()) {
    // Deleting an array element removes it, so the array stays dense.
    auto& items = AsArray(obj)->items;
    // With [a, b, c], deleting index 1 leaves [a, c], and c moves to index 1. A negative index,
    // one past the end or a key that is not an integer changes nothing and gives false.
    if (key.IsInteger() && key.AsInteger() >= 0 && static_cast<size_t>(key.AsInteger()) < items.size()) {
      items.erase(items.begin() + key.AsInteger());
      return Value::Boolean(true);
    }
    return Value::Boolean(false);
  }
  return Value::Boolean(in.DeleteMember(obj, in.KeyOf(key)));
}

namespace {

// One place that can be read and written: evaluated once for compound updates.
// A namespace member is found again when written, since the right-hand side
// may add members to its namespace.
struct Place {
  Interpreter& in;
  const Expr* target;
  Value obj, key;
  Value* slot = nullptr;  // activation slots never move

  // Evaluates the object and the key once and keeps them for both Get and Set, so a[f()] += 1
  // calls f a single time.
  Place(Interpreter& in, const Expr* t) : in(in), target(t) {
    switch (t->lkind) {
      case LKind::Local: {
        auto* l = static_cast<const LocalExpr*>(t);
        slot = &in.LocalSlot(l->depth, l->slot);
        break;
      }
      case LKind::Scoped: {
        auto* s = static_cast<const ScopedExpr*>(t);
        // Checked before the right-hand side runs, so a compound assignment to an undeclared or
        // constant name fails without its side effects. The entry is not kept, as it may move when
        // members are added.
        auto* entry = in.FindName(s->name, s->cache);
        if (!entry) in.Throw("Variable '" + Utf16ToUtf8(s->name) + "' is not declared");
        if (entry->readonly) in.Throw("Cannot assign to constant '" + Utf16ToUtf8(s->name) + "'");
        break;
      }
      case LKind::Member:
        obj = static_cast<const MemberExpr*>(t)->object->Eval(in);
        break;
      case LKind::Index:
        obj = static_cast<const IndexExpr*>(t)->object->Eval(in);
        key = static_cast<const IndexExpr*>(t)->key->Eval(in);
        break;
      default:
        in.Throw("Cannot assign to this expression");
    }
  }
  Value Get() {
    if (slot) return *slot;
    if (target->lkind == LKind::Scoped) return in.LookupName(*static_cast<const ScopedExpr*>(target));
    if (target->lkind == LKind::Member) return in.GetMember(obj, static_cast<const MemberExpr*>(target)->name);
    return in.GetIndex(obj, key);
  }
  void Set(const Value& v) {
    if (slot) {
      *slot = v;
    } else if (target->lkind == LKind::Scoped) {
      in.AssignName(*static_cast<const ScopedExpr*>(target), v);
    } else if (target->lkind == LKind::Member) {
      in.SetMember(obj, static_cast<const MemberExpr*>(target)->name, v);
    } else {
      in.SetIndex(obj, key, v);
    }
  }
};

}  // namespace

Value IncDecExpr::Eval(Interpreter& in) const {
  if (target->lkind == LKind::Local) {  // the loop counter's fast path
    auto* l = static_cast<const LocalExpr*>(target.get());
    Value& slot = in.LocalSlot(l->depth, l->slot);
    if (slot.IsInteger()) {
      int32_t old = slot.AsInteger();
      // The sum is done unsigned because signed overflow is undefined in C++. Adding 0xFFFFFFFF is
      // subtracting 1 modulo 2^32: 5 becomes 4. Incrementing 2147483647 wraps to -2147483648.
      auto nv = static_cast<int32_t>(static_cast<uint32_t>(old) + (increment ? 1u : 0xFFFFFFFFu));
      slot = Value::Integer(nv);
      return Value::Integer(prefix ? nv : old);
    }
  }
  // Reached for targets other than locals and for locals that do not hold an integer.
  Place p(in, target.get());
  in.line = line;
  Value old = p.Get();
  // Checked here because Binary is also used for operands that are not numbers; ++ and -- refuse
  // them before anything is stored.
  if (!old.IsNumber()) in.Throw(std::string(increment ? "++" : "--") + " needs a number, not " + in.Describe(old));
  Value nv = in.Binary(increment ? Op::Add : Op::Sub, old, Value::Integer(1));
  p.Set(nv);
  return prefix ? nv : old;
}

Value BinaryExpr::Eval(Interpreter& in) const {
  // Both operands are evaluated, left first, whatever the operator. The operators that may skip
  // their right side are in LogicalExpr.
  Value a = left->Eval(in);
  Value b = right->Eval(in);
  if (a.IsInteger() && b.IsInteger()) {
    // The hot integer cases without the general dispatch.
    int32_t x = a.AsInteger(), y = b.AsInteger();
    switch (op) {
      // Unsigned arithmetic makes overflow wrap instead of being undefined: 2147483647 + 1 gives
      // -2147483648, and in the same way 65536 * 65536 gives 0.
      case Op::Add: return Value::Integer(static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(y)));
      case Op::Sub: return Value::Integer(static_cast<int32_t>(static_cast<uint32_t>(x) - static_cast<uint32_t>(y)));
      case Op::Mul: return Value::Integer(static_cast<int32_t>(static_cast<uint32_t>(x) * static_cast<uint32_t>(y)));
      case Op::Div:
      case Op::Mod:
        // Both cases are undefined in C++ and can trap on the processor, so they must not reach
        // the division below. They leave the switch and go to Binary.
        if (y == 0 || (x == INT32_MIN && y == -1)) break;  // the error, and the one quotient that wraps
        // C++ division drops the fraction towards zero, and the remainder takes the sign of x: -7
        // / 2 is -3 and -7 % 2 is -1.
        return Value::Integer(op == Op::Div ? x / y : x % y);
      case Op::Lt: return Value::Boolean(x < y);
      case Op::Gt: return Value::Boolean(x > y);
      case Op::Le: return Value::Boolean(x <= y);
      case Op::Ge: return Value::Boolean(x >= y);
      case Op::Eq:
      case Op::StrictEq: return Value::Boolean(x == y);
      case Op::Ne:
      case Op::StrictNe: return Value::Boolean(x != y);
      default: break;
    }
  }
  in.line = line;
  return in.Binary(op, a, b);
}

Value LogicalExpr::Eval(Interpreter& in) const {
  Value a = left->Eval(in);
  // One test serves both operators: "and" stops on a left side that is not truthy, "or" on one
  // that is. The result is the operand itself, not a boolean, and the right side is then not
  // evaluated.
  if (in.Truthy(a) != isAnd) return a;
  return right->Eval(in);
}

Value ConditionalExpr::Eval(Interpreter& in) const {
  return in.Truthy(cond->Eval(in)) ? then->Eval(in) : otherwise->Eval(in);
}

// Needed so that a list in the chosen branch keeps all its values; Eval would reduce it to one.
Value ConditionalExpr::EvalMulti(Interpreter& in) const {
  return in.Truthy(cond->Eval(in)) ? then->EvalMulti(in) : otherwise->EvalMulti(in);
}

Value AssignExpr::Eval(Interpreter& in) const {
  if (!compound) {
    switch (target->lkind) {
      case LKind::Local: {
        auto* l = static_cast<const LocalExpr*>(target.get());
        Value v = value->Eval(in);
        in.LocalSlot(l->depth, l->slot) = v;
        return v;
      }
      // A native object's setter receives a list whole (view.windowMinSize = (w, h)).
      case LKind::Member: {
        auto* m = static_cast<const MemberExpr*>(target.get());
        Value obj = m->object->Eval(in);
        Value v = value->EvalMultiFast(in);
        in.line = line;
        in.SetMember(obj, m->name, v);
        // The setter got the whole list, but the assignment as an expression has one value.
        return Single(std::move(v));
      }
      case LKind::Index: {
        auto* ix = static_cast<const IndexExpr*>(target.get());
        Value obj = ix->object->Eval(in);
        Value key = ix->key->Eval(in);
        Value v = value->EvalMultiFast(in);
        in.line = line;
        in.SetIndex(obj, key, v);
        return Single(std::move(v));
      }
      default: {
        Value v = value->Eval(in);
        in.line = line;
        in.Store(target.get(), v);
        return v;
      }
    }
  }
  Place p(in, target.get());
  // The old value is read before the right-hand side runs. With x = 1, and f setting x to 10 and
  // returning 2, x += f() stores 3.
  Value old = p.Get();
  Value rhs = value->Eval(in);
  in.line = line;
  Value nv = in.Binary(op, old, rhs);
  p.Set(nv);
  return nv;
}

Value CommaExpr::Eval(Interpreter& in) const {
  Value v;
  for (auto& e : items) v = e->Eval(in);
  return v;
}

Value CommaExpr::EvalMulti(Interpreter& in) const {
  // A plain comma expression gives its last value; one marked as a list gives them all. (1, 2, 3)
  // is thus 3 or a list of three.
  if (!list) return Eval(in);
  std::vector<Value> values;
  values.reserve(items.size());
  for (auto& e : items) values.push_back(e->Eval(in));
  return in.NewList(std::move(values));
}

namespace {

// The value at each position of a list; a single value is a list of one.
// Missing values are undefined, extra ones are dropped.
Value ValueAt(const Value& list, size_t i) {
  if (!list.IsList()) return i == 0 ? list : Value();
  auto& items = AsList(list)->items;
  return i < items.size() ? items[i] : Value();
}

// Runs the statements of a class or namespace body in that scope, and goes
// back to the enclosing one however the body ends.
class ScopeEntry {
 public:
  ScopeEntry(Interpreter& in, ScopeObject* scope) : in_(in), saved_(in.frame->scope) { in.frame->scope = scope; }
  // Restores through the frame that is current at this moment, so in.frame must again be the one
  // the constructor saw.
  ~ScopeEntry() { in_.frame->scope = saved_; }
  ScopeEntry(const ScopeEntry&) = delete;
  ScopeEntry& operator=(const ScopeEntry&) = delete;

 private:
  Interpreter& in_;
  ScopeObject* saved_;
};

}  // namespace

Value DestructureExpr::Eval(Interpreter& in) const { return Single(EvalMulti(in)); }

Value DestructureExpr::EvalMulti(Interpreter& in) const {
  // The whole right side is evaluated before the first store, which makes swapping work: with a =
  // 1 and b = 2, (a, b) = (b, a) first builds (2, 1) and then stores 2 and 1.
  Value v = value->EvalMultiFast(in);
  for (size_t i = 0; i < targets.size(); ++i) {
    in.line = line;
    in.Store(targets[i].get(), ValueAt(v, i));
  }
  return v;
}

// ---- statements

Flow ExprStmt::Exec(Interpreter& in) const {
  in.line = line;
  expr->Eval(in);
  return Flow::Normal;
}

Flow VarStmt::Exec(Interpreter& in) const {
  for (auto& d : decls) {
    in.line = line;
    if (!d.list) {
      in.Declare(d.targets[0], d.init ? d.init->Eval(in) : Value());
      continue;
    }
    Value v = d.init ? d.init->EvalMultiFast(in) : Value();
    // A single value fills the first name and leaves the others undefined: var (a, b) = 5 gives a
    // = 5. Without an initialiser they are all undefined.
    for (size_t i = 0; i < d.targets.size(); ++i) in.Declare(d.targets[i], ValueAt(v, i));
  }
  return Flow::Normal;
}

void FuncDeclStmt::Define(Interpreter& in) const {
  in.line = line;
  in.Declare(target, in.MakeFunction(code, in.frame->scope));
}

Flow FuncDeclStmt::Exec(Interpreter& in) const {
  // A hoisted declaration does nothing when control reaches it, so whoever hoists it has to call
  // Define beforehand.
  if (!hoisted) Define(in);
  return Flow::Normal;
}

Flow ClassDecl::Exec(Interpreter& in) const {
  in.line = line;
  Value base_;
  if (base) {
    base_ = base->Eval(in);
    in.line = line;
    if (!base_.IsClass()) in.Throw("The base of class '" + Utf16ToUtf8(name) + "' is " + in.Describe(base_) + ", not a class");
  }
  // A class declared again in the same scope is reopened (like a namespace).
  Ref<ScopeObject> cls;
  // Looks in the current scope's own members, not in its parents, so a class of the same name
  // further out is left alone. A local class is made anew each time the statement runs.
  if (!target.local) {
    if (auto* e = in.frame->scope->Members().Find(name); e && e->value.IsClass()) cls = AsScope(e->value);
  }
  if (!cls) cls = in.NewScope(name, true, in.frame->scope);
  Value clsv = Value::FromHeap(Type::Class, cls.get());
  if (base) {
    // Must come before SetBase. If A is reopened with a base B that already derives from A, the
    // base links would form a ring, and loops that follow them to null would not end. DerivesFrom
    // counts the class itself, so A based on A is refused too.
    if (AsScope(base_)->DerivesFrom(cls.get())) in.Throw("Class '" + Utf16ToUtf8(name) + "' cannot derive from itself");
    cls->SetBase(AsScope(base_));
  }
  // Declared before the static initialisers run, so they can refer to the class by name.
  in.Declare(target, clsv);
  // The class is the scope of its methods, which is how HomeClass finds it when they use super.
  for (auto& m : methods) cls->Members().Set(m.name, in.MakeFunction(m.code, cls.get()));
  // Reopening a class without a constructor keeps the one it has.
  if (ctor) cls->ctor = in.MakeFunction(ctor, cls.get());
  for (auto& p : properties) {
    Accessor a;
    if (p.getter) a.getter = in.MakeFunction(p.getter, cls.get());
    if (p.setter) a.setter = in.MakeFunction(p.setter, cls.get());
    bool replaced = false;
    for (auto& existing : cls->accessors)
      if (existing.first == p.name) {
        // The whole pair is replaced, not merged: redeclaring a property with just a getter drops
        // its earlier setter.
        existing.second = a;
        replaced = true;
      }
    if (!replaced) cls->accessors.emplace_back(p.name, a);
  }
  // Instance fields and events are not evaluated here. The declaration is recorded with its
  // environment, and a reopened class gains a further entry for each declaration that has some.
  if (!fields.empty() || !events.empty()) cls->bodies.push_back({*in.frame->program, this, in.frame->env});
  if (!statics.empty()) {
    ScopeEntry entered(in, cls.get());
    for (auto& s : statics) {
      Value v = s.init ? s.init->Eval(in) : Value();
      // Stored one at a time in the class's scope, so a later static can use an earlier one.
      cls->Members().Set(s.name, std::move(v)).readonly = s.readonly;
    }
  }
  return Flow::Normal;
}

Flow NamespaceStmt::Exec(Interpreter& in) const {
  in.line = line;
  Ref<ScopeObject> ns(in.frame->scope);
  for (auto& part : path) {
    Ref<ScopeObject> next;
    // Each part of a path such as a.b.c is searched in the members of the part before it. An
    // existing namespace is entered again and added to; a missing one is created.
    if (auto* e = ns->Members().Find(part)) {
      if (!e->value.IsNamespace()) in.Throw("'" + Utf16ToUtf8(part) + "' is not a namespace");
      next = AsScope(e->value);
    } else {
      next = in.NewScope(part, false, ns.get());
      ns->Members().Set(part, Value::FromHeap(Type::Namespace, next.get()));
    }
    ns = next;
  }
  ScopeEntry entered(in, ns.get());
  in.ExecBody(body);
  return Flow::Normal;
}

Flow IncludeStmt::Exec(Interpreter& in) const {
  in.line = line;
  Value p = path->Eval(in);
  in.line = line;
  if (!p.IsString()) in.Throw("include needs a string, not " + in.Describe(p));
  std::string url = Runtime::ResolveUrl(in.CurrentFile(), p.AsUtf8());
  if (in.includeDepth >= kMaxIncludeDepth) in.Throw("Includes nested too deeply at '" + url + "'");
  std::string text;
  // A loader that is not set and one that fails give the script the same error.
  if (!in.config.loader || !in.config.loader(url, text)) in.Throw("Cannot include '" + url + "'");
  std::shared_ptr<Program> program;
  try {
    program = ParseScript(text, url);
  } catch (const SyntaxError& e) {
    // Turns the parser's exception into a script one, so a try in the including script can catch
    // it. It carries the included file's name and line, not those of the include statement.
    throw ScriptThrow{in.MakeError(Utf8ToUtf16(e.message)), url, e.line};
  }
  ++in.includeDepth;
  // Lowers the depth when the function is left, also by an exception; otherwise a few caught
  // errors would use up the limit.
  struct Depth {
    int& d;
    ~Depth() { --d; }
  } depth{in.includeDepth};
  // The file gets the includer's scope. Nothing here remembers earlier includes, so a file
  // included twice is parsed and run twice.
  in.RunProgram(program, in.frame->scope);
  return Flow::Normal;
}

Flow BlockStmt::Exec(Interpreter& in) const {
  for (auto& s : body) {
    Flow f = s->Exec(in);
    // The first flow that is not Normal ends the block and is handed up to the loop, switch or
    // call that deals with it.
    if (f != Flow::Normal) return f;
  }
  return Flow::Normal;
}

Flow IfStmt::Exec(Interpreter& in) const {
  in.line = line;
  if (in.Truthy(cond->Eval(in))) return then->Exec(in);
  if (otherwise) return otherwise->Exec(in);
  return Flow::Normal;
}

Flow ForStmt::Exec(Interpreter& in) const {
  if (init) init->Exec(in);
  for (;;) {
    if (cond) {
      in.line = line;
      if (!in.Truthy(cond->Eval(in))) break;
    }
    // Called once per pass, before the body, so that even a loop with an empty body is counted.
    in.Step();
    Flow f = body->Exec(in);
    if (f == Flow::Break) break;
    if (f == Flow::Return) return f;
    // Break and Return have left by now. Any other flow arrives here, so a jump to the next pass
    // still runs the step.
    if (step) step->Eval(in);
  }
  return Flow::Normal;
}

Flow ForInStmt::Exec(Interpreter& in) const {
  in.line = line;
  Value c = collection->Eval(in);
  auto run = [&](const Value& k, const Value& v) -> Flow {
    in.Step();
    if (second) {
      in.Store(first.get(), k);
      in.Store(second.get(), v);
    } else {
      in.Store(first.get(), v);
    }
    return body->Exec(in);
  };
  auto keyed = [&](const PropMap& map) -> Flow {
    // The keys are copied first because the body may change the map. Entries added during the loop
    // are not visited.
    std::vector<std::u16string> keys;
    for (auto& e : map.entries()) keys.push_back(e.key);
    for (auto& k : keys) {
      const PropMap::Entry* e = map.Find(k);
      if (!e) continue;  // removed by the loop body
      Value kv = Value::String(k);
      Value v = e->value;  // a copy: the loop may change the map
      Flow f = second ? run(kv, v) : run(kv, kv);
      // With one variable an object gives its keys, whereas an array gives its items: {a: 1} gives
      // "a", [7] gives 7. With two variables both give key and value.
      if (f == Flow::Break) break;
      if (f == Flow::Return) return f;
    }
    return Flow::Normal;
  };
  switch (c.type()) {
    case Type::Undefined:
    case Type::Null: return Flow::Normal;
    case Type::Array: {
      Value hold = c;
      // The size is read again on each pass, so items the body appends are visited and a shortened
      // array ends the loop early.
      for (size_t i = 0; i < AsArray(c)->items.size(); ++i) {
        Value item = AsArray(c)->items[i];
        Flow f = run(Value::Integer(static_cast<int32_t>(i)), item);
        if (f == Flow::Break) break;
        if (f == Flow::Return) return f;
      }
      return Flow::Normal;
    }
    case Type::String: {
      std::u16string s = c.AsString();
      for (size_t i = 0; i < s.size(); ++i) {
        // Goes by UTF-16 code units, so a character outside the basic plane arrives as two strings
        // of one unit each.
        Flow f = run(Value::Integer(static_cast<int32_t>(i)), Value::String(std::u16string(1, s[i])));
        if (f == Flow::Break) break;
        if (f == Flow::Return) return f;
      }
      return Flow::Normal;
    }
    default:
      if (PropMap* properties = PropertiesOf(c)) return keyed(*properties);
      in.Throw("Cannot iterate over " + in.Describe(c));
  }
}

Flow WhileStmt::Exec(Interpreter& in) const {
  if (doWhile) {
    for (;;) {
      in.Step();
      Flow f = body->Exec(in);
      if (f == Flow::Break) break;
      if (f == Flow::Return) return f;
      in.line = line;
      if (!in.Truthy(cond->Eval(in))) break;
    }
    return Flow::Normal;
  }
  for (;;) {
    in.line = line;
    if (!in.Truthy(cond->Eval(in))) break;
    in.Step();
    Flow f = body->Exec(in);
    if (f == Flow::Break) break;
    if (f == Flow::Return) return f;
  }
  return Flow::Normal;
}

Flow SwitchStmt::Exec(Interpreter& in) const {
  in.line = line;
  Value v = subject->Eval(in);
  // cases.size() stands for "no match yet". It also ends the search at the first match, so later
  // case expressions are not evaluated.
  size_t start = cases.size();
  for (size_t i = 0; i < cases.size() && start == cases.size(); ++i)
    if (cases[i].match && in.LooseEquals(v, cases[i].match->Eval(in))) start = i;
  // The default is considered after every case has failed, wherever it stands. With case 1,
  // default, case 2 and the value 3, start becomes 1.
  if (start == cases.size())
    for (size_t i = 0; i < cases.size(); ++i)
      if (!cases[i].match) start = i;
  // Runs on into the following cases until something jumps. Break ends here as Normal, while other
  // flows pass to the enclosing statement.
  for (size_t i = start; i < cases.size(); ++i) {
    for (auto& s : cases[i].body) {
      Flow f = s->Exec(in);
      if (f == Flow::Break) return Flow::Normal;
      if (f != Flow::Normal) return f;
    }
  }
  return Flow::Normal;
}

Flow JumpStmt::Exec(Interpreter&) const { return flow; }

Flow ReturnStmt::Exec(Interpreter& in) const {
  in.line = line;
  // The value travels in the frame, since Flow has no room for it. EvalMultiFast keeps a returned
  // list whole.
  in.frame->retval = value ? value->EvalMultiFast(in) : Value();
  return Flow::Return;
}

Flow ThrowStmt::Exec(Interpreter& in) const {
  in.line = line;
  Value v = value->Eval(in);
  in.line = line;
  throw ScriptThrow{v, in.CurrentFile(), line};
}

Flow TryStmt::Exec(Interpreter& in) const {
  Flow f = Flow::Normal;
  // A throw can come from calls deeper than this statement, so the frame and depth are noted now
  // and put back before the handler or finalizer runs.
  Interpreter::Frame* frame = in.frame;
  int depth = in.callDepth;
  auto runFinally = [&]() -> Flow {
    if (!finalizer) return Flow::Normal;
    Value saved = in.frame->retval;
    Flow ff = finalizer->Exec(in);
    // A finalizer that ends normally must not disturb a return already under way. If it returns by
    // itself, its own value stays.
    if (ff == Flow::Normal) in.frame->retval = saved;
    return ff;
  };
  // Handles script throws alone; any other C++ exception passes through without running the
  // finalizer.
  try {
    f = body->Exec(in);
  } catch (ScriptThrow& t) {
    in.frame = frame;
    in.callDepth = depth;
    if (!hasCatch) {
      Flow ff = runFinally();
      // A finalizer that jumps or returns replaces the pending exception, which is then dropped.
      if (ff != Flow::Normal) return ff;
      throw;
    }
    // The handler has its own try so that the finalizer also runs when the handler throws.
    try {
      in.frame->env->slots[static_cast<size_t>(catchSlot)] = t.value;
      f = handler->Exec(in);
    } catch (ScriptThrow&) {
      in.frame = frame;
      in.callDepth = depth;
      Flow ff = runFinally();
      if (ff != Flow::Normal) return ff;
      throw;
    }
  }
  Flow ff = runFinally();
  // The finalizer's jump wins over that of the body: try { return 1; } finally { return 2; }
  // returns 2.
  return ff != Flow::Normal ? ff : f;
}

}  // namespace scrt::script
