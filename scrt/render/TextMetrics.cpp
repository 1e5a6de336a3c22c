#include "render/TextMetrics.h"

#include <tuple>

namespace scrt::render {

bool Font::operator<(const Font& o) const {
  return std::tie(family, size, weight, italic) < std::tie(o.family, o.size, o.weight, o.italic);
}

double FixedTextMetrics::Width(const Font& font, std::string_view text) {
  std::size_t points = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++points;
  return static_cast<double>(points) * font.size * 0.5;
}

FontMetrics FixedTextMetrics::Metrics(const Font& font) { return {font.size * 0.8, font.size * 0.2}; }

}  // namespace scrt::render
