/*
 * Manages a bitmap that GDI draws into and that the code here also reads and writes directly, row
 * by row. Resize must have succeeded before any pixel work, since it creates the DC and sets the
 * pointer that Row uses. Clip turns layout rectangles into pixel bounds, and most effects blend
 * through Mix, which leaves opaque pixels. BlendFrom, Cover, Grayscale and Blur loop over their
 * area as given, so it must already lie within the surface.
 */
#include "render/Surface.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace scrt::render {
namespace {

// The two weights add up to 256, so the shift divides exactly: 100 under 200 at a = 128 gives 150,
// and a = 256 gives over unchanged. The alpha bytes of both inputs are ignored.
std::uint32_t Mix(std::uint32_t under, std::uint32_t over, unsigned a /* 0..256 */) {
  unsigned inv = 256 - a;
  unsigned r = (((under >> 16) & 0xFF) * inv + ((over >> 16) & 0xFF) * a) >> 8;
  unsigned g = (((under >> 8) & 0xFF) * inv + ((over >> 8) & 0xFF) * a) >> 8;
  unsigned b = ((under & 0xFF) * inv + (over & 0xFF) * a) >> 8;
  return 0xFF000000u | r << 16 | g << 8 | b;
}

double Ramp(double v) { return v <= 0 ? 0 : v >= 1 ? 1 : v; }

}  // namespace

HBITMAP CreatePixelBitmap(int width, int height, void** pixels) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // A negative height puts the top row first in memory, which Row relies on.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, pixels, nullptr, 0);
}

Surface::~Surface() {
  if (dc) {
    // GDI does not delete a bitmap that is selected into a DC, so the original object goes back in
    // first.
    SelectObject(dc, previous);
    DeleteDC(dc);
  }
  if (bitmap) DeleteObject(bitmap);
}

bool Surface::Resize(int w, int h) {
  w = std::max(w, 1), h = std::max(h, 1);
  if (bits && w <= width && h <= height) return true;
  // Neither side ever shrinks: a surface of 100 x 50 asked for 80 x 90 becomes 100 x 90. The old
  // pixels are not carried over.
  w = std::max(w, width), h = std::max(h, height);
  void* pixels = nullptr;
  HBITMAP next = CreatePixelBitmap(w, h, &pixels);
  // On this failure the former bitmap and size stay in use.
  if (!next) return false;
  if (!dc) {
    // The pixels are read and written directly between GDI's own drawing, so
    // this thread's GDI calls must be done when they return: no batching.
    // Flushing before each direct access instead costs a round trip to the
    // display on some systems, hundreds of times a frame.
    GdiSetBatchLimit(1);
    dc = CreateCompatibleDC(nullptr);
    if (!dc) {
      DeleteObject(next);
      return false;
    }
    // Kept only the first time, when it is the DC's own object; later calls would return this
    // surface's older bitmap.
    previous = SelectObject(dc, next);
  } else {
    SelectObject(dc, next);
    DeleteObject(bitmap);
  }
  bitmap = next;
  bits = static_cast<std::uint32_t*>(pixels);
  width = w, height = h;
  return true;
}

RECT Surface::Clip(const Rect& r) const {
  // Rounds outwards, so partly touched pixels are included: 1.2 to 3.5 becomes columns 1 up to,
  // but not including, 4.
  RECT out{static_cast<LONG>(std::floor(r.x)), static_cast<LONG>(std::floor(r.y)), static_cast<LONG>(std::ceil(r.Right())),
           static_cast<LONG>(std::ceil(r.Bottom()))};
  out.left = std::clamp<LONG>(out.left, 0, width);
  out.right = std::clamp<LONG>(out.right, 0, width);
  out.top = std::clamp<LONG>(out.top, 0, height);
  out.bottom = std::clamp<LONG>(out.bottom, 0, height);
  return out;
}

void Surface::CopyFrom(const Surface& other, RECT area) {
  for (LONG y = area.top; y < area.bottom && y < other.height; ++y)
    std::copy(other.Row(y) + area.left, other.Row(y) + std::min<LONG>(area.right, other.width), Row(y) + area.left);
}

void Surface::CopyFrom(const Surface& other, RECT from, LONG x, LONG y) {
  // Both sides cut the rectangle alike: what lies outside either is left out.
  LONG left = std::max({from.left, 0L, -x + from.left}), top = std::max({from.top, 0L, -y + from.top});
  // With from.left 10, a surface 30 wide and x 5, columns from 35 on are cut, so the last one
  // copied lands on column 29.
  LONG right = std::min({from.right, static_cast<LONG>(other.width), from.left + static_cast<LONG>(width) - x});
  LONG bottom = std::min({from.bottom, static_cast<LONG>(other.height), from.top + static_cast<LONG>(height) - y});
  // std::copy must not get an end before its start; too few rows simply end the loop.
  if (right <= left) return;
  for (LONG row = top; row < bottom; ++row)
    std::copy(other.Row(row) + left, other.Row(row) + right, Row(row - from.top + y) + (left - from.left + x));
}

void Surface::BlendFrom(const Surface& layer, RECT area, double alpha) {
  unsigned a = static_cast<unsigned>(std::lround(std::clamp(alpha, 0.0, 1.0) * 256));
  for (LONG y = area.top; y < area.bottom && y < layer.height; ++y) {
    std::uint32_t* to = Row(y);
    const std::uint32_t* from = layer.Row(y);
    // The layer counts as opaque here: its colours are mixed in by a alone.
    for (LONG x = area.left; x < area.right && x < layer.width; ++x) to[x] = Mix(to[x], from[x], a);
  }
}

void Surface::Fill(const Rect& r, dom::Color c) {
  if (c.a == 0) return;
  RECT area = Clip(r);
  std::uint32_t color = static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
  // Stretches 0..255 to the 0..256 that Mix expects: 255 becomes 256, 127 stays 127.
  unsigned a = c.a + (c.a >> 7);
  for (LONG y = area.top; y < area.bottom; ++y) {
    std::uint32_t* row = Row(y);
    for (LONG x = area.left; x < area.right; ++x) row[x] = Mix(row[x], color, a);
  }
}

void Surface::Cover(RECT area, const Surface& mask, int samples, dom::Color c) {
  if (c.a == 0 || samples <= 0) return;
  std::uint32_t color = static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
  const unsigned full = static_cast<unsigned>(samples * samples) * 255;
  for (LONG y = area.top; y < area.bottom; ++y) {
    std::uint32_t* row = Row(y);
    int my = static_cast<int>(y - area.top) * samples;
    for (LONG x = area.left; x < area.right; ++x) {
      int mx = static_cast<int>(x - area.left) * samples;
      unsigned lit = 0;
      // Samples beyond the mask's edge add nothing but still count in full, so they weigh as
      // uncovered.
      for (int sy = 0; sy < samples && my + sy < mask.height; ++sy)
        for (int sx = 0; sx < samples && mx + sx < mask.width; ++sx) lit += mask.Row(my + sy)[mx + sx] & 0xFF;
      if (lit == 0) continue;
      // With 4 samples a side, full is 4080; half of them lit gives 2040, and an opaque colour
      // then yields a = 128. The product is taken in 64 bits because it grows with the square of
      // samples.
      unsigned a = static_cast<unsigned>((static_cast<std::uint64_t>(lit) * c.a * 256 + full * 127) / (full * 255));
      row[x] = Mix(row[x], color, a);
    }
  }
}

void Surface::Shadow(const Rect& r, double blur, dom::Color c, RECT limit, RECT under) {
  if (c.a == 0) return;
  double b = std::max(blur, 1.0);
  // Reaches half the blur beyond r, so coverage passes one half at r's own edge. With r.x 10 and
  // blur 4 the ramp starts at 8, and the centres of pixels 8 to 11 get 0.125, 0.375, 0.625 and
  // 0.875.
  Rect reach{r.x - b / 2, r.y - b / 2, r.w + b, r.h + b};
  const RECT area = Intersect(Clip(reach), limit);
  std::uint32_t color = static_cast<std::uint32_t>(c.r) << 16 | static_cast<std::uint32_t>(c.g) << 8 | c.b;
  // Horizontal coverage is the same in every row, so it is worked out once and multiplied by each
  // row's own.
  std::vector<double> across(static_cast<std::size_t>(std::max<LONG>(0, area.right - area.left)));
  for (LONG x = area.left; x < area.right; ++x) {
    double px = x + 0.5;
    across[x - area.left] = Ramp((px - reach.x) / b) * Ramp((reach.Right() - px) / b);
  }
  for (LONG y = area.top; y < area.bottom; ++y) {
    double py = y + 0.5;
    double down = Ramp((py - reach.y) / b) * Ramp((reach.Bottom() - py) / b);
    std::uint32_t* row = Row(y);
    const bool covered = y >= under.top && y < under.bottom;
    for (LONG x = area.left; x < area.right; ++x) {
      if (covered && x >= under.left && x < under.right) {
        // Jumps to the last covered column; the loop's increment then steps past it.
        x = under.right - 1;
        continue;
      }
      unsigned a = static_cast<unsigned>(c.a * down * across[x - area.left] + 0.5);
      if (a) row[x] = Mix(row[x], color, a + (a >> 7));
    }
  }
}

void Surface::Grayscale(RECT area, double amount) {
  unsigned a = static_cast<unsigned>(std::lround(std::clamp(amount, 0.0, 1.0) * 256));
  for (LONG y = area.top; y < area.bottom; ++y) {
    std::uint32_t* row = Row(y);
    for (LONG x = area.left; x < area.right; ++x) {
      std::uint32_t p = row[x];
      // The weights add up to 256, so white stays 255 and grey pixels keep their value.
      unsigned grey = (((p >> 16) & 0xFF) * 77 + ((p >> 8) & 0xFF) * 150 + (p & 0xFF) * 29) >> 8;
      row[x] = Mix(p, grey << 16 | grey << 8 | grey, a);
    }
  }
}

void Surface::Blur(RECT area, int radius) {
  if (radius <= 0 || IsEmpty(area)) return;
  // Two box passes in each direction come close to a gaussian.
  LONG w = area.right - area.left, h = area.bottom - area.top;
  std::vector<std::uint32_t> line(static_cast<std::size_t>(std::max(w, h)));
  auto pass = [&](auto at, LONG count) {
    for (int round = 0; round < 2; ++round) {
      // Each round averages from a copy, because the pixels behind the window have already been
      // overwritten but are still needed to leave the sum.
      for (LONG i = 0; i < count; ++i) line[i] = *at(i);
      unsigned sum[3] = {0, 0, 0};
      int n = 0;
      // A sign of -1 wraps in unsigned arithmetic, and the sums still come out right.
      auto add = [&](std::uint32_t p, int sign) {
        sum[0] += sign * ((p >> 16) & 0xFF), sum[1] += sign * ((p >> 8) & 0xFF), sum[2] += sign * (p & 0xFF);
        n += sign;
      };
      for (LONG i = 0; i < std::min<LONG>(radius, count); ++i) add(line[i], 1);
      // The window spans i - radius to i + radius, cut at the ends of the line, and n counts what
      // is in it. With radius 2, pixel 0 averages 3 pixels and pixel 5 of 10 averages 5, so edges
      // do not darken. Pixel i is always inside, so n is never 0.
      for (LONG i = 0; i < count; ++i) {
        if (i + radius < count) add(line[i + radius], 1);
        if (i - radius - 1 >= 0) add(line[i - radius - 1], -1);
        *at(i) = 0xFF000000u | (sum[0] / n) << 16 | (sum[1] / n) << 8 | (sum[2] / n);
      }
    }
  };
  for (LONG y = area.top; y < area.bottom; ++y) pass([&](LONG i) { return Row(y) + area.left + i; }, w);
  // Columns work on the result of the rows, which makes the blur two-dimensional.
  for (LONG x = area.left; x < area.right; ++x) pass([&](LONG i) { return Row(area.top + i) + x; }, h);
}

}  // namespace scrt::render
