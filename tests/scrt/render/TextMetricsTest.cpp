// Measured text against drawn text under Wine: the layout places each run at
// the width GDI measures, so a run must draw as wide as it measures, also in
// scripts whose letters join.
#include "render/GdiTextMetrics.h"

#include <qiv/logging/TextConversion>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace scrt::render {
namespace {

constexpr int kW = 600, kH = 60, kX = 20, kY = 10;

// The pixels that a drawing call leaves in white on black, with font selected.
template <typename Drawing>
std::vector<std::uint32_t> Drawn(GdiTextMetrics& metrics, const Font& font, Drawing draw) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), kW, -kH, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HGDIOBJ oldFont = SelectObject(dc, metrics.Get(font, false));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(255, 255, 255));
  draw(dc);
  GdiFlush();
  const auto* px = static_cast<const std::uint32_t*>(bits);
  std::vector<std::uint32_t> pixels(px, px + kW * kH);
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return pixels;
}

// The width of what text draws in font: from its leftmost to its rightmost inked pixel.
int InkWidth(GdiTextMetrics& metrics, const Font& font, const std::string& text, bool rtl) {
  std::vector<std::uint32_t> px = Drawn(metrics, font, [&](HDC dc) { GdiTextMetrics::Draw(dc, kX, kY, text, rtl); });
  int left = kW, right = -1;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      if (px[y * kW + x] & 0x00FFFFFF) left = std::min(left, x), right = std::max(right, x);
  return right < left ? 0 : right - left + 1;
}

TEST(GdiTextMetrics, RunsDrawAsWideAsTheyMeasure) {
  GdiTextMetrics metrics;
  const Font font{"Tahoma", 13, 400, false};
  struct Case {
    const char* text;
    bool rtl;
  } cases[] = {
      {"Tirvo Glide v0.0", false},
      {u8"\u0645\u062A\u0635\u0641\u062D\u064A \u0627\u0644\u0627\u0641\u062A\u0631\u0627\u0636\u064A", true},  // Arabic, joined
      {u8"\u05D4\u05E1\u05DB\u05DD \u05D4\u05E8\u05D9\u05E9\u05D9\u05D5\u05DF", true},                          // Hebrew
      // Persian, with letters kept apart by zero width non-joiners
      {u8"\u062E\u0637\u200C\u0645\u0634\u06CC \u0645\u06CC\u200C\u06A9\u0646\u06CC\u062F "
       u8"\u062F\u0627\u062F\u0647\u200C\u0647\u0627\u06CC",
       true},
  };
  for (const Case& c : cases) {
    double measured = metrics.Width(font, c.text);
    int ink = InkWidth(metrics, font, c.text, c.rtl);
    ASSERT_GT(ink, 0) << c.text;
    EXPECT_NEAR(measured, ink, 3) << c.text;
  }
}

// A right-to-left run reads from the right to its end, where the closing full
// stop stands at the left, just as the system's own right-to-left output has it.
TEST(GdiTextMetrics, RightToLeftRunsKeepTheirNeutralsWhereTheyRead) {
  GdiTextMetrics metrics;
  const Font font{"Tahoma", 13, 400, false};
  const char* text = u8"\u05D4\u05E1\u05DB\u05DD \u05D4\u05E8\u05D9\u05E9\u05D9\u05D5\u05DF.";  // Hebrew
  const std::wstring wide = qiv::logging::Utf8ToWide(text);
  const std::vector<std::uint32_t> shaped =
      Drawn(metrics, font, [&](HDC dc) { GdiTextMetrics::Draw(dc, kX, kY, text, true); });
  const std::vector<std::uint32_t> system = Drawn(metrics, font, [&](HDC dc) {
    ExtTextOutW(dc, kX, kY, ETO_RTLREADING, nullptr, wide.c_str(), static_cast<UINT>(wide.size()), nullptr);
  });
  EXPECT_TRUE(shaped == system);
}

// Broken UTF-8 measures as the U+FFFD characters the rest of the engine reads
// it as: one for each ill-formed sequence, however many bytes it has.
TEST(GdiTextMetrics, IllFormedSequencesMeasureAsReplacementCharacters) {
  GdiTextMetrics metrics;
  const Font font{"Tahoma", 13, 400, false};
  const double replaced = metrics.Width(font, "a\xEF\xBF\xBD" "b");
  const double twice = metrics.Width(font, "a\xEF\xBF\xBD\xEF\xBF\xBD" "b");
  ASSERT_GT(twice, replaced);
  struct Case {
    const char* name;
    const char* text;
  } cases[] = {
      {"overlong", "a\xC0\xAF" "b"},
      {"overlong three bytes", "a\xE0\x80\xAF" "b"},
      {"encoded surrogate", "a\xED\xA0\x80" "b"},
      {"above U+10FFFF", "a\xF4\x90\x80\x80" "b"},
      {"cut short", "a\xE2\x82" "b"},
  };
  for (const Case& c : cases) EXPECT_EQ(metrics.Width(font, c.text), replaced) << c.name;
}

}  // namespace
}  // namespace scrt::render
