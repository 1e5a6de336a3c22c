/*
 * Gives scripts an immutable colour value and the conversions to and from it. The color function
 * builds a colour from channels, from text or from another colour, and ColorOf does the same
 * reading for host code without throwing. Channel values are rounded and clamped into one byte,
 * while opacity is taken as a fraction and stored on the same 0 to 255 scale.
 */
#include "view/ColorObject.h"

#include "view/ScriptText.h"

#include <algorithm>
#include <cmath>

namespace scrt::view {

using script::Args;
using script::Runtime;
using script::ScriptError;
using script::Value;

namespace {

// Within 0 and top; NaN counts as 0.
double Within(double v, double top) { return v > 0 ? std::min(v, top) : 0; }

// Out-of-range numbers are clamped before rounding: 300 gives 255, -5 gives 0 and 127.6 gives 128.
std::uint8_t Channel(const Value& v) {
  if (!v.IsNumber()) throw ScriptError("A colour channel must be a number");
  return static_cast<std::uint8_t>(std::lround(Within(v.AsNumber(), 255)));
}

std::uint8_t Alpha(const Value& v) {
  if (!v.IsNumber()) throw ScriptError("An opacity must be a number");
  // Scaling comes after clamping, and lround rounds halves away from zero: 0.5 becomes 127.5 and
  // is stored as 128.
  return static_cast<std::uint8_t>(std::lround(Within(v.AsNumber(), 1) * 255));
}

}  // namespace

bool ColorObject::GetProperty(Runtime& rt, std::u16string_view name, Value& out) {
  if (name == u"r") out = Value::Integer(color.r);
  else if (name == u"g") out = Value::Integer(color.g);
  else if (name == u"b") out = Value::Integer(color.b);
  else if (name == u"a") out = Value::Integer(color.a);
  else if (name == u"opacity") {
    // The function captures a copy of the colour, not this object, because a script may keep the
    // function longer than the colour it came from.
    dom::Color c = color;
    out = rt.NewFunction(name, [c](Runtime& r, const Value&, const Args& a) {
      dom::Color next = c;
      next.a = Alpha(a[0]);
      return NewColor(r, next);
    });
  } else if (name == u"toString") {
    std::string text = color.ToString();
    out = rt.NewFunction(name, [text](Runtime&, const Value&, const Args&) { return Value::String(text); });
  } else return false;
  return true;
}

Value NewColor(Runtime& rt, dom::Color color) { return rt.NewNative(std::make_shared<ColorObject>(color)); }

std::optional<dom::Color> ColorOf(Runtime& rt, const Value& value) {
  if (value.IsUndefinedOrNull()) return std::nullopt;
  if (auto object = std::dynamic_pointer_cast<ColorObject>(rt.NativeOf(value))) return object->color;
  if (!value.IsString()) return std::nullopt;
  return dom::ParseColor(Utf8(rt, value));
}

Value MakeColorFunction(Runtime& rt) {
  return rt.NewFunction(u"color", [](Runtime& r, const Value&, const Args& a) {
    // Three or more arguments are read as channels, so color(255, 0, 0, 0.5) has alpha 128. With
    // fewer, only the first argument counts.
    if (a.size() >= 3) {
      dom::Color c{Channel(a[0]), Channel(a[1]), Channel(a[2]), 255};
      if (a.size() > 3) c.a = Alpha(a[3]);
      return NewColor(r, c);
    }
    std::optional<dom::Color> c = ColorOf(r, a[0]);
    if (!c) throw ScriptError("'" + Utf8(r, a[0]) + "' is not a colour");
    return NewColor(r, *c);
  });
}

}  // namespace scrt::view
