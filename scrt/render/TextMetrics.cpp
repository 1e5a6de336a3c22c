/*
 * Gives fonts a strict order and measures text by a fixed rule.
 */
#include "render/TextMetrics.h"

#include <qiv/logging/TextConversion>

#include <tuple>

namespace scrt::render {

bool Font::operator<(const Font& o) const {
  return std::tie(family, size, weight, italic) < std::tie(o.family, o.size, o.weight, o.italic);
}

double FixedTextMetrics::Width(const Font& font, std::string_view text) {
  std::size_t points = 0;
  // DecodeUtf8 moves i past one character, so bytes are not counted: three characters at size 16
  // measure 24.
  for (std::size_t i = 0; i < text.size(); ++points) qiv::logging::DecodeUtf8(text, i);
  return static_cast<double>(points) * font.size * 0.5;
}

FontMetrics FixedTextMetrics::Metrics(const Font& font) { return {font.size * 0.8, font.size * 0.2}; }

}  // namespace scrt::render
