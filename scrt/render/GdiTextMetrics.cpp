#include "render/GdiTextMetrics.h"

#include <qiv/logging/TextConversion>

#include <usp10.h>

#include <cmath>

namespace scrt::render {

GdiTextMetrics::GdiTextMetrics() : dc(CreateCompatibleDC(nullptr)) {}

GdiTextMetrics::~GdiTextMetrics() {
  for (auto& [key, font] : fonts) DeleteObject(font);
  if (dc) DeleteDC(dc);
}

HFONT GdiTextMetrics::Get(const Font& font, bool underline) {
  auto key = std::make_pair(font, underline);
  auto it = fonts.find(key);
  if (it != fonts.end()) return it->second;
  std::wstring family = qiv::logging::Utf8ToWide(font.family);
  HFONT f = CreateFontW(-static_cast<int>(std::lround(font.size)), 0, 0, 0, font.weight, font.italic ? TRUE : FALSE,
                        underline ? TRUE : FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                        ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, family.c_str());
  if (!f) f = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  fonts[key] = f;
  return f;
}

namespace {

// Scripts whose letters join (Arabic) or take marks are shaped by the script
// analysis, which also gives invisible format characters such as the zero
// width non-joiner no width; the plain text calls draw them otherwise on some
// systems. Both the measure and the drawing go through it; null for text that
// needs no shaping, or when the analysis fails. A right-to-left run reads from
// the right also where its neutrals (a closing full stop) lie. Letters the
// font lacks (a Devanagari word in a Latin font) come from a font that has
// them, as the plain text calls would take one.
SCRIPT_STRING_ANALYSIS Shaped(HDC dc, const std::wstring& text, bool rtl) {
  const int length = static_cast<int>(text.size());
  SCRIPT_STATE state{};
  state.uBidiLevel = rtl ? 1 : 0;
  SCRIPT_STRING_ANALYSIS shaped = nullptr;
  if (ScriptIsComplex(text.c_str(), length, SIC_COMPLEX) != S_OK ||
      FAILED(ScriptStringAnalyse(dc, text.c_str(), length, length * 3 / 2 + 16, -1,
                                 SSA_GLYPHS | SSA_FALLBACK | (rtl ? SSA_RTL : 0), 0, nullptr, &state, nullptr, nullptr, nullptr,
                                 &shaped)))
    return nullptr;
  return shaped;
}

}  // namespace

double GdiTextMetrics::Width(const Font& font, std::string_view text) {
  auto key = std::make_pair(font, std::string(text));
  auto known = widths.find(key);
  if (known != widths.end()) return known->second;
  std::wstring wide = qiv::logging::Utf8ToWide(text);
  if (wide.empty() || !dc) return 0;
  HGDIOBJ old = SelectObject(dc, Get(font, false));
  const int length = static_cast<int>(wide.size());
  SIZE size{};
  // Shaped letters that join are narrower than their separate forms, which
  // the plain extent measures.
  if (SCRIPT_STRING_ANALYSIS shaped = Shaped(dc, wide, false)) {
    if (const SIZE* extent = ScriptString_pSize(shaped)) size = *extent;
    ScriptStringFree(&shaped);
  } else {
    GetTextExtentPoint32W(dc, wide.c_str(), length, &size);
  }
  SelectObject(dc, old);
  if (widths.size() > 20000) widths.clear();
  widths.emplace(std::move(key), size.cx);
  return size.cx;
}

void GdiTextMetrics::Draw(HDC target, int x, int y, std::string_view text, bool rtl) {
  std::wstring wide = qiv::logging::Utf8ToWide(text);
  if (SCRIPT_STRING_ANALYSIS shaped = Shaped(target, wide, rtl)) {
    const HRESULT drawn = ScriptStringOut(shaped, x, y, 0, nullptr, 0, 0, FALSE);
    ScriptStringFree(&shaped);
    if (SUCCEEDED(drawn)) return;
  }
  // Text that needs no shaping, or whose shaped form could not be drawn.
  ExtTextOutW(target, x, y, rtl ? ETO_RTLREADING : 0, nullptr, wide.c_str(), static_cast<UINT>(wide.size()), nullptr);
}

FontMetrics GdiTextMetrics::Metrics(const Font& font) {
  auto it = metrics.find(font);
  if (it != metrics.end()) return it->second;
  FontMetrics m{font.size * 0.8, font.size * 0.2};
  if (dc) {
    HGDIOBJ old = SelectObject(dc, Get(font, false));
    TEXTMETRICW tm{};
    if (GetTextMetricsW(dc, &tm)) m = {static_cast<double>(tm.tmAscent), static_cast<double>(tm.tmDescent)};
    SelectObject(dc, old);
  }
  metrics[font] = m;
  return m;
}

}  // namespace scrt::render
