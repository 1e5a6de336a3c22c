/*
 * Blends an element's property values over time while its transition property asks for it.
 * Transitions::Apply reads the courses from the freshly computed style, compares each target with
 * the value in the shown style, and overwrites the fresh value with a mix of the two. The running
 * map carries the start time and end values from one call to the next, so progress depends on the
 * clock and not on how often styles are computed. While something runs, an animation invalidates
 * the styles on every frame.
 */
#include "dom/Transitions.h"

#include "dom/Color.h"
#include "dom/Declarations.h"
#include "dom/Element.h"
#include "dom/Environment.h"
#include "dom/Strings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace scrt::dom {
namespace {

// How one property moves: its duration and its timing curve.
struct Course {
  std::int64_t duration = 0;
  double x1 = 0, y1 = 0, x2 = 1, y2 = 1;  // linear
};

// Turns "0.2s" into 200 and "150ms" into 150. Text without a leading number, or with another or no
// unit, gives nothing, so ParseTransition goes on to try the token as a curve or a property name.
std::optional<std::int64_t> Milliseconds(const std::string& token) {
  const char* begin = token.c_str();
  char* end = nullptr;
  double x = std::strtod(begin, &end);
  if (end == begin) return std::nullopt;
  std::string unit = ToLower(end);
  if (unit == "ms") return static_cast<std::int64_t>(std::lround(x));
  if (unit == "s") return static_cast<std::int64_t>(std::lround(x * 1000));
  return std::nullopt;
}

// The curve of a timing keyword or cubic-bezier(); false for anything else.
bool ReadTiming(const std::string& token, Course& course) {
  static const struct {
    const char* name;
    double x1, y1, x2, y2;
  } curves[] = {{"linear", 0, 0, 1, 1},        {"ease", 0.25, 0.1, 0.25, 1}, {"ease-in", 0.42, 0, 1, 1},
                {"ease-out", 0, 0, 0.58, 1}, {"ease-in-out", 0.42, 0, 0.58, 1}};
  std::string t = ToLower(token);
  for (const auto& c : curves)
    if (t == c.name) {
      course.x1 = c.x1, course.y1 = c.y1, course.x2 = c.x2, course.y2 = c.y2;
      return true;
    }
  double v[4];
  if (std::sscanf(t.c_str(), "cubic-bezier(%lf ,%lf ,%lf ,%lf )", &v[0], &v[1], &v[2], &v[3]) == 4) {
    course.x1 = v[0], course.y1 = v[1], course.x2 = v[2], course.y2 = v[3];
    return true;
  }
  return false;
}

// "property [timing] duration", comma-separated, as longhands.
std::map<std::string, Course> ParseTransition(const std::string& value) {
  std::map<std::string, Course> out;
  for (const std::string& item : SplitTopLevel(value, ',')) {
    Course course;
    std::string property;
    bool timed = false;
    for (const std::string& token : SplitValue(item)) {
      if (std::optional<std::int64_t> ms = Milliseconds(token)) {
        if (!timed) course.duration = *ms;  // a second time is the delay, not kept
        timed = true;
      } else if (!ReadTiming(token, course)) {
        property = ToLower(token);
      }
    }
    // An item such as "none" has no time, so its duration stays 0 and it yields no course. Apply
    // can therefore divide by the duration.
    if (property.empty() || course.duration <= 0) continue;
    std::vector<std::string> longhands = Longhands(property);
    if (longhands.empty()) longhands.push_back(property);
    // A later item replaces an earlier one for the same longhand.
    for (const std::string& name : longhands) out[name] = course;
  }
  return out;
}

// The curve's height where it has run x of its time.
double Ease(double x, double x1, double y1, double x2, double y2) {
  if (x <= 0 || x >= 1) return std::clamp(x, 0.0, 1.0);
  auto bezier = [](double t, double a, double b) {
    double u = 1 - t;
    return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
  };
  // The curve gives both time and height as functions of t, so t is first found by bisection: the
  // half whose time still lies below x is dropped, 40 times over. This needs time to rise with t,
  // which holds for x1 and x2 within 0 to 1.
  double lo = 0, hi = 1, t = x;
  for (int i = 0; i < 40; ++i) {
    t = (lo + hi) / 2;
    if (bezier(t, x1, x2) < x) lo = t;
    else hi = t;
  }
  return bezier(t, y1, y2);
}

struct Number {
  double value;
  std::string unit;
};

// Accepts one number with a unit of letters or "%". "10px 5px" gives nothing because of the space
// in what follows the number, so Mix doesn't blend lists.
std::optional<Number> ParseNumber(const std::string& text) {
  const char* begin = text.c_str();
  char* end = nullptr;
  double x = std::strtod(begin, &end);
  if (end == begin) return std::nullopt;
  std::string unit = ToLower(end);
  for (char c : unit)
    if (!std::isalpha(static_cast<unsigned char>(c)) && c != '%') return std::nullopt;
  return Number{x, unit};
}

std::string NumberText(double x, const std::string& unit) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", x);
  std::string out = text;
  // Trailing zeros go first and then a bare point: "12.500" becomes "12.5" and "3.000" becomes
  // "3".
  out.erase(out.find_last_not_of('0') + 1);
  if (out.back() == '.') out.pop_back();
  return out + unit;
}

// The value p of the way from one value to another; a width that is not
// there counts as none at all.
std::string Mix(const std::string& property, const std::string& from, const std::string& to, double p) {
  std::optional<Color> a = ParseColor(from), b = ParseColor(to);
  if (a && b) {
    auto channel = [p](std::uint8_t x, std::uint8_t y) {
      // A curve with y values outside 0 to 1 can push p past either end, so the channel is clamped
      // before it is narrowed to a byte.
      return static_cast<std::uint8_t>(std::lround(std::clamp(x + (y - x) * p, 0.0, 255.0)));
    };
    return Color{channel(a->r, b->r), channel(a->g, b->g), channel(a->b, b->b), channel(a->a, b->a)}.ToString();
  }
  bool width = property.size() >= 5 && property.compare(property.size() - 5, 5, "width") == 0;
  std::optional<Number> x = ParseNumber(from), y = ParseNumber(to);
  // From nothing to "4px" starts at 0px, so halfway gives "2px".
  if (width && !x && from.empty() && y) x = Number{0, y->unit};
  if (width && !y && to.empty() && x) y = Number{0, x->unit};
  if (x && y && (x->unit == y->unit || x->value == 0 || y->value == 0)) {
    // A zero takes the other side's unit: from "0" to "50%" at p = 0.5 gives "25%".
    std::string unit = x->value == 0 ? y->unit : x->unit;
    double v = x->value + (y->value - x->value) * p;
    if (p >= 1) return to;
    return NumberText(v, unit);
  }
  // Values that can't be blended switch to the target at once, but one that is going away holds
  // until the end.
  return to.empty() && p < 1 ? from : to;
}

}  // namespace

// Must run on each newly computed style before it is used, since fresh arrives with the target
// values and leaves with the blended ones. A property whose course is gone from the fresh style
// stops at once and shows its target.
void Transitions::Apply(Element& element, Environment& env, const ComputedStyle& shown, ComputedStyle& fresh) {
  std::map<std::string, Course> courses = ParseTransition(fresh.Get("transition"));
  std::int64_t now = env.Timers().GetClock().NowMs();
  bool started = false;
  for (auto it = running.begin(); it != running.end();)
    it = courses.count(it->first) ? std::next(it) : running.erase(it);
  for (const auto& [property, course] : courses) {
    std::string target = fresh.Has(property) ? fresh.Get(property) : std::string();
    auto it = running.find(property);
    // A restyle with the same target keeps the original start time. A new target midway starts
    // over from the value in shown, so there is no jump.
    if (it == running.end() || it->second.to != target) {
      std::string current = shown.Has(property) ? shown.Get(property) : std::string();
      if (current == target) {
        if (it != running.end()) running.erase(it);
        continue;
      }
      Running r{current, target, now, course.duration, course.x1, course.y1, course.x2, course.y2};
      it = running.insert_or_assign(property, r).first;
      started = true;
    }
    const Running& r = it->second;
    // Started at 1000 with a duration of 200, a call at 1050 gives 0.25. From 1 on, the entry is
    // dropped and fresh keeps its target untouched.
    double x = static_cast<double>(now - r.start) / r.duration;
    if (x >= 1) {
      running.erase(it);
      continue;
    }
    std::string value = Mix(property, r.from, r.to, Ease(x, r.x1, r.y1, r.x2, r.y2));
    if (value.empty())
      fresh.Remove(property);
    else
      fresh.Set(property, value);
  }
  if (!started) return;
  // Each frame restyles; the last one, at the end, lets the values settle.
  std::int64_t longest = 0;
  // The longest time left among all running entries, older ones included, so the animation
  // outlasts each of them.
  for (const auto& [property, r] : running) longest = std::max(longest, r.start + r.duration - now);
  auto restyle = [&env] { env.InvalidateStyles(); };
  // The element must already be owned by a shared_ptr for shared_from_this, and env is captured by
  // reference, so it has to outlive the animation.
  env.Animator().Start(std::static_pointer_cast<Element>(element.shared_from_this()), longest,
                       [restyle](double) {
                         restyle();
                         return true;
                       },
                       restyle);
}

}  // namespace scrt::dom
