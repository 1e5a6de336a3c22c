#include "render/Layers.h"

#include "render/Damage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace scrt::render {
namespace {

constexpr std::uint32_t kRgb = 0x00FFFFFF;
// Beyond the boxes' areas: a glyph may reach a little past its words.
constexpr double kMargin = 2;
// A picture larger than this many times the frame is painted instead.
constexpr double kLargest = 2;

// The pixel a corner falls on, as the painter rounds it: a half upwards, so
// that moving by whole pixels moves every rounded corner alike.
Point Rounded(Point p) { return {std::floor(p.x + 0.5), std::floor(p.y + 0.5)}; }

void FillRgb(Surface& s, int width, int height, std::uint32_t rgb) {
  for (int y = 0; y < height; ++y) std::fill(s.Row(y), s.Row(y) + width, rgb);
}

}  // namespace

void Layers::Clear() {
  kept.clear();
  allowed.clear();
  refused.clear();
}

void Layers::Allow(const Box& box) { allowed.insert(&box); }

void Layers::Refuse(const Box& box) {
  kept.erase(&box);
  refused.insert(&box);
}

bool Layers::Prepare(const Box& box, Point origin, const Surface& frame, const PaintSubtree& paint) {
  if (!MayKeep(box)) return false;
  const Point corner = Rounded(origin);
  const Point fraction{origin.x - corner.x, origin.y - corner.y};
  if (auto it = kept.find(&box); it != kept.end()) {
    const Layer& layer = it->second;
    // Moved by parts of a pixel, what the box holds would round apart.
    if (std::abs(layer.fraction.x - fraction.x) > 1e-6 ||
        std::abs(layer.fraction.y - fraction.y) > 1e-6) {
      Refuse(box);
      return false;
    }
    return true;
  }
  Layer& layer = kept[&box];
  layer.fraction = fraction;
  if (Build(box, origin, frame, paint, layer)) return true;
  Refuse(box);
  return false;
}

bool Layers::Build(const Box& box, Point origin, const Surface& frame, const PaintSubtree& paint, Layer& layer) {
  const Point corner = Rounded(origin);
  const Rect extent = Damage::SubtreeArea(box);
  const LONG left = static_cast<LONG>(std::floor(extent.x - kMargin));
  const LONG top = static_cast<LONG>(std::floor(extent.y - kMargin));
  const double width = std::ceil(extent.Right() + kMargin) - left, height = std::ceil(extent.Bottom() + kMargin) - top;
  if (extent.Empty() || width * height > kLargest * frame.Width() * frame.Height()) return false;
  const int w = static_cast<int>(width), h = static_cast<int>(height);
  if (!layer.pixels.Resize(w, h) || !white.Resize(w, h)) return false;
  // Painted over black and over white: where both agree the subtree covers
  // the pixel, where both show what was there it paints nothing.
  FillRgb(layer.pixels, w, h, 0);
  FillRgb(white, w, h, kRgb);
  const RECT all{0, 0, w, h};
  if (!paint(layer.pixels, -left, -top, all) || !paint(white, -left, -top, all)) return false;
  RECT covered{w, h, 0, 0};
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* b = layer.pixels.Row(y);
    const std::uint32_t* l = white.Row(y);
    for (int x = 0; x < w; ++x) {
      std::uint32_t over = b[x] & kRgb, under = l[x] & kRgb;
      if (over == under) {
        covered.left = std::min<LONG>(covered.left, x), covered.right = std::max<LONG>(covered.right, x + 1);
        covered.top = std::min<LONG>(covered.top, y), covered.bottom = std::max<LONG>(covered.bottom, y + 1);
      } else if (over != 0 || under != kRgb) {
        return false;  // what lies below shows through
      }
    }
  }
  if (covered.right <= covered.left) return false;
  for (LONG y = covered.top; y < covered.bottom; ++y)
    for (LONG x = covered.left; x < covered.right; ++x)
      if ((layer.pixels.Row(y)[x] & kRgb) != (white.Row(y)[x] & kRgb)) return false;  // not one rectangle
  layer.covered = covered;
  layer.at = {left - static_cast<LONG>(corner.x), top - static_cast<LONG>(corner.y)};
  return true;
}

RECT Layers::Covered(const Box& box, Point origin) const {
  auto it = kept.find(&box);
  return it == kept.end() ? RECT{} : CoveredAt(it->second, origin);
}

RECT Layers::CoveredAt(const Layer& layer, Point origin) {
  const Point corner = Rounded(origin);
  const LONG x = static_cast<LONG>(corner.x) + layer.at.x, y = static_cast<LONG>(corner.y) + layer.at.y;
  return {x + layer.covered.left, y + layer.covered.top, x + layer.covered.right, y + layer.covered.bottom};
}

void Layers::Draw(const Box& box, Surface& target, Point origin, RECT clip) const {
  auto it = kept.find(&box);
  if (it == kept.end()) return;
  const Layer& layer = it->second;
  const RECT at = CoveredAt(layer, origin);
  const RECT to = Intersect(at, clip);
  if (IsEmpty(to)) return;
  RECT from{layer.covered.left + (to.left - at.left), layer.covered.top + (to.top - at.top), 0, 0};
  from.right = from.left + (to.right - to.left);
  from.bottom = from.top + (to.bottom - to.top);
  target.CopyFrom(layer.pixels, from, to.left, to.top);
}

}  // namespace scrt::render
