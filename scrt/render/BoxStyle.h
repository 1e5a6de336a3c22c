// The computed style of one element read into the typed values that layout,
// painting and hit testing use. Lengths stay unresolved where they depend on
// the containing box; colours and the font are final.
#pragma once

#include "dom/Color.h"
#include "dom/ComputedStyle.h"
#include "render/Length.h"
#include "render/TextMetrics.h"

#include <optional>
#include <string>
#include <vector>

namespace scrt::render {

enum class Display { None, Block, InlineBlock, Inline };
enum class Flow { Vertical, Horizontal, Stack };
enum class Position { Static, Relative, Absolute, Fixed };
enum class Align { Start, Center, End };
enum class WhiteSpace { Normal, NoWrap, Pre, PreWrap };

struct Shadow {
  double x = 0, y = 0, blur = 0, spread = 0;  // device pixels
  dom::Color color;
  bool inset = false;
};

// translate, then rotate about the box's centre.
struct Transform {
  double dx = 0, dy = 0;  // device pixels
  double degrees = 0;
  bool Identity() const { return dx == 0 && dy == 0 && degrees == 0; }
};

struct Filter {
  double blur = 0;       // device pixels
  double grayscale = 0;  // 0..1
  bool Empty() const { return blur <= 0 && grayscale <= 0; }
};

struct Border {
  double width = 0;  // device pixels; 0 when the style draws nothing
  std::string style;
  dom::Color color;
};

// The box a picture layer is placed in and kept inside.
enum class Area { Border, Padding, Content };

// A picture drawn over the content (the foreground), once, at its place and
// size; both stay lengths until the box is known.
struct ImageLayer {
  std::string url;           // absolute URL; "path:" and "theme:" ones the engine draws itself
  Length width, height;      // Auto: the picture's own size (or its proportion)
  Length x, y;               // % of the room the picture leaves, or an offset
  Area area = Area::Border;  // from the "-clip" property
};

struct BoxStyle {
  Display display = Display::Inline;
  Flow flow = Flow::Vertical;
  Position position = Position::Static;
  bool rtl = false;
  // "hidden" keeps the place; "none" and "collapse" take the element out of
  // the layout, like display none.
  bool visible = true;
  bool collapsed = false;

  Length width, height, minWidth, minHeight, maxWidth, maxHeight;
  Length left, top, right, bottom;
  Length margin[4];   // top, right, bottom, left
  Length padding[4];  // top, right, bottom, left
  Border border[4];   // top, right, bottom, left
  Length spacing;     // between the children of a flow
  bool borderBox = false;

  std::optional<Align> horizontalAlign;  // of the children in their flow
  std::optional<Align> verticalAlign;
  Align textAlign = Align::Start;

  Font font;
  Length lineHeight;  // Auto: 1.2 times the font size
  double lineHeightFactor = 0;  // a plain number
  dom::Color color;
  bool underline = false;
  WhiteSpace whiteSpace = WhiteSpace::Normal;

  dom::Color background{0, 0, 0, 0};  // transparent when none
  std::string backgroundImage;  // absolute URL
  bool backgroundStretch = false;  // background-size 100% 100% (or cover, contain)
  bool backgroundRepeat = true;
  double radius[4] = {0, 0, 0, 0};  // top-left, top-right, bottom-right, bottom-left
  std::vector<Shadow> shadows;
  ImageLayer foreground;
  std::string overlayImage;  // "-progress-overlay-image": over a progress bar's fill
  // How vector pictures draw: nothing when the style gives none.
  std::optional<dom::Color> stroke, fill;
  double strokeWidth = 1;  // device pixels
  Border outline;
  double outlineOffset = 0;

  double opacity = 1;
  int zIndex = 0;
  bool clips = false;  // overflow other than visible
  Transform transform;
  Filter backdrop;
  bool pointerCursor = false;
  double scale = 1;  // the window's DPI over 96, for what the painter sizes itself
};

// Reads the style; parentFontSize is the parent's font size in device pixels
// (for em and % sizes), scale the window's DPI over 96.
BoxStyle ReadBoxStyle(const dom::ComputedStyle& style, const dom::ComputedStyle* parentStyle, double parentFontSize,
                      double scale);

// The opacity and the transform of the style into b, whose font is read
// already: what changes when a box only moves or fades.
void ReadCompositing(const dom::ComputedStyle& style, double scale, BoxStyle& b);

// The URL inside "url(...)" of a style value; empty when there is none.
std::string UrlOf(const std::string& value);

}  // namespace scrt::render
