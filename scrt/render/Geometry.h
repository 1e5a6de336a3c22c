// Plane geometry of the layout, in device pixels of the window.
#pragma once

#include <algorithm>
#include <string_view>

namespace scrt::render {

inline constexpr double kPi = 3.14159265358979323846;

struct Point {
  double x = 0, y = 0;
};

struct Rect {
  double x = 0, y = 0, w = 0, h = 0;

  double Right() const { return x + w; }
  double Bottom() const { return y + h; }
  bool Empty() const { return w <= 0 || h <= 0; }
  bool Contains(Point p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
  Rect Moved(double dx, double dy) const { return {x + dx, y + dy, w, h}; }
  // The smallest rectangle holding both; an empty one adds nothing.
  Rect United(const Rect& o) const {
    if (o.Empty()) return *this;
    if (Empty()) return o;
    double l = std::min(x, o.x), t = std::min(y, o.y);
    return {l, t, std::max(Right(), o.Right()) - l, std::max(Bottom(), o.Bottom()) - t};
  }
  bool operator==(const Rect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
  // One side or measure by the name a script asks for it; 0 for any other name.
  int Part(std::string_view part) const {
    if (part == "left") return static_cast<int>(x);
    if (part == "top") return static_cast<int>(y);
    if (part == "right") return static_cast<int>(x + w);
    if (part == "bottom") return static_cast<int>(y + h);
    if (part == "width") return static_cast<int>(w);
    if (part == "height") return static_cast<int>(h);
    return 0;
  }
  bool operator!=(const Rect& o) const { return !(*this == o); }
};

// Widths of the four sides of a box: margins, borders or paddings.
struct Edges {
  double top = 0, right = 0, bottom = 0, left = 0;
  double Horizontal() const { return left + right; }
  double Vertical() const { return top + bottom; }
};

}  // namespace scrt::render
