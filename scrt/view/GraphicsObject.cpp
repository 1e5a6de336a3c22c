/*
 * Turns a script's calls on the graphics object into calls on the drawing surface. Reading a
 * property builds a script function bound to the object; calling it either changes the pen kept
 * there or fetches the surface through Target() and draws with that pen. Colours and line width
 * therefore last from one shape to the next until a script changes them. Arguments are converted
 * first, so a bad one raises a ScriptError before the surface is asked to draw.
 */
#include "view/GraphicsObject.h"

#include <algorithm>
#include <functional>
#include <map>

#include "view/ColorObject.h"
#include "view/ScriptText.h"

namespace scrt::view {

using script::Args;
using script::Runtime;
using script::ScriptError;
using script::Value;

namespace {

// Far beyond any window, and safe for GDI's coordinates in parts of a pixel.
constexpr double kReach = 100000;

// Accepts lengths beside plain numbers and keeps the result between -kReach and kReach, so 250000
// becomes 100000.
double Number(const Value& v) {
  if (!v.IsNumber() && !v.IsLength()) throw ScriptError("A coordinate must be a number");
  double n = v.AsNumber();
  return n > -kReach ? std::min(n, kReach) : -kReach;  // NaN counts as far away
}

// When ColorOf finds no colour, undefined and null pass as an empty optional, which turns the fill
// or the outline off as noFill() and noLine() do. Other values raise an error.
std::optional<dom::Color> ColorArg(Runtime& rt, const Value& v) {
  std::optional<dom::Color> c = ColorOf(rt, v);
  if (!c && !v.IsUndefinedOrNull()) throw ScriptError("'" + Utf8(rt, v) + "' is not a colour");
  return c;
}

Graphics::Area AreaOf(Runtime& rt, const Value& v) {
  static const std::map<std::string, Graphics::Area> areas = {{"background-area", Graphics::Area::Background},
                                                              {"border-box", Graphics::Area::Background},
                                                              {"padding-box", Graphics::Area::Padding},
                                                              {"content-box", Graphics::Area::Content},
                                                              {"inner-box", Graphics::Area::Content}};
  auto it = areas.find(SymbolText(rt, v));
  if (it == areas.end()) throw ScriptError("Unknown layer area '" + SymbolText(rt, v) + "'");
  return it->second;
}

}  // namespace

Graphics& GraphicsObject::Target() {
  if (!graphics) throw ScriptError("The graphics object draws only while its painter runs");
  return *graphics;
}

bool GraphicsObject::GetProperty(Runtime& rt, std::u16string_view name, Value& out) {
  // The functions keep the object, so one that a script holds on to stays safe.
  using Body = std::function<void(GraphicsObject&, Runtime&, const Args&)>;
  // The body runs before the receiver is returned, so an error in it also ends a chain of calls.
  auto method = [&](Body body) {
    std::shared_ptr<GraphicsObject> object = shared_from_this();
    out = rt.NewFunction(name, [object, body](Runtime& r, const Value& self, const Args& a) {
      body(*object, r, a);
      return self;
    });
    return true;
  };
  if (name == u"pushLayer")
    return method([](GraphicsObject& g, Runtime& r, const Args& a) { g.Target().PushLayer(AreaOf(r, a[0])); });
  if (name == u"popLayer") return method([](GraphicsObject& g, Runtime&, const Args&) { g.Target().PopLayer(); });
  if (name == u"fillColor")
    return method([](GraphicsObject& g, Runtime& r, const Args& a) { g.pen.fill = ColorArg(r, a[0]); });
  if (name == u"noFill") return method([](GraphicsObject& g, Runtime&, const Args&) { g.pen.fill.reset(); });
  if (name == u"lineColor")
    return method([](GraphicsObject& g, Runtime& r, const Args& a) { g.pen.line = ColorArg(r, a[0]); });
  if (name == u"noLine") return method([](GraphicsObject& g, Runtime&, const Args&) { g.pen.line.reset(); });
  // The clamp at 0 works on what Number has already bounded: -5 and NaN both give a width of 0.
  if (name == u"lineWidth")
    return method([](GraphicsObject& g, Runtime&, const Args& a) { g.pen.lineWidth = std::max(0.0, Number(a[0])); });
  if (name == u"rectangle")
    return method([](GraphicsObject& g, Runtime&, const Args& a) {
      g.Target().Rectangle(Number(a[0]), Number(a[1]), Number(a[2]), Number(a[3]), g.pen);
    });
  if (name == u"ellipse")
    return method([](GraphicsObject& g, Runtime&, const Args& a) {
      // Without a fourth argument rx serves as both radii, so ellipse(50, 50, 20) draws a circle
      // of radius 20.
      double rx = Number(a[2]);
      g.Target().Ellipse(Number(a[0]), Number(a[1]), rx, a.size() > 3 ? Number(a[3]) : rx, g.pen);
    });
  if (name == u"line")
    return method([](GraphicsObject& g, Runtime&, const Args& a) {
      g.Target().Line(Number(a[0]), Number(a[1]), Number(a[2]), Number(a[3]), g.pen);
    });
  return false;
}

}  // namespace scrt::view
