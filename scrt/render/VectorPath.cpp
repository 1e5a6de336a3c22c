#include "render/VectorPath.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace scrt::render {
namespace {

// Line segments per curve: smooth enough at the sizes controls draw them.
constexpr int kCurveSteps = 16;
// The longest number read as it is written: far more than path data writes.
constexpr std::size_t kShortNumber = 64;
// The significant digits that decide a double, rounding included; the digits
// after them only count as being zero or not.
constexpr std::size_t kDecidingDigits = 768;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value of a number longer than kShortNumber, as strtod reads it from a
// shorter text of the same value: the digits without their leading zeros,
// the point moved into the exponent, and the digits past the deciding ones
// stood for by one digit 1 when any of them is not zero. Kept out of line,
// so that its buffer is no part of the reader's stack for the short numbers.
__attribute__((noinline)) double LongNumber(std::string_view number) {
  char text[kDecidingDigits + 32];
  std::size_t length = 0, i = 0;
  if (number[i] == '+' || number[i] == '-') text[length++] = number[i++];
  text[length++] = '.';
  const std::size_t first = length;
  long long exponent = 0;  // of the digits read as a fraction after the point
  bool leading = true, pointSeen = false, dropped = false;
  for (; i < number.size() && number[i] != 'e' && number[i] != 'E'; ++i) {
    const char c = number[i];
    if (c == '.') {
      pointSeen = true;
    } else if (leading && c == '0') {
      if (pointSeen) --exponent;
    } else {
      leading = false;
      if (!pointSeen) ++exponent;
      if (length - first < kDecidingDigits) {
        text[length++] = c;
      } else {
        dropped = dropped || c != '0';
      }
    }
  }
  if (dropped) text[length++] = '1';
  if (length == first) text[length++] = '0';  // only zeros
  // Beyond this every exponent gives zero or infinity alike, and the sum stays in range.
  constexpr long long kFar = 100000000;
  if (i < number.size()) {
    long long written = 0;
    const bool negative = number[++i] == '-';
    if (number[i] == '+' || number[i] == '-') ++i;
    for (; i < number.size(); ++i) written = std::min(written * 10 + (number[i] - '0'), kFar);
    exponent += negative ? -written : written;
  }
  exponent = std::clamp(exponent, -kFar, kFar);
  text[length++] = 'e';
  *std::to_chars(text + length, text + sizeof text - 1, exponent).ptr = 0;
  return std::strtod(text, nullptr);
}

class PathReader {
public:
  explicit PathReader(std::string_view data) : text(data) {}

  std::optional<VectorPath> Read() {
    char command = 0;
    while (Skip(), at < text.size()) {
      char c = text[at];
      if (std::isalpha(static_cast<unsigned char>(c))) {
        // Path data begins with a move.
        if (command == 0 && c != 'M' && c != 'm') return std::nullopt;
        command = c;
        ++at;
      } else if (command == 0) {
        return std::nullopt;  // numbers before the first command
      } else if (command == 'Z' || command == 'z') {
        return std::nullopt;  // Z takes no numbers
      }
      if (!Command(command)) return std::nullopt;
      // Pairs after a move are lines.
      if (command == 'M') command = 'L';
      if (command == 'm') command = 'l';
    }
    EndFigure();
    if (path.figures.empty()) return std::nullopt;
    return std::move(path);
  }

private:
  void Skip() {
    while (at < text.size() && (std::isspace(static_cast<unsigned char>(text[at])) || text[at] == ',')) ++at;
  }

  // A number as the path grammar writes it: a sign, digits with at most one
  // point, and an exponent with digits ("1e" is the number 1 before a letter).
  // One copy for all commands: inlined into each, it would cost the library
  // kilobytes for no speed that strtod leaves to gain.
  __attribute__((noinline)) bool Number(double& out) {
    Skip();
    std::size_t end = at;
    const auto digits = [&] {
      const std::size_t from = end;
      while (end < text.size() && IsDigit(text[end])) ++end;
      return end - from;
    };
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
    std::size_t mantissa = digits();
    if (end < text.size() && text[end] == '.') {
      ++end;
      mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
      const std::size_t mark = end++;
      if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
      if (digits() == 0) end = mark;
    }
    const std::string_view number = text.substr(at, end - at);
    if (number.size() <= kShortNumber) {
      // strtod wants a terminated string: a copy on the stack, since a heap
      // copy per number would cost more than the parse.
      char copy[kShortNumber + 1];
      std::memcpy(copy, number.data(), number.size());
      copy[number.size()] = 0;
      out = std::strtod(copy, nullptr);
    } else {
      out = LongNumber(number);
    }
    if (!std::isfinite(out)) return false;
    at = end;
    return true;
  }

  bool Numbers(double* out, int n) {
    for (int i = 0; i < n; ++i)
      if (!Number(out[i])) return false;
    return true;
  }

  // The figure being read grows in one buffer that the next figure reuses;
  // the path keeps a copy of just the right size.
  void StartFigure(Point at) {
    EndFigure();
    figure.push_back(at);
  }

  // A figure of one point (a lone move, or what follows a final Z) draws nothing.
  void EndFigure() {
    if (figure.size() >= 2) path.figures.push_back({{figure.begin(), figure.end()}, closed});
    figure.clear();
    closed = false;
  }

  void LineTo(Point p) {
    figure.push_back(p);
    current = p;
  }

  void Curve(Point c1, Point c2, Point end, bool cubic) {
    Point from = current;
    for (int i = 1; i <= kCurveSteps; ++i) {
      double t = static_cast<double>(i) / kCurveSteps, u = 1 - t;
      Point p;
      if (cubic) {
        p.x = u * u * u * from.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * end.x;
        p.y = u * u * u * from.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * end.y;
      } else {
        p.x = u * u * from.x + 2 * u * t * c1.x + t * t * end.x;
        p.y = u * u * from.y + 2 * u * t * c1.y + t * t * end.y;
      }
      LineTo(p);
    }
    current = end;
  }

  bool Command(char command) {
    bool relative = std::islower(static_cast<unsigned char>(command)) != 0;
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(command)));
    Point base = relative ? current : Point{0, 0};
    auto point = [&](double x, double y) { return Point{base.x + x, base.y + y}; };
    double v[6];
    char previous = last;
    last = upper;
    switch (upper) {
      case 'M':
        if (!Numbers(v, 2)) return false;
        current = point(v[0], v[1]);
        start = current;
        StartFigure(current);
        control = current;
        return true;
      case 'L':
        if (!Numbers(v, 2)) return false;
        LineTo(point(v[0], v[1]));
        break;
      case 'H':
        if (!Number(v[0])) return false;
        LineTo({base.x + v[0], current.y});
        break;
      case 'V':
        if (!Number(v[0])) return false;
        LineTo({current.x, base.y + v[0]});
        break;
      case 'Z':
        closed = true;
        current = start;
        // A command after Z starts a new figure at the same point.
        StartFigure(current);
        break;
      case 'C':
        if (!Numbers(v, 6)) return false;
        control = point(v[2], v[3]);
        Curve(point(v[0], v[1]), control, point(v[4], v[5]), true);
        return true;
      case 'S': {
        if (!Numbers(v, 4)) return false;
        Point c1 = previous == 'C' || previous == 'S' ? Reflected() : current;
        control = point(v[0], v[1]);
        Curve(c1, control, point(v[2], v[3]), true);
        return true;
      }
      case 'Q':
        if (!Numbers(v, 4)) return false;
        control = point(v[0], v[1]);
        Curve(control, control, point(v[2], v[3]), false);
        return true;
      case 'T':
        if (!Numbers(v, 2)) return false;
        control = previous == 'Q' || previous == 'T' ? Reflected() : current;
        Curve(control, control, point(v[0], v[1]), false);
        return true;
      default: return false;  // arcs and unknown letters
    }
    control = current;
    return true;
  }

  Point Reflected() const { return {2 * current.x - control.x, 2 * current.y - control.y}; }

  std::string_view text;
  std::size_t at = 0;
  VectorPath path;
  std::vector<Point> figure;
  bool closed = false;
  Point current, start, control;
  char last = 0;
};

}  // namespace

Rect VectorPath::Bounds() const {
  bool any = false;
  double l = 0, t = 0, r = 0, b = 0;
  for (const Figure& f : figures)
    for (const Point& p : f.points) {
      if (!any) l = r = p.x, t = b = p.y, any = true;
      l = std::min(l, p.x), t = std::min(t, p.y), r = std::max(r, p.x), b = std::max(b, p.y);
    }
  return {l, t, r - l, b - t};
}

VectorPath VectorPath::FittedTo(const Rect& target) const {
  Rect from = Bounds();
  VectorPath out = *this;
  auto map = [](double v, double origin, double extent, double to, double toExtent) {
    return extent > 0 ? to + (v - origin) * toExtent / extent : to + toExtent / 2;
  };
  for (Figure& f : out.figures)
    for (Point& p : f.points)
      p = {map(p.x, from.x, from.w, target.x, target.w), map(p.y, from.y, from.h, target.y, target.h)};
  return out;
}

std::optional<VectorPath> ParsePathData(std::string_view data) { return PathReader(data).Read(); }

std::optional<VectorPath> ParsePathUrl(std::string_view url) {
  constexpr std::string_view kScheme = "path:";
  if (url.size() < kScheme.size()) return std::nullopt;
  for (std::size_t i = 0; i < kScheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != kScheme[i]) return std::nullopt;
  return ParsePathData(url.substr(kScheme.size()));
}

}  // namespace scrt::render
