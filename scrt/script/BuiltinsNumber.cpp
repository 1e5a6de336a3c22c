/*
 * Gives scripts the Integer and Float classes and the Math namespace. InstallNumberBuiltins hands
 * each one a callback that fills in its members, then sets the constructors that let Integer(x)
 * and Float(x) work as conversions. Both classes get their conversion methods from
 * DefineNumberMembers, and min and max of all three go through Extreme, which checks the values
 * while it compares them. A conversion that does not apply hands back the caller's default
 * argument, whereas a Math function given the wrong type raises a script error.
 */
#include <cfloat>
#include <cmath>
#include <limits>
#include <random>

#include "scrt/script/Builtins.h"

namespace scrt::script {

namespace {

// The index i counts from 0, but the message counts from 1, so i = 1 is reported as argument 2.
double NumberArg(Interpreter& in, const Args& a, size_t i, const char* fn) {
  if (!a[i].IsNumber())
    in.Throw(std::string(fn) + " needs a number as argument " + std::to_string(i + 1) + ", not " + in.Describe(a[i]));
  return a[i].AsNumber();
}

// The smallest or largest of the arguments (or of one array argument).
Value Extreme(Interpreter& in, const Args& a, bool wantMax, bool integers, const char* fn) {
  std::vector<Value> items(a.begin(), a.end());
  if (items.size() == 1 && items[0].IsArray()) items = AsArray(items[0])->items;
  // No arguments and an empty array both give undefined, not an error.
  if (items.empty()) return Value();
  Value best;
  for (auto& v : items) {
    if (integers ? !v.IsInteger() : !v.IsNumber())
      in.Throw(std::string(fn) + " needs " + (integers ? "integers" : "numbers") + ", not " + in.Describe(v));
    // An undefined best means no value has been taken yet; no item can be mistaken for that, since
    // each has just passed the type check. Equal values keep the earlier one.
    if (best.IsUndefined() || (wantMax ? v.AsNumber() > best.AsNumber() : v.AsNumber() < best.AsNumber())) best = v;
  }
  // Without the integers flag the result is a Float even if the winner was an Integer, so
  // Math.max(3, 2.5) gives 3 as a Float.
  return integers ? best : Value::Float(best.AsNumber());
}

// Here a[0] is the default to return when self has no integer form, not the value to convert.
Value ToIntegerOf(Interpreter& in, const Value& self, const Args& a) {
  switch (self.type()) {
    case Type::Integer: return self;
    case Type::Float: return Value::Integer(Interpreter::FloatToInteger(self.AsFloat()));
    case Type::Boolean: return Value::Integer(self.AsBoolean() ? 1 : 0);
    default: (void)in; return a[0];
  }
}

// The conversions Integer and Float share.
void DefineNumberMembers(Interpreter& in, ScopeObject* c) {
  in.DefineNative(c, u"toInteger", [](Runtime& rt, const Value& self, const Args& a) { return ToIntegerOf(In(rt), self, a); });
  in.DefineNative(c, u"toFloat", [](Runtime&, const Value& self, const Args& a) {
    return self.IsNumber() ? Value::Float(self.AsNumber()) : a[0];
  });
  in.DefineNative(c, u"toString", [](Runtime& rt, const Value& self, const Args& a) {
    Interpreter& in = In(rt);
    // Only an Integer with a radix other than 10 is spelled out here; a Float ignores the radix
    // and takes the ordinary text form below.
    if (self.IsInteger() && a[0].IsInteger() && a[0].AsInteger() != 10) {
      int radix = a[0].AsInteger();
      if (radix < 2 || radix > 36) in.Throw("A radix runs from 2 to 36");
      int64_t v = self.AsInteger();
      bool neg = v < 0;
      // Negating in 64 bits keeps the smallest 32-bit integer in range: -2147483648 becomes
      // 2147483648.
      uint64_t u = static_cast<uint64_t>(neg ? -v : v);
      std::u16string s;
      // Digits come out lowest first, so each goes in at the front: 255 in radix 16 gives 15 and
      // 15, hence "ff". The test stands at the end so that 0 still yields one digit.
      do {
        s.insert(s.begin(), u"0123456789abcdefghijklmnopqrstuvwxyz"[u % static_cast<uint64_t>(radix)]);
        u /= static_cast<uint64_t>(radix);
      } while (u);
      return Value::String(neg ? u"-" + s : s);
    }
    return Value::String(in.ToString(self));
  });
}

void DefineIntegerMembers(Interpreter& in, ScopeObject* i) {
  i->Members().Set(u"MAX", Value::Integer(std::numeric_limits<int32_t>::max())).readonly = true;
  i->Members().Set(u"MIN", Value::Integer(std::numeric_limits<int32_t>::min())).readonly = true;
  DefineNumberMembers(in, i);
  in.DefineNative(i, u"min", [](Runtime& rt, const Value&, const Args& a) { return Extreme(In(rt), a, false, true, "Integer.min"); });
  in.DefineNative(i, u"max", [](Runtime& rt, const Value&, const Args& a) { return Extreme(In(rt), a, true, true, "Integer.max"); });
}

void DefineFloatMembers(Interpreter& in, ScopeObject* f) {
  f->Members().Set(u"MAX", Value::Float(DBL_MAX)).readonly = true;
  // This is the most negative finite value, not the smallest positive one that C calls DBL_MIN.
  f->Members().Set(u"MIN", Value::Float(-DBL_MAX)).readonly = true;
  f->Members().Set(u"EPSILON", Value::Float(DBL_EPSILON)).readonly = true;
  f->Members().Set(u"INFINITY", Value::Float(std::numeric_limits<double>::infinity())).readonly = true;
  f->Members().Set(u"NaN", Value::Float(std::numeric_limits<double>::quiet_NaN())).readonly = true;
  DefineNumberMembers(in, f);
  in.DefineNative(f, u"min", [](Runtime& rt, const Value&, const Args& a) { return Extreme(In(rt), a, false, false, "Float.min"); });
  in.DefineNative(f, u"max", [](Runtime& rt, const Value&, const Args& a) { return Extreme(In(rt), a, true, false, "Float.max"); });
  in.DefineNative(f, u"isNaN", [](Runtime&, const Value& self, const Args& a) {
    // Serves both x.isNaN() on a Float and Float.isNaN(x), where the value is the argument.
    // Anything but a Float gives false.
    const Value& v = self.IsFloat() ? self : a[0];
    return Value::Boolean(v.IsFloat() && std::isnan(v.AsFloat()));
  });
}

void DefineMathMembers(Interpreter& in, ScopeObject* m) {
  m->Members().Set(u"PI", Value::Float(3.14159265358979323846)).readonly = true;
  m->Members().Set(u"E", Value::Float(2.71828182845904523536)).readonly = true;
  using F1 = double (*)(double);
  // The lambdas capture nothing, so they turn into plain function pointers and settle which
  // overload of each std function is meant. Results stay Float, even for floor, ceil and round;
  // round takes halves away from zero, so -2.5 gives -3.
  static const std::pair<const char16_t*, F1> unary[] = {
      {u"sqrt", [](double x) { return std::sqrt(x); }},   {u"sin", [](double x) { return std::sin(x); }},
      {u"cos", [](double x) { return std::cos(x); }},     {u"tan", [](double x) { return std::tan(x); }},
      {u"asin", [](double x) { return std::asin(x); }},   {u"acos", [](double x) { return std::acos(x); }},
      {u"atan", [](double x) { return std::atan(x); }},   {u"exp", [](double x) { return std::exp(x); }},
      {u"log", [](double x) { return std::log(x); }},     {u"log2", [](double x) { return std::log2(x); }},
      {u"log10", [](double x) { return std::log10(x); }}, {u"floor", [](double x) { return std::floor(x); }},
      {u"ceil", [](double x) { return std::ceil(x); }},   {u"round", [](double x) { return std::round(x); }},
  };
  for (auto& u : unary) {
    F1 fn = u.second;
    std::string name = "Math." + Utf16ToUtf8(u.first);
    // Captures copies of fn and name, because the native function outlives this loop and
    // name.c_str() must still be valid when an error is raised.
    in.DefineNative(m, u.first, [fn, name](Runtime& rt, const Value&, const Args& a) {
      return Value::Float(fn(NumberArg(In(rt), a, 0, name.c_str())));
    });
  }
  in.DefineNative(m, u"abs", [](Runtime& rt, const Value&, const Args& a) {
    // Negates as unsigned, since negating the smallest integer as int32_t would overflow. That
    // value has no positive counterpart in 32 bits and comes back unchanged.
    if (a[0].IsInteger()) return Value::Integer(a[0].AsInteger() < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(a[0].AsInteger())) : a[0].AsInteger());
    return Value::Float(std::fabs(NumberArg(In(rt), a, 0, "Math.abs")));
  });
  in.DefineNative(m, u"pow", [](Runtime& rt, const Value&, const Args& a) {
    return Value::Float(std::pow(NumberArg(In(rt), a, 0, "Math.pow"), NumberArg(In(rt), a, 1, "Math.pow")));
  });
  in.DefineNative(m, u"atan2", [](Runtime& rt, const Value&, const Args& a) {
    return Value::Float(std::atan2(NumberArg(In(rt), a, 0, "Math.atan2"), NumberArg(In(rt), a, 1, "Math.atan2")));
  });
  in.DefineNative(m, u"min", [](Runtime& rt, const Value&, const Args& a) {
    // The result is an Integer only if every argument is one. A single array argument is not an
    // Integer itself, so its elements are compared as numbers and the result is a Float.
    bool ints = true;
    for (auto& v : a) ints = ints && v.IsInteger();
    return Extreme(In(rt), a, false, ints, "Math.min");
  });
  in.DefineNative(m, u"max", [](Runtime& rt, const Value&, const Args& a) {
    bool ints = true;
    for (auto& v : a) ints = ints && v.IsInteger();
    return Extreme(In(rt), a, true, ints, "Math.max");
  });
  in.DefineNative(m, u"random", [](Runtime&, const Value&, const Args&) {
    // Seeded once, on the first call, and then shared by all interpreters in the process. Results
    // run from 0 up to but not including 1.
    static std::mt19937 gen(std::random_device{}());
    return Value::Float(std::uniform_real_distribution<double>(0.0, 1.0)(gen));
  });
}

}  // namespace

void InstallNumberBuiltins(Interpreter& in) {
  in.integerClass = MakeClass(in, u"Integer", DefineIntegerMembers);
  in.floatClass = MakeClass(in, u"Float", DefineFloatMembers);
  ScopeObject* i = in.integerClass.get();
  ScopeObject* f = in.floatClass.get();

  // Integer(x) and Float(x) convert like toInteger()/toFloat().
  i->nativeCtor = [](Runtime& rt, const Value&, const Args& a) {
    Interpreter& in = In(rt);
    // Text must parse as an integer, or the second argument is returned as the default.
    if (a[0].IsString()) {
      int32_t v;
      return Interpreter::ParseInteger(a[0].AsString(), v) ? Value::Integer(v) : a[1];
    }
    // Passes on the arguments without the first, so that the default, a[1] here, becomes the a[0]
    // that ToIntegerOf returns. With fewer than two arguments the range is empty and starts at the
    // end.
    return ToIntegerOf(in, a[0], Args(a.begin() + (a.size() > 1 ? 1 : a.size()), a.size() > 1 ? a.size() - 1 : 0));
  };
  f->nativeCtor = [](Runtime&, const Value&, const Args& a) {
    // As in toFloat(), a Boolean is not converted and gives the default, although Integer(true) is
    // 1.
    if (a[0].IsNumber()) return Value::Float(a[0].AsNumber());
    double v;
    if (a[0].IsString() && Interpreter::ParseFloat(a[0].AsString(), v)) return Value::Float(v);
    return a[1];
  };

  // Math
  MakeNamespace(in, u"Math", DefineMathMembers);
}

}  // namespace scrt::script
