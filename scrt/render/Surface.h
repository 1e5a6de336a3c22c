// A 32-bit top-down DIB section with its memory DC: the back buffer that
// every frame is painted into before it goes to the window in one copy, and
// the layers of translucent boxes. Pixels are premultiplied BGRA, so GDI and
// AlphaBlend read them as they are; the effects GDI lacks (translucency,
// shadows, backdrop blur and grey) work on them directly. A surface is
// drawn on the thread that made it.
#pragma once

#include "dom/Color.h"
#include "render/Geometry.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>

namespace scrt::render {

// The pixels two rectangles share; an empty one where they share none.
inline RECT Intersect(RECT a, RECT b) {
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

inline bool IsEmpty(RECT r) { return r.right <= r.left || r.bottom <= r.top; }

class Surface {
public:
  Surface() = default;
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  // Makes the surface at least this large; false when GDI refuses.
  bool Resize(int width, int height);
  HDC Dc() const { return dc; }
  int Width() const { return width; }
  int Height() const { return height; }
  std::uint32_t* Row(int y) const { return bits + static_cast<std::size_t>(y) * width; }

  // r clipped to the surface, in whole pixels.
  RECT Clip(const Rect& r) const;
  // Pixel work within area (device pixels).
  void CopyFrom(const Surface& other, RECT area);
  // The pixels of other within from, to this surface with from's top left
  // corner at x, y.
  void CopyFrom(const Surface& other, RECT from, LONG x, LONG y);
  // this = this * (1 - alpha) + layer * alpha.
  void BlendFrom(const Surface& layer, RECT area, double alpha);
  // A colour with its alpha over what is there.
  void Fill(const Rect& r, dom::Color color);
  // A colour over area as far as a mask covers each pixel: the mask holds
  // samples x samples grey levels per pixel of area, from its top left.
  void Cover(RECT area, const Surface& mask, int samples, dom::Color color);
  // A blurred rectangle: coverage ramps over blur pixels at each edge. The
  // pixels under are left as they are: what is drawn next covers them.
  void Shadow(const Rect& r, double blur, dom::Color color, RECT limit, RECT under = {});
  void Grayscale(RECT area, double amount);
  void Blur(RECT area, int radius);

private:
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ previous = nullptr;
  std::uint32_t* bits = nullptr;
  int width = 0, height = 0;
};

// A 32-bit top-down DIB section of width x height pixels; null when GDI refuses.
HBITMAP CreatePixelBitmap(int width, int height, void** pixels);

}  // namespace scrt::render
