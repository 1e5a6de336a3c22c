// Text measured with GDI in the fonts the painter draws with; it also keeps
// those fonts, so that measuring and drawing never disagree.
#pragma once

#include "render/TextMetrics.h"

#include <windows.h>

#include <map>
#include <string>
#include <utility>

namespace scrt::render {

class GdiTextMetrics : public TextMetrics {
public:
  GdiTextMetrics();
  ~GdiTextMetrics() override;
  GdiTextMetrics(const GdiTextMetrics&) = delete;
  GdiTextMetrics& operator=(const GdiTextMetrics&) = delete;

  double Width(const Font& font, std::string_view text) override;
  FontMetrics Metrics(const Font& font) override;
  HFONT Get(const Font& font, bool underline);
  // Draws text in the font selected into target, its top left corner at x, y,
  // shaped as Width measures it (Width measures without the run's direction,
  // so a right-to-left run may differ by a pixel or two).
  static void Draw(HDC target, int x, int y, std::string_view text, bool rtl);

private:
  HDC dc;
  std::map<std::pair<Font, bool>, HFONT> fonts;
  std::map<Font, FontMetrics> metrics;
  // Pages measure the same words at every layout.
  std::map<std::pair<Font, std::string>, double, std::less<>> widths;
};

}  // namespace scrt::render
