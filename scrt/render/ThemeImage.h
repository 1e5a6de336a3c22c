// The pictures of the system theme that style sheets name as "theme:" URLs.
// The engine draws them in its own look rather than through the system's
// theme library: the horizontal progress bar's track (a light grey groove in
// a thin frame), its fill (the system's green), and the highlight that moves
// along the fill while the bar is neither empty nor full. What decides their
// geometry lives here, apart from the GDI drawing.
#pragma once

#include "dom/Color.h"
#include "dom/Element.h"
#include "render/Geometry.h"
#include "view/Graphics.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace scrt::render {

enum class ThemePart { None, ProgressBack, ProgressFill, ProgressOverlay };

// "theme:h-progress-back" and its siblings; None for any other URL.
ThemePart ParseThemeUrl(std::string_view url);

namespace progress_look {
inline constexpr dom::Color kFrame{0xBC, 0xBC, 0xBC, 255};
inline constexpr dom::Color kTrack{0xE6, 0xE6, 0xE6, 255};
inline constexpr dom::Color kFill{0x06, 0xB0, 0x25, 255};
inline constexpr dom::Color kHighlight{0xFF, 0xFF, 0xFF, 255};
inline constexpr double kHighlightAlpha = 0.5;  // at the band's middle
inline constexpr std::int64_t kSweepMs = 2000;  // one pass of the highlight
}  // namespace progress_look

// How far a progress bar has come: its value over its "max" attribute (100
// when that is missing or not a positive number), within 0 and 1.
double ProgressFraction(const dom::Element& element);

// The groove inside the track's frame (one pixel at 96 dpi, scaled).
Rect ProgressGroove(const Rect& track, double scale);
// The filled part of the groove, from the start side (the right in
// right-to-left layouts).
Rect ProgressFill(const Rect& groove, double fraction, bool rtl);
// Where the highlight is at nowMs: a band a quarter of the groove wide that
// sweeps over the fill from the start side, drawn only where the fill is.
// Nothing while the bar rests (empty or full).
std::optional<Rect> HighlightBand(const Rect& groove, double fraction, bool rtl, std::int64_t nowMs);
// The highlight's opacity at x: strongest in the band's middle, none at its edges.
double HighlightAlpha(const Rect& band, double x);

// What a theme picture shows of its element.
struct ThemeState {
  double fraction = 1;      // of a progress bar
  bool rtl = false;
  bool highlight = false;   // the moving overlay goes over the fill
  double scale = 1;
  std::int64_t nowMs = 0;
};

// Draws a theme picture into rect (the box's coordinates). Answers the area
// that changes with time, which must be drawn again soon; nothing when the
// picture stands still.
std::optional<Rect> DrawThemePart(view::Graphics& g, ThemePart part, const Rect& rect, const ThemeState& state);

}  // namespace scrt::render
