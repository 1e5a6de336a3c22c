// The `gfx` object a script painter receives. Its methods chain (each
// answers the object itself):
//   pushLayer(#background-area | #padding-box | #content-box), popLayer(),
//   fillColor(c), noFill(), lineColor(c), noLine(), lineWidth(w),
//   rectangle(x, y, w, h), ellipse(x, y, rx[, ry]), line(x1, y1, x2, y2).
// Colours are colour values or their text. The object draws only while its
// painter runs; a script that keeps it gets an error when it draws later.
#pragma once

#include "scrt/script/Host.h"
#include "view/Graphics.h"

#include <memory>

namespace scrt::view {

class GraphicsObject : public script::NativeObject, public std::enable_shared_from_this<GraphicsObject> {
public:
  explicit GraphicsObject(Graphics& graphics) : graphics(&graphics) {}
  bool GetProperty(script::Runtime& rt, std::u16string_view name, script::Value& out) override;
  // The painter has returned: the drawing surface is gone.
  void End() { graphics = nullptr; }

private:
  Graphics& Target();

  Graphics* graphics;
  Graphics::Pen pen{std::nullopt, dom::Color{0, 0, 0, 255}, 1};  // no fill, a thin black line
};

}  // namespace scrt::view
