// Shapes drawn with GDI into the layer of one box while it paints: what a
// script painter's `gfx` draws, and the engine's own vector and theme
// pictures. The DC is in the box's coordinates already (its world transform
// and clip set by the painter). GDI has neither translucent nor smooth
// shapes: each is drawn white on black into a mask finer than the pixels,
// and the colour goes over each pixel as far as the mask covers it.
#pragma once

#include "render/Box.h"
#include "render/Surface.h"
#include "render/VectorPath.h"
#include "view/Graphics.h"

#include <windows.h>

#include <functional>

namespace scrt::render {

class GdiGraphics : public view::Graphics {
public:
  // mask may be resized; it holds nothing between two shapes.
  GdiGraphics(Surface& target, Surface& mask, const Box& box);
  ~GdiGraphics() override;
  GdiGraphics(const GdiGraphics&) = delete;
  GdiGraphics& operator=(const GdiGraphics&) = delete;

  void PushLayer(Area area) override;
  void PopLayer() override;
  void Rectangle(double x, double y, double width, double height, const Pen& pen) override;
  void Ellipse(double x, double y, double rx, double ry, const Pen& pen) override;
  void Line(double x1, double y1, double x2, double y2, const Pen& pen) override;
  // A vector picture, already fitted into the box's coordinates.
  void Path(const VectorPath& path, const Pen& pen);

private:
  // A shape in coordinates kFine times the box's, so that GDI keeps parts
  // of pixels; the pen (for its line) or the brush is chosen already.
  using Shape = std::function<void(HDC dc, bool line)>;
  // The fill, then the line. bounds: what the shape covers, box coordinates.
  void Draw(const Rect& bounds, const Pen& pen, const Shape& shape);
  void DrawPart(const Rect& bounds, dom::Color color, bool line, double width, const Shape& shape);

  Surface& target;
  Surface& mask;
  const Box& box;
  int layers = 0;
};

}  // namespace scrt::render
