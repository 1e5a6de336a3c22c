/*
 * Fills an interpreter with its built-in scopes and holds the helpers that native functions share.
 * InstallBuiltins runs the installers group by group; they use MakeClass or MakeNamespace to enter
 * a read-only name among the built-ins and leave the members to a Define function that runs later.
 * The interpreter's builtins scope must therefore exist before an installer is called. Native
 * functions get the interpreter from the runtime through In, and report bad input with Throw,
 * which does not return. Classes made here are kept on the interpreter and get their nativeCtor
 * right after they are made.
 */
#include "scrt/script/Builtins.h"

namespace scrt::script {

// The result is a reference obtained from args[i], so use it only while args is alive. Nothing is
// converted: a value that is not a string throws. i counts from 0 but the message from 1, so i = 0
// complains about argument 1.
const std::u16string& StringArg(Interpreter& in, const Args& args, size_t i, const char* fn) {
  if (!args[i].IsString())
    in.Throw(std::string(fn) + " needs a string as argument " + std::to_string(i + 1) + ", not " + in.Describe(args[i]));
  return args[i].AsString();
}

int32_t IntegerArg(Interpreter& in, const Args& args, size_t i, const char* fn) {
  if (args[i].IsInteger()) return args[i].AsInteger();
  // Floats are accepted too and go through FloatToInteger; what is neither integer nor float
  // throws below.
  if (args[i].IsFloat()) return Interpreter::FloatToInteger(args[i].AsFloat());
  in.Throw(std::string(fn) + " needs an integer as argument " + std::to_string(i + 1) + ", not " + in.Describe(args[i]));
}

namespace {

// The common path of MakeClass and MakeNamespace, which differ only in the flag and in the type
// tag of the entry.
Ref<ScopeObject> MakeBuiltinScope(Interpreter& in, const char16_t* name, bool isClass, ScopeObject::MemberFill fill) {
  Ref<ScopeObject> s = in.NewScope(name, isClass, in.builtins.get());
  // Set gives back the entry it made, so the name can be locked in the same step.
  in.builtins->Members().Set(name, Value::FromHeap(isClass ? Type::Class : Type::Namespace, s.get())).readonly = true;
  s->DeferMembers(in, fill);
  return s;
}

}  // namespace

// The Ref goes back to the installer, which needs it to set nativeCtor and to keep the class on
// the interpreter.
Ref<ScopeObject> MakeClass(Interpreter& in, const char16_t* name, ScopeObject::MemberFill fill) {
  return MakeBuiltinScope(in, name, true, fill);
}

void MakeNamespace(Interpreter& in, const char16_t* name, ScopeObject::MemberFill fill) {
  MakeBuiltinScope(in, name, false, fill);
}

void InstallBuiltins(Interpreter& in) {
  InstallObjectBuiltins(in);
  InstallStringBuiltins(in);
  InstallArrayBuiltins(in);
  InstallNumberBuiltins(in);
  InstallRegExpBuiltins(in);
  InstallJsonBuiltins(in);
  InstallDateBuiltins(in);
}

namespace {

// Converts through inches: the divisor is how many of the unit make one inch. With 96 pixels per
// inch, 36pt gives 36 * 96 / 72 = 48. The result counts only when ok is true.
double PixelsOf(Interpreter& in, const Value& len, bool& ok) {
  double v = len.AsFloat();
  double ppi = in.config.pixelsPerInch;
  ok = true;
  switch (len.LengthUnit()) {
    case Unit::Px: return v;
    case Unit::In: return v * ppi;
    case Unit::Cm: return v * ppi / 2.54;
    case Unit::Mm: return v * ppi / 25.4;
    case Unit::Pt: return v * ppi / 72.0;
    case Unit::Pc: return v * ppi / 6.0;
    case Unit::Dip: return v * ppi / 96.0;
    // Units that are not absolute have no fixed size in pixels, so the caller learns through ok
    // that the 0 is no answer.
    default: ok = false; return 0;
  }
}

// A length in the unit named by a symbol (#px, #in, ...), when both are absolute.
Value LengthIn(Interpreter& in, const Value& len, const Value& unit, bool integer) {
  double v = len.AsFloat();
  // Without a unit the bare number is kept whatever the length's unit is, so this path works for
  // relative lengths too.
  if (!unit.IsUndefined()) {
    if (!unit.IsSymbol()) in.Throw("A length converts to a unit named by a symbol, such as #px");
    std::u16string_view u = unit.SymbolName();
    Value target = Value::Length(1, Unit::None);
    static const std::pair<const char16_t*, Unit> units[] = {
        {u"px", Unit::Px}, {u"in", Unit::In}, {u"cm", Unit::Cm}, {u"mm", Unit::Mm},
        {u"pt", Unit::Pt}, {u"pc", Unit::Pc}, {u"dip", Unit::Dip}};
    bool known = false;
    for (auto& p : units)
      if (u == p.first) {
        target = Value::Length(1, p.second);
        known = true;
      }
    if (!known) in.Throw("Unknown unit #" + Utf16ToUtf8(u));
    // Equal units skip the arithmetic, so the number comes back without rounding.
    if (target.LengthUnit() != len.LengthUnit()) {
      bool ok1, ok2;
      double px = PixelsOf(in, len, ok1);
      // One target unit in pixels. 1in to #cm at 96 pixels per inch is 96 / (96 / 2.54) = 2.54, so
      // the density cancels out unless px is involved. ok2 needs no check, because the units in
      // the table are all ones PixelsOf knows.
      double per = PixelsOf(in, target, ok2);
      if (!ok1) return Value();  // relative units (em, %, ...) need an element
      v = px / per;
    }
  }
  return integer ? Value::Integer(Interpreter::FloatToInteger(v)) : Value::Float(v);
}

// The members of the classes below, made when a script first reaches them.
void DefineObjectMembers(Interpreter& in, ScopeObject* o) {
  // One lambda serves both names below, so exists and hasOwnProperty give the same answer. The
  // test for undefined and null comes first, so HasMember is not asked about them.
  auto exists = [](Runtime& rt, const Value& self, const Args& a) {
    return Value::Boolean(!self.IsUndefinedOrNull() && In(rt).HasMember(self, a[0]));
  };
  in.DefineNative(o, u"exists", exists);
  in.DefineNative(o, u"hasOwnProperty", exists);
  in.DefineNative(o, u"toString", [](Runtime& rt, const Value& self, const Args&) {
    return Value::String(In(rt).ToString(self));
  });
  // The object is the first argument, not self. Keys come out in the order of the map's entries.
  in.DefineNative(o, u"keys", [](Runtime& rt, const Value&, const Args& a) {
    Interpreter& in = In(rt);
    std::vector<Value> keys;
    const PropMap* map = PropertiesOf(a[0]);
    if (!map) in.Throw("Object.keys needs an object, not " + in.Describe(a[0]));
    for (auto& e : map->entries()) keys.push_back(Value::String(e.key));
    return in.NewArray(std::move(keys));
  });
  in.DefineNative(o, u"values", [](Runtime& rt, const Value&, const Args& a) {
    Interpreter& in = In(rt);
    if (!a[0].IsObject()) in.Throw("Object.values needs an object, not " + in.Describe(a[0]));
    std::vector<Value> values;
    for (auto& e : AsObject(a[0])->props.entries()) values.push_back(e.value);
    return in.NewArray(std::move(values));
  });
}

void DefineFunctionMembers(Interpreter& in, ScopeObject* f) {
  in.DefineNative(f, u"call", [](Runtime& rt, const Value& self, const Args& a) {
    // The first argument goes to CallMulti on its own and the rest become the call's arguments:
    // f.call(x, 1, 2) passes x and then two values. With nothing after the first, the list is a
    // null pointer and a count of 0.
    return In(rt).CallMulti(self, a[0], a.size() > 1 ? a.begin() + 1 : nullptr, a.size() > 1 ? a.size() - 1 : 0);
  });
  in.DefineNative(f, u"apply", [](Runtime& rt, const Value& self, const Args& a) {
    Interpreter& in = In(rt);
    std::vector<Value> args;
    // The items are copied, so the called function can change the array without disturbing its own
    // argument list. Undefined or null leaves the list empty.
    if (a[1].IsArray()) args = AsArray(a[1])->items;
    else if (!a[1].IsUndefinedOrNull()) in.Throw("Function.apply needs an array of arguments");
    return in.CallMulti(self, a[0], args.data(), args.size());
  });
}

void DefineSymbolMembers(Interpreter& in, ScopeObject* s) {
  in.DefineNative(s, u"toString", [](Runtime&, const Value& self, const Args&) {
    return Value::String(std::u16string(self.SymbolName()));
  });
}

void DefineBooleanMembers(Interpreter& in, ScopeObject* b) {
  in.DefineNative(b, u"toString", [](Runtime&, const Value& self, const Args&) {
    return Value::String(self.AsBoolean() ? u"true" : u"false");
  });
}

void DefineErrorMembers(Interpreter& in, ScopeObject* e) {
  in.DefineNative(e, u"toString", [](Runtime& rt, const Value& self, const Args&) {
    return Value::String(In(rt).ToString(self));
  });
}

// Length: 1in.toFloat(#px), 46px.toInteger(), (2em).units
void DefineLengthMembers(Interpreter& in, ScopeObject* l) {
  in.DefineNative(l, u"toFloat", [](Runtime& rt, const Value& self, const Args& a) {
    return LengthIn(In(rt), self, a[0], false);
  });
  in.DefineNative(l, u"toInteger", [](Runtime& rt, const Value& self, const Args& a) {
    return LengthIn(In(rt), self, a[0], true);
  });
  in.DefineNative(l, u"toPixels", [](Runtime& rt, const Value& self, const Args&) {
    // PixelsOf sets ok on every path, so it needs no start value. A relative length gives an empty
    // Value instead of a number.
    bool ok;
    double px = PixelsOf(In(rt), self, ok);
    return ok ? Value::Float(px) : Value();
  });
  in.DefineNative(l, u"toString", [](Runtime& rt, const Value& self, const Args&) {
    return Value::String(In(rt).ToString(self));
  });
}

void DefineStdoutMembers(Interpreter& in, ScopeObject* out) {
  // A host that sets no print function gets no output; the text is then dropped.
  auto emit = [](Interpreter& in, const std::u16string& text) {
    if (in.config.print) in.config.print(text);
  };
  in.DefineNative(out, u"print", [emit](Runtime& rt, const Value&, const Args& a) {
    Interpreter& in = In(rt);
    std::u16string s;
    // Arguments are joined with no separator, and the host gets the whole text in one call.
    for (auto& v : a) s += in.ToString(v);
    emit(in, s);
    return Value();
  });
  in.DefineNative(out, u"println", [emit](Runtime& rt, const Value&, const Args& a) {
    Interpreter& in = In(rt);
    std::u16string s;
    for (auto& v : a) s += in.ToString(v);
    emit(in, s + u"\n");
    return Value();
  });
  in.DefineNative(out, u"printf", [emit](Runtime& rt, const Value&, const Args& a) {
    Interpreter& in = In(rt);
    // The format is argument 0, so formatting starts there.
    emit(in, FormatPrintf(in, a, 0));
    return Value();
  });
}

}  // namespace

void InstallObjectBuiltins(Interpreter& in) {
  in.objectClass = MakeClass(in, u"Object", DefineObjectMembers);
  in.functionClass = MakeClass(in, u"Function", DefineFunctionMembers);
  in.symbolClass = MakeClass(in, u"Symbol", DefineSymbolMembers);
  in.booleanClass = MakeClass(in, u"Boolean", DefineBooleanMembers);
  in.errorClass = MakeClass(in, u"Error", DefineErrorMembers);
  in.lengthClass = MakeClass(in, u"Length", DefineLengthMembers);

  in.objectClass->nativeCtor = [](Runtime& rt, const Value&, const Args&) { return In(rt).NewObject(); };
  in.symbolClass->nativeCtor = [](Runtime& rt, const Value&, const Args& a) {
    Interpreter& in = In(rt);
    // A symbol passes through unchanged; otherwise StringArg insists on a string for the name.
    if (a[0].IsSymbol()) return a[0];
    return Value::Symbol(StringArg(in, a, 0, "Symbol"));
  };
  in.booleanClass->nativeCtor = [](Runtime& rt, const Value&, const Args& a) {
    return Value::Boolean(In(rt).Truthy(a[0]));
  };
  // Error: new Error(message); message, file and line are plain fields.
  in.errorClass->nativeCtor = [](Runtime& rt, const Value& self, const Args& a) {
    Interpreter& in = In(rt);
    // If construction already supplied an object, that one is filled in, so its identity is kept;
    // otherwise a new one of errorClass is made.
    Value e = self.IsObject() ? self : in.NewObject(in.errorClass.get());
    Value made = in.MakeError(a[0].IsUndefined() ? std::u16string() : in.ToString(a[0]));
    for (auto& entry : AsObject(made)->props.entries())
      if (!AsObject(e)->props.Find(entry.key)) AsObject(e)->props.Set(entry.key, entry.value);
    // The message is the exception and is overwritten even if e had one. The pointer from Find is
    // used unchecked, so MakeError must go on setting a message field.
    AsObject(e)->props.Set(u"message", AsObject(made)->props.Find(u"message")->value);
    return e;
  };

  MakeNamespace(in, u"stdout", DefineStdoutMembers);
}

}  // namespace scrt::script
