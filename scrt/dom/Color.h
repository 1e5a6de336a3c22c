// Colours as style values spell them: #rgb, #rrggbb (with alpha forms),
// rgb()/rgba() and the colour names the style sheets use.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace scrt::dom {

struct Color {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  // "#rrggbb", or "rgba(r,g,b,alpha)" when not opaque.
  std::string ToString() const;
};

std::optional<Color> ParseColor(std::string_view text);

}  // namespace scrt::dom
