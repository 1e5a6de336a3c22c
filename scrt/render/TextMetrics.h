// Text measurement as the layout needs it: the width of a run of text in a
// font, and the font's height above and below its baseline. The window
// measures with GDI; native tests use a fixed metric.
#pragma once

#include <string>
#include <string_view>

namespace scrt::render {

struct Font {
  std::string family;  // the first family of the style's list, unquoted
  double size = 16;    // device pixels
  int weight = 400;
  bool italic = false;
  bool operator==(const Font& o) const {
    return family == o.family && size == o.size && weight == o.weight && italic == o.italic;
  }
  bool operator<(const Font& o) const;
};

struct FontMetrics {
  double ascent = 0;
  double descent = 0;
  double Height() const { return ascent + descent; }
};

class TextMetrics {
public:
  virtual ~TextMetrics() = default;
  // Width in device pixels of UTF-8 text on one line.
  virtual double Width(const Font& font, std::string_view text) = 0;
  virtual FontMetrics Metrics(const Font& font) = 0;
};

// Every character (code point) half the font size wide, ascent 0.8 and
// descent 0.2 of the size: simple enough that a test states its boxes.
class FixedTextMetrics : public TextMetrics {
public:
  double Width(const Font& font, std::string_view text) override;
  FontMetrics Metrics(const Font& font) override;
};

}  // namespace scrt::render
