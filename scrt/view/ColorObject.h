// Colours as scripts hold them: `color("#09884C")` (any colour a style value
// can spell, tint() included), `color(r, g, b[, alpha])` and `color(c)` give a
// colour value with `r`, `g`, `b` and `a` (0 to 255), `opacity(alpha)` (the
// same colour with that opacity, 0.0 to 1.0) and `toString()`.
#pragma once

#include "dom/Color.h"
#include "scrt/script/Host.h"

#include <optional>

namespace scrt::view {

class ColorObject : public script::NativeObject {
public:
  explicit ColorObject(dom::Color color) : color(color) {}
  bool GetProperty(script::Runtime& rt, std::u16string_view name, script::Value& out) override;

  const dom::Color color;
};

script::Value NewColor(script::Runtime& rt, dom::Color color);
// The colour a value stands for: a colour value or the text of one; nothing
// for undefined, null and text that is no colour.
std::optional<dom::Color> ColorOf(script::Runtime& rt, const script::Value& value);
// The global function `color`.
script::Value MakeColorFunction(script::Runtime& rt);

}  // namespace scrt::view
