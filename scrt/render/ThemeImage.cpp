/*
 * Draws a progress bar's track and fill from plain rectangles, with a highlight sweeping over the
 * fill. DrawThemePart insets the track to the groove, cuts the filled part from it and places the
 * highlight by the time in ThemeState. The geometry functions keep no state, so equal inputs give
 * equal pictures.
 */
#include "render/ThemeImage.h"

#include "dom/Strings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <variant>

namespace scrt::render {

ThemePart ParseThemeUrl(std::string_view url) {
  std::string u = dom::ToLower(dom::Trim(url));
  if (u == "theme:h-progress-back") return ThemePart::ProgressBack;
  if (u == "theme:h-progress-fill") return ThemePart::ProgressFill;
  if (u == "theme:h-progress-move-overlay") return ThemePart::ProgressOverlay;
  return ThemePart::None;
}

double ProgressFraction(const dom::Element& e) {
  dom::Value v = e.GetValue();
  // Only an integer value counts; any other kind reads as an empty bar.
  const int* value = std::get_if<int>(&v);
  if (!value) return 0;
  std::string maxText = e.GetAttribute("max");
  char* end = nullptr;
  long max = std::strtol(maxText.c_str(), &end, 10);
  // Text such as "50px" fails as a whole and falls back to 100. A value of 30 with a max of 120
  // gives 0.25.
  if (maxText.empty() || *end != '\0' || max <= 0) max = 100;
  return std::clamp(static_cast<double>(*value) / static_cast<double>(max), 0.0, 1.0);
}

Rect ProgressGroove(const Rect& track, double scale) {
  double frame = std::max(1.0, std::round(scale));
  return {track.x + frame, track.y + frame, std::max(0.0, track.w - 2 * frame), std::max(0.0, track.h - 2 * frame)};
}

Rect ProgressFill(const Rect& groove, double fraction, bool rtl) {
  double w = std::round(groove.w * std::clamp(fraction, 0.0, 1.0));
  return {rtl ? groove.Right() - w : groove.x, groove.y, w, groove.h};
}

std::optional<Rect> HighlightBand(const Rect& groove, double fraction, bool rtl, std::int64_t nowMs) {
  if (fraction <= 0 || fraction >= 1 || groove.Empty()) return std::nullopt;
  using namespace progress_look;
  const Rect filled = ProgressFill(groove, fraction, rtl);
  double band = groove.w / 4;
  // The second modulo keeps the phase from 0 up to 1 for negative times too: -500 becomes 1500, or
  // 0.75.
  double phase = static_cast<double>(((nowMs % kSweepMs) + kSweepMs) % kSweepMs) / kSweepMs;
  // From just before the start edge to just past the fill's end.
  double travelled = -band + phase * (filled.w + band);
  // In a groove of 200 filled to 100, the band is 50 wide and travels from -50 to 100, standing at
  // 25 halfway. Right to left mirrors this.
  double x = rtl ? filled.Right() - travelled - band : filled.x + travelled;
  return Rect{x, groove.y, band, groove.h};
}

double HighlightAlpha(const Rect& band, double x) {
  if (band.w <= 0) return 0;
  // 0 in the band's middle and 1 at its edges; halfway between them the opacity is 0.25.
  double from = std::abs((x - band.x) / band.w * 2 - 1);
  return from >= 1 ? 0 : progress_look::kHighlightAlpha * (1 - from);
}

std::optional<Rect> DrawThemePart(view::Graphics& g, ThemePart part, const Rect& rect, const ThemeState& state) {
  using namespace progress_look;
  auto fill = [&g](const Rect& r, dom::Color c) {
    if (!r.Empty()) g.Rectangle(r.x, r.y, r.w, r.h, {c, std::nullopt, 0});
  };
  const Rect groove = ProgressGroove(rect, state.scale);
  switch (part) {
    case ThemePart::ProgressBack:
      fill(rect, kFrame);
      fill(groove, kTrack);
      return std::nullopt;
    case ThemePart::ProgressFill: {
      const Rect filled = ProgressFill(groove, state.fraction, state.rtl);
      fill(filled, kFill);
      std::optional<Rect> band =
          state.highlight ? HighlightBand(groove, state.fraction, state.rtl, state.nowMs) : std::nullopt;
      if (!band) return std::nullopt;
      // Column by column, where the band lies over the fill.
      double from = std::max(std::floor(band->x), filled.x), to = std::min(std::ceil(band->Right()), filled.Right());
      for (double x = from; x < to; ++x) {
        // Sampled at the column's centre.
        double alpha = HighlightAlpha(*band, x + 0.5);
        dom::Color c = kHighlight;
        c.a = static_cast<std::uint8_t>(std::lround(alpha * 255));
        if (c.a > 0) fill({x, filled.y, 1, filled.h}, c);
      }
      // The whole fill is answered, not just the band, since the next frame's band may be anywhere
      // along it.
      return filled;
    }
    // Paints nothing itself; the highlight is drawn along with the fill.
    case ThemePart::ProgressOverlay:
    case ThemePart::None: break;
  }
  return std::nullopt;
}

}  // namespace scrt::render
