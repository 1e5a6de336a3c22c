// Date: points in time, in milliseconds since 1970-01-01 UTC.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "scrt/script/Builtins.h"

namespace scrt::script {

namespace {

// The host half of a Date value: scripts cannot change its time.
class DateValue : public NativeObject {
 public:
  explicit DateValue(double ms) : ms(ms) {}
  const double ms;
};

// Counted in whole milliseconds; a double holds such counts exactly for present-day times.
double Now() {
  using namespace std::chrono;
  return static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// Gets the time out of self for the methods below. The dynamic_cast matters because other native
// objects may have a different host type; those throw just like plain values.
double TimeOf(Interpreter& in, const Value& self) {
  auto* d = self.IsNative() ? dynamic_cast<DateValue*>(AsNative(self)->host.get()) : nullptr;
  if (!d) in.Throw("A Date method needs a Date, not " + in.Describe(self));
  return d->ms;
}

// "2026-12-18T23:05:09.042Z"
std::u16string IsoText(double ms) {
  if (!std::isfinite(ms)) return u"Invalid Date";
  // Rounding down, not towards zero, keeps the milliseconds from going negative before 1970: ms =
  // -1 gives second -1 and 999 ms, hence 1969-12-31T23:59:59.999Z.
  double seconds = std::floor(ms / 1000.0);
  auto t = static_cast<std::time_t>(seconds);
  std::tm tm{};
#ifdef _WIN32
  if (gmtime_s(&tm, &t) != 0) return u"Invalid Date";
#else
  if (!gmtime_r(&t, &tm)) return u"Invalid Date";
#endif
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms - seconds * 1000.0));
  return Utf8ToUtf16(buf);
}

// Date's methods, made when a script first reaches them.
void DefineDateMembers(Interpreter& in, ScopeObject* cls) {
  in.DefineNative(cls, u"now", [](Runtime&, const Value&, const Args&) { return Value::Float(Now()); });
  // One lambda each for the number and the text, so valueOf matches getTime and toString matches
  // toISOString.
  auto time = [](Runtime& rt, const Value& self, const Args&) { return Value::Float(TimeOf(In(rt), self)); };
  in.DefineNative(cls, u"valueOf", time);
  in.DefineNative(cls, u"getTime", time);
  auto text = [](Runtime& rt, const Value& self, const Args&) { return Value::String(IsoText(TimeOf(In(rt), self))); };
  in.DefineNative(cls, u"toString", text);
  in.DefineNative(cls, u"toISOString", text);
}

}  // namespace

void InstallDateBuiltins(Interpreter& in) {
  Ref<ScopeObject> date = MakeClass(in, u"Date", DefineDateMembers);
  ScopeObject* cls = date.get();
  // new Date() is now; new Date(ms) the time given in milliseconds.
  cls->nativeCtor = [cls](Runtime& rt, const Value&, const Args& a) {
    Interpreter& in = In(rt);
    double ms = Now();
    // The presence of an argument decides, not its value, so new Date(undefined) throws instead of
    // meaning now.
    if (a.size() > 0) {
      if (!a[0].IsNumber()) in.Throw("new Date needs a number of milliseconds, not " + in.Describe(a[0]));
      ms = a[0].AsNumber();
    }
    return rt.NewNative(std::make_shared<DateValue>(ms), Value::FromHeap(Type::Class, cls));
  };
}

}  // namespace scrt::script
