// What a script painter draws on: the element's layer while the window paints
// it. Coordinates are relative to the element's border box, in the window's
// pixels like `box()` and the mouse's event coordinates, so that a script can
// draw where it measured. The script's `gfx` object keeps the colours and the
// line width and hands each shape over with them.
#pragma once

#include "dom/Color.h"

#include <optional>

namespace scrt::view {

class Graphics {
public:
  // The areas a layer can clip to; the background area is the border box
  // with its rounded corners.
  enum class Area { Background, Padding, Content };
  struct Pen {
    std::optional<dom::Color> fill;  // nothing: not filled
    std::optional<dom::Color> line;  // nothing: no outline
    double lineWidth = 1;
  };

  virtual ~Graphics() = default;
  // Layers nest: each keeps what is drawn in it inside its area (and inside
  // the layers around it) until it is popped.
  virtual void PushLayer(Area area) = 0;
  virtual void PopLayer() = 0;
  virtual void Rectangle(double x, double y, double width, double height, const Pen& pen) = 0;
  // An ellipse around (x, y) with the radii rx and ry.
  virtual void Ellipse(double x, double y, double rx, double ry, const Pen& pen) = 0;
  virtual void Line(double x1, double y1, double x2, double y2, const Pen& pen) = 0;
};

}  // namespace scrt::view
