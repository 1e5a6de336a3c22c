/*
 * Turns the strings of a computed style into the typed BoxStyle that layout and painting use.
 * Small readers each parse one kind of value, and ReadBoxStyle calls them in an order that
 * matters: the font size comes before the em lengths, and the text colour before the borders and
 * outline that fall back to it. Lengths whose base is known are resolved to scaled pixels at once,
 * while sizes, offsets, margins and paddings stay Length values. ReadCompositing can also be
 * called alone, on a style whose font size is already set.
 */
#include "render/BoxStyle.h"

#include "render/Geometry.h"

#include "dom/Strings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace scrt::render {
namespace {

// The order fixes the indices of BoxStyle's margin, padding and border: 0 is top, then clockwise
// to 3, left.
const char* const kSides[] = {"top", "right", "bottom", "left"};

// Reads the number at the front and ignores what follows, so "12px" gives 12; the fallback is for
// text that starts with no number.
double Number(const std::string& text, double fallback) {
  const char* begin = text.c_str();
  char* end = nullptr;
  double v = std::strtod(begin, &end);
  return end == begin ? fallback : v;
}

// A length whose base is known now: px, em of the element's font, or % of base.
double Px(const std::string& text, double scale, double fontSize, double percentBase = 0) {
  // A length that cannot be resolved counts as 0, so callers that need another default test for an
  // empty string first.
  double out = 0;
  Length l = ParseLength(text);
  return l.Resolve(scale, fontSize, &percentBase, out) ? out : 0;
}

// Only the first name of the list is used, without its quotes: "'Times New Roman', serif" gives
// Times New Roman. The size test keeps a lone quote from being taken for a pair.
std::string FirstFamily(const std::string& list) {
  std::vector<std::string> families = dom::SplitTopLevel(list, ',');
  if (families.empty()) return {};
  std::string f = dom::Trim(families[0]);
  if (f.size() >= 2 && (f.front() == '\'' || f.front() == '"') && f.back() == f.front()) f = f.substr(1, f.size() - 2);
  return f;
}

// "lighter" and "bolder" are fixed weights here, not steps from the parent's. Numbers outside
// 100..1000, and words not known, give the fallback.
int Weight(const std::string& text, int fallback) {
  std::string v = dom::ToLower(text);
  if (v == "normal") return 400;
  if (v == "bold") return 700;
  if (v == "lighter") return 300;
  if (v == "bolder") return 800;
  int w = static_cast<int>(Number(v, 0));
  return w >= 100 && w <= 1000 ? w : fallback;
}

// Other values, "baseline" and the empty string among them, give no alignment, which stays
// distinct from Start.
std::optional<Align> ReadVerticalAlign(const std::string& raw) {
  std::string v = dom::ToLower(dom::Trim(raw));
  if (v == "top") return Align::Start;
  if (v == "middle" || v == "center") return Align::Center;
  if (v == "bottom") return Align::End;
  return std::nullopt;
}

// Start and End run along the direction, so in right-to-left content "left" turns into End while
// "start" stays Start.
std::optional<Align> ReadSideAlign(const std::string& raw, bool rtl) {
  std::string v = dom::ToLower(dom::Trim(raw));
  if (v == "left") return rtl ? Align::End : Align::Start;
  if (v == "right") return rtl ? Align::Start : Align::End;
  if (v == "start") return Align::Start;
  if (v == "center") return Align::Center;
  if (v == "end") return Align::End;
  return std::nullopt;
}

// The value of a function in a list such as "translate(1px, 2px) rotate(3deg)".
std::vector<std::pair<std::string, std::vector<std::string>>> Functions(const std::string& text) {
  std::vector<std::pair<std::string, std::vector<std::string>>> out;
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t open = text.find('(', i);
    if (open == std::string::npos) break;
    std::size_t close = text.find(')', open);
    // A function without its closing parenthesis ends the list; those read before it are kept.
    if (close == std::string::npos) break;
    std::string name = dom::ToLower(dom::Trim(std::string_view(text).substr(i, open - i)));
    std::vector<std::string> args = dom::SplitTopLevel(std::string_view(text).substr(open + 1, close - open - 1), ',');
    // Arguments may be parted by spaces instead of commas: "translate(1px 2px)" gives two, as
    // "translate(1px, 2px)" does.
    if (args.size() == 1) args = dom::SplitTopLevel(args[0], ' ');
    out.emplace_back(name, args);
    i = close + 1;
  }
  return out;
}

// Turns become degrees by 360 and radians by 180 / pi, so "0.5turn" gives 180; a bare number or
// one in deg passes unchanged.
double Degrees(const std::string& text) {
  double v = Number(text, 0);
  std::string t = dom::ToLower(text);
  if (t.find("rad") != std::string::npos && t.find("grad") == std::string::npos) return v * 180.0 / kPi;
  if (t.find("turn") != std::string::npos) return v * 360.0;
  return v;
}

Border ReadBorder(const dom::ComputedStyle& s, const std::string& prefix, const dom::Color& current, double scale,
                  double fontSize) {
  Border b;
  b.style = dom::ToLower(s.Get(prefix + "-style"));
  std::string width = s.Get(prefix + "-width");
  // Without a visible style the border is a default one, whatever width and colour are written.
  if (b.style.empty() || b.style == "none" || b.style == "hidden") return {};
  // A styled border without a width is 3 pixels before scaling, 4.5 at a scale of 1.5.
  b.width = width.empty() ? 3 * scale : Px(width, scale, fontSize);
  std::string color = s.Get(prefix + "-color");
  // An absent or unreadable colour falls back to the element's text colour, just as currentcolor
  // does.
  b.color = dom::ToLower(color) == "currentcolor" || color.empty() ? current : dom::ParseColor(color).value_or(current);
  return b;
}

std::vector<Shadow> ReadShadows(const std::string& text, double scale, double fontSize) {
  std::vector<Shadow> out;
  if (text.empty() || dom::ToLower(text) == "none") return out;
  for (const std::string& layer : dom::SplitTopLevel(text, ',')) {
    Shadow sh;
    sh.color = dom::Color{0, 0, 0, 128};
    double lengths[4] = {0, 0, 0, 0};
    int n = 0;
    // Parts are told apart by kind, so the colour and "inset" may stand anywhere; only the lengths
    // count by position. "red 2px 4px 6px" gives x 2, y 4, blur 6 and spread 0 at scale 1.
    for (const std::string& part : dom::SplitValue(layer)) {
      if (dom::ToLower(part) == "inset") {
        sh.inset = true;
      } else if (auto c = dom::ParseColor(part)) {
        sh.color = *c;
      } else if (n < 4) {
        lengths[n++] = Px(part, scale, fontSize);
      }
    }
    // A layer needs both offsets; one without them is dropped and the other layers stay.
    if (n < 2) continue;
    sh.x = lengths[0], sh.y = lengths[1], sh.blur = lengths[2], sh.spread = lengths[3];
    out.push_back(sh);
  }
  return out;
}

// "50% 50%", "left top", "4px": one or two positions, the second defaulting to the middle.
void ReadPosition(const std::string& text, Length& x, Length& y) {
  std::vector<std::string> v = dom::SplitValue(dom::ToLower(text));
  // Empty text leaves x and y as the caller set them, so the caller must give them defaults first.
  if (v.empty()) return;
  // Returns false and leaves out untouched when the word is no keyword; the caller then parses it
  // as a length.
  auto keyword = [](const std::string& word, Length& out) {
    if (word == "left" || word == "top") out = {Length::Percent, 0};
    else if (word == "center") out = {Length::Percent, 50};
    else if (word == "right" || word == "bottom") out = {Length::Percent, 100};
    else return false;
    return true;
  };
  // Keywords name their axis, in either order.
  if (v.size() == 2 && (v[0] == "top" || v[0] == "bottom" || v[1] == "left" || v[1] == "right")) std::swap(v[0], v[1]);
  if (!keyword(v[0], x)) x = ParseLength(v[0]);
  y = {Length::Percent, 50};
  if (v.size() > 1 && !keyword(v[1], y)) y = ParseLength(v[1]);
}

ImageLayer ReadImageLayer(const dom::ComputedStyle& s, const std::string& prefix) {
  ImageLayer layer;
  layer.url = UrlOf(s.Get(prefix + "-image"));
  std::string size = dom::ToLower(s.Get(prefix + "-size"));
  // Both keywords are treated as a stretch over the whole area, without regard to the picture's
  // proportions.
  if (size == "cover" || size == "contain") size = "100% 100%";
  std::vector<std::string> sizes = dom::SplitValue(size);
  if (!sizes.empty()) layer.width = ParseLength(sizes[0]);
  if (sizes.size() > 1) layer.height = ParseLength(sizes[1]);
  // Set before ReadPosition, which writes nothing when no position is given: the layer then starts
  // at the top left.
  layer.x = layer.y = {Length::Px, 0};
  ReadPosition(s.Get(prefix + "-position"), layer.x, layer.y);
  std::string clip = dom::ToLower(s.Get(prefix + "-clip"));
  if (clip == "padding-box") layer.area = Area::Padding;
  else if (clip == "content-box") layer.area = Area::Content;
  return layer;
}

}  // namespace

// Gives the address inside the first url(...), or an empty string when there is none or it is not
// closed. The search runs on a lower-case copy but the text is cut from the original, since paths
// can depend on case; the offsets fit both only while ToLower keeps the length.
std::string UrlOf(const std::string& value) {
  std::string lower = dom::ToLower(value);
  std::size_t at = lower.find("url(");
  if (at == std::string::npos) return {};
  std::size_t close = value.find(')', at);
  if (close == std::string::npos) return {};
  std::string url = dom::Trim(std::string_view(value).substr(at + 4, close - at - 4));
  if (url.size() >= 2 && (url.front() == '\'' || url.front() == '"') && url.back() == url.front())
    url = url.substr(1, url.size() - 2);
  return url;
}

// Sets opacity and transform and nothing else, both reset first, so it can run again on a style
// already filled. It reads b.font.size for em lengths, which must be set before.
void ReadCompositing(const dom::ComputedStyle& s, double scale, BoxStyle& b) {
  const double em = b.font.size;
  b.opacity = 1;
  if (std::string o = s.Get("opacity"); !o.empty()) b.opacity = std::clamp(Number(o, 1), 0.0, 1.0);
  b.transform = {};
  // Repeated functions add up: "translate(2px, 3px) translatex(4px)" gives dx 6 and dy 3 at scale
  // 1. Names not listed here are skipped.
  for (auto& [name, args] : Functions(s.Get("transform"))) {
    if (name == "translate" && !args.empty()) {
      b.transform.dx += Px(args[0], scale, em);
      if (args.size() > 1) b.transform.dy += Px(args[1], scale, em);
    } else if (name == "translatex" && !args.empty()) {
      b.transform.dx += Px(args[0], scale, em);
    } else if (name == "translatey" && !args.empty()) {
      b.transform.dy += Px(args[0], scale, em);
    } else if (name == "rotate" && !args.empty()) {
      b.transform.degrees += Degrees(args[0]);
    }
  }
  // A box moves by whole pixels (a half upwards), so that all it holds
  // moves with it alike and paints as it would in place, shifted.
  if (b.transform.degrees == 0) {
    // Adding a half and rounding down sends 2.5 to 3 and -2.5 to -2, so the step between two
    // offsets a whole pixel apart stays one pixel on both sides of zero. A rotated box keeps its
    // fractions.
    b.transform.dx = std::floor(b.transform.dx + 0.5);
    b.transform.dy = std::floor(b.transform.dy + 0.5);
  }
}

// The parent's style may be null and serves only for the font family. parentFontSize is already
// scaled: it is taken over as it is, and is the base for relative font sizes.
BoxStyle ReadBoxStyle(const dom::ComputedStyle& s, const dom::ComputedStyle* parent, double parentFontSize,
                      double scale) {
  BoxStyle b;
  std::string display = dom::ToLower(s.Display());
  if (display == "none") b.display = Display::None;
  else if (display == "inline") b.display = Display::Inline;
  else if (display == "inline-block" || display == "inline-table" || display == "inline-flex") b.display = Display::InlineBlock;
  else b.display = Display::Block;

  std::string flow = dom::ToLower(s.Get("flow"));
  if (flow == "horizontal" || flow == "horizontal-wrap" || flow == "row") b.flow = Flow::Horizontal;
  else if (flow == "stack") b.flow = Flow::Stack;

  std::string position = dom::ToLower(s.Get("position"));
  if (position == "relative") b.position = Position::Relative;
  else if (position == "absolute") b.position = Position::Absolute;
  else if (position == "fixed") b.position = Position::Fixed;

  b.rtl = s.Direction() == "rtl";
  std::string visibility = dom::ToLower(s.Visibility());
  // "hidden" sets neither flag: the box is not visible, yet not collapsed either.
  b.collapsed = visibility == "none" || visibility == "collapse";
  b.visible = visibility == "visible" || visibility == "inherit";

  // The font first: em lengths below need its size. The cascade has made
  // relative sizes px already.
  b.font.size = parentFontSize;
  b.font.family = "Arial";
  b.font.weight = 400;
  if (parent) {
    b.font.family = FirstFamily(parent->Get("font-family").empty() ? "Arial" : parent->Get("font-family"));
  }
  if (std::string f = s.Get("font-family"); !f.empty()) b.font.family = FirstFamily(f);
  if (std::string size = s.Get("font-size"); !size.empty()) {
    double out = 0;
    // Zero, negative and unreadable sizes are refused, and the parent's size stays.
    if (ParseLength(size).Resolve(scale, parentFontSize, &parentFontSize, out) && out > 0) b.font.size = out;
  }
  if (std::string w = s.Get("font-weight"); !w.empty()) b.font.weight = Weight(w, 400);
  b.font.italic = b.font.italic || dom::ToLower(s.Get("font-style")) == "italic";
  const double em = b.font.size;

  if (std::string lh = dom::ToLower(s.Get("line-height")); !lh.empty() && lh != "normal") {
    // "1.5" and "1.5px" can both come back as pixels, so the text itself is searched for anything
    // but digits and dots to tell a factor from a length.
    Length l = ParseLength(lh);
    if (l.kind == Length::Px && lh.find_first_not_of("0123456789.") == std::string::npos)
      b.lineHeightFactor = l.value;  // a plain number multiplies the font size
    else
      b.lineHeight = l;
  }
  // Must come before the borders and the outline, which use this colour when they have none of
  // their own.
  b.color = s.GetColor("color").value_or(dom::Color{0, 0, 0, 255});
  // The shorthand and the longhand are searched together; the space keeps their words from running
  // into one.
  std::string decoration = dom::ToLower(s.Get("text-decoration") + " " + s.Get("text-decoration-line"));
  b.underline = decoration.find("underline") != std::string::npos;
  std::string ws = dom::ToLower(s.Get("white-space"));
  if (ws == "nowrap") b.whiteSpace = WhiteSpace::NoWrap;
  else if (ws == "pre") b.whiteSpace = WhiteSpace::Pre;
  else if (ws == "pre-wrap" || ws == "pre-line" || ws == "break-spaces") b.whiteSpace = WhiteSpace::PreWrap;

  // Kept unresolved, since a percentage needs the size of a container that is not known here.
  b.width = ParseLength(s.Get("width"));
  b.height = ParseLength(s.Get("height"));
  b.minWidth = ParseLength(s.Get("min-width"));
  b.minHeight = ParseLength(s.Get("min-height"));
  b.maxWidth = ParseLength(s.Get("max-width"));
  b.maxHeight = ParseLength(s.Get("max-height"));
  b.left = ParseLength(s.Get("left"));
  b.top = ParseLength(s.Get("top"));
  b.right = ParseLength(s.Get("right"));
  b.bottom = ParseLength(s.Get("bottom"));
  for (int i = 0; i < 4; ++i) {
    std::string side = kSides[i];
    // Only a margin written "auto" is one; none written is 0.
    std::string margin = s.Get("margin-" + side);
    b.margin[i] = margin.empty() ? Length{Length::Px, 0} : ParseLength(margin);
    b.padding[i] = ParseLength(s.Get("padding-" + side));
    b.border[i] = ReadBorder(s, "border-" + side, b.color, scale, em);
  }
  std::string spacing = s.Get("border-spacing");
  if (!spacing.empty()) b.spacing = ParseLength(dom::SplitValue(spacing).front());
  b.borderBox = dom::ToLower(s.Get("box-sizing")) == "border-box";

  // "left" and "right" are the sides of the screen, "start" and "end" those
  // of the direction; lines follow the alignment of the content when they
  // have none of their own.
  b.horizontalAlign = ReadSideAlign(s.Get("horizontal-align"), b.rtl);
  b.verticalAlign = ReadVerticalAlign(s.Get("vertical-align"));
  std::string ta = s.Get("text-align");
  // Only an absent text-align looks to horizontal-align; one that is written but not understood,
  // such as "justify", gives Start.
  b.textAlign = ReadSideAlign(ta.empty() ? s.Get("horizontal-align") : ta, b.rtl).value_or(Align::Start);

  b.background = s.GetColor("background-color").value_or(dom::Color{0, 0, 0, 0});
  std::string image = s.Get("background-image");
  // The shorthand is searched for a picture only when background-image is empty.
  b.backgroundImage = UrlOf(image.empty() ? s.Get("background") : image);
  std::string size = dom::ToLower(s.Get("background-size"));
  b.backgroundStretch = size == "100% 100%" || size == "cover" || size == "contain" || size == "100%";
  std::string repeat = dom::ToLower(s.Get("background-repeat") + " " + s.Get("background"));
  b.backgroundRepeat = repeat.find("no-repeat") == std::string::npos;

  // Clockwise from the top left, which fixes the indices of b.radius.
  const char* corners[] = {"top-left", "top-right", "bottom-right", "bottom-left"};
  for (int i = 0; i < 4; ++i)
    // An elliptic corner ("h v") is drawn with its horizontal radius.
    if (std::string r = s.Get(std::string("border-") + corners[i] + "-radius"); !r.empty())
      b.radius[i] = Px(dom::SplitValue(r).front(), scale, em);

  b.shadows = ReadShadows(s.Get("box-shadow"), scale, em);
  b.foreground = ReadImageLayer(s, "foreground");
  b.overlayImage = UrlOf(s.Get("-progress-overlay-image"));
  b.stroke = s.GetColor("stroke");
  b.fill = s.GetColor("fill");
  if (std::string w = s.Get("stroke-width"); !w.empty()) b.strokeWidth = Px(w, scale, em);
  else b.strokeWidth = scale;
  b.outline.width = 3 * scale;  // medium and currentcolor, unless they are given
  b.outline.color = b.color;
  if (std::string w = s.Get("outline-width"); !w.empty()) b.outline.width = Px(w, scale, em);
  if (std::string st = s.Get("outline-style"); !st.empty()) b.outline.style = dom::ToLower(st);
  if (auto c = s.GetColor("outline-color")) b.outline.color = *c;
  // Comes after width and colour are read, so that they leave nothing behind on an outline without
  // a style. The offset below is kept either way.
  if (b.outline.style.empty() || b.outline.style == "none") b.outline = {};
  b.outlineOffset = Px(s.Get("outline-offset"), scale, em);

  ReadCompositing(s, scale, b);
  if (std::string z = s.Get("z-index"); !z.empty()) b.zIndex = static_cast<int>(Number(z, 0));
  // The three values are joined and tested letter by letter: "visible", however often repeated,
  // holds only its own letters, while the h of "hidden", the a of "auto" or the c of "scroll"
  // makes the box clip.
  std::string overflow = dom::ToLower(s.Get("overflow") + s.Get("overflow-x") + s.Get("overflow-y"));
  b.clips = !overflow.empty() && overflow.find_first_not_of("visible") != std::string::npos;

  for (auto& [name, args] : Functions(s.Get("backdrop-filter"))) {
    if (args.empty()) continue;
    if (name == "blur") b.backdrop.blur = Px(args[0], scale, em);
    if (name == "grayscale") {
      double g = Number(args[0], 0);
      // "50%" and "0.5" both give 0.5; the clamp holds larger amounts at full grey.
      b.backdrop.grayscale = std::clamp(args[0].find('%') != std::string::npos ? g / 100.0 : g, 0.0, 1.0);
    }
  }
  b.pointerCursor = dom::ToLower(s.Get("cursor")) == "pointer";
  b.scale = scale;
  return b;
}

}  // namespace scrt::render
