// Vector pictures: path data into figures, the fit into the size the style
// gives, and the dropdown's arrow placed in its box from its style.
#include "LayoutFixture.h"
#include "render/ImagePlacement.h"
#include "render/VectorPath.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace scrt::render {
namespace {

using testing::Laid;

std::string Text(const Point& p) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%g,%g", p.x, p.y);
  return buf;
}

std::string Text(const Rect& r) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "%g,%g %gx%g", r.x, r.y, r.w, r.h);
  return buf;
}

// "x,y x,y ... [closed] | ..." for every figure.
std::string Text(const VectorPath& path) {
  std::string out;
  for (const VectorPath::Figure& f : path.figures) {
    if (!out.empty()) out += " | ";
    std::string points;
    for (const Point& p : f.points) points += (points.empty() ? "" : " ") + Text(p);
    out += points + (f.closed ? " closed" : "");
  }
  return out;
}

TEST(VectorPath, CommandsGiveFigures) {
  struct Case {
    const char* data;
    const char* figures;
  } cases[] = {
      {"M 0 0 L 4 5 L 8 0", "0,0 4,5 8,0"},
      {"M 0 0 4 5 8 0", "0,0 4,5 8,0"},  // pairs after a move are lines
      {"M0,0 L1,1 2,0", "0,0 1,1 2,0"},
      {"m 1 1 l 2 0 l 0 2 z", "1,1 3,1 3,3 closed"},
      {"M0 0 H4 V3 h-2 v-1", "0,0 4,0 4,3 2,3 2,2"},
      {"M1-2L3.5.5", "1,-2 3.5,0.5"},
      {"M0 0 L1 0 M 5 5 L 6 6", "0,0 1,0 | 5,5 6,6"},
      {"M2 2 l2 0 z m1 1 l1 0", "2,2 4,2 closed | 3,3 4,3"},  // after Z relative to the figure's start
      {"M 1e1 0 L 0 0", "10,0 0,0"},
      {"M 1.000000000000000000000000 2 L 0 0", "1,2 0,0"},  // longer than a short string
      {"M0 0 M1 1 L2 2 M3 3 M4 4 M5 5 L6 6 M7 7", "1,1 2,2 | 5,5 6,6"},  // lone moves between figures
  };
  for (const Case& c : cases) {
    std::optional<VectorPath> path = ParsePathData(c.data);
    ASSERT_TRUE(path) << c.data;
    EXPECT_EQ(Text(*path), c.figures) << c.data;
  }
}

// However long a number is written, it is one number with its value: digits
// past a double's precision, leading zeros and long exponents included.
TEST(VectorPath, LongNumbersAreReadWhole) {
  const std::string zeros70(70, '0');
  struct Case {
    std::string data;
    const char* figures;
  } cases[] = {
      {"M 0." + zeros70 + "1 5 L 10 10", "1e-71,5 10,10"},
      {"M 0." + zeros70 + "1.5 L 10 10", "1e-71,0.5 10,10"},  // a second point starts the next number
      {"M 1." + zeros70 + " 2 L 0 0", "1,2 0,0"},
      {"M -" + zeros70 + "12.5e-1 2 L 0 0", "-1.25,2 0,0"},
      {"M 1e+" + zeros70 + "2 2 L 0 0", "100,2 0,0"},
      {"M 1" + zeros70 + "e-69 2 L 0 0", "10,2 0,0"},
      {"M 0." + std::string(1000, '3') + " 2 L 0 0", "0.333333,2 0,0"},
      {"M 1" + std::string(400, '0') + "e-400 2 L 0 0", "1,2 0,0"},
      {"M 0." + std::string(400, '0') + "1e400 2 L 0 0", "0.1,2 0,0"},
      {"M 0." + zeros70 + " 2 L 0 0", "0,2 0,0"},
      {"M 1e-" + std::string(70, '9') + " 2 L 0 0", "0,2 0,0"},
  };
  for (const Case& c : cases) {
    std::optional<VectorPath> path = ParsePathData(c.data);
    ASSERT_TRUE(path) << c.data;
    EXPECT_EQ(Text(*path), c.figures) << c.data;
  }
  // Its value decides, not its length: beyond a double's range it is refused.
  for (const std::string& data : {"M 1" + std::string(400, '0') + " 2 L 0 0", "M 1e" + std::string(70, '9') + " 2 L 0 0"})
    EXPECT_FALSE(ParsePathData(data)) << data;
}

TEST(VectorPath, CurvesAreFlattenedThroughTheirMiddle) {
  std::optional<VectorPath> q = ParsePathData("M0 0 Q 4 8 8 0");
  std::optional<VectorPath> c = ParsePathData("M0 0 C 0 4 8 4 8 0 S 16 -4 16 0");
  std::optional<VectorPath> t = ParsePathData("m0 0 q 4 8 8 0 t 8 0");
  ASSERT_TRUE(q && c && t);
  ASSERT_EQ(q->figures.size(), 1u);
  const auto& qp = q->figures[0].points;
  ASSERT_EQ(qp.size(), 17u);
  EXPECT_EQ(Text(qp[8]), "4,4");
  EXPECT_EQ(Text(qp.back()), "8,0");
  // The smooth cubic mirrors the last control point: its middle is below.
  const auto& cp = c->figures[0].points;
  ASSERT_EQ(cp.size(), 33u);
  EXPECT_EQ(Text(cp[8]), "4,3");
  EXPECT_EQ(Text(cp[24]), "12,-3");
  // The smooth quadratic mirrors too: a wave up, then down.
  EXPECT_EQ(Text(t->figures[0].points[24]), "12,-4");
}

TEST(VectorPath, DataThatDoesNotParseGivesNoPicture) {
  for (const char* data : {"", "   ", "0 0", "L 4 5", "M 0 0 L 4", "M 0 0 L 4 x", "M 0 0 A 1 1 0 0 0 4 4",
                           "M 0 0 L 1 1 Z 3", "M 1 1", "M 0x1 0 L 1 1", "M inf 0 L 1 1", "M 1e999 0 L 1 1"})
    EXPECT_FALSE(ParsePathData(data)) << data;
  EXPECT_TRUE(ParsePathUrl("path:M 0 0 L 4 5"));
  EXPECT_TRUE(ParsePathUrl("PATH:M 0 0 L 4 5"));
  EXPECT_FALSE(ParsePathUrl("theme:h-progress-back"));
  EXPECT_FALSE(ParsePathUrl("this://app/path:M 0 0 L 4 5"));
}

TEST(VectorPath, FitsItsBoundsIntoTheTarget) {
  VectorPath arrow = *ParsePathData("M 0 0 L 4 5 L 8 0");
  EXPECT_EQ(Text(arrow.Bounds()), "0,0 8x5");
  EXPECT_EQ(Text(arrow.FittedTo({10, 20, 16, 10})), "10,20 18,30 26,20");
  // Without height a line sits in the middle of the target.
  EXPECT_EQ(Text(ParsePathData("M 2 3 L 6 3")->FittedTo({0, 0, 8, 10})), "0,5 8,5");
}

TEST(VectorPath, TheDropdownArrowIsPlacedFromItsStyle) {
  // At 144 dpi: 0.8em x 0.4em of a 10px font, in the middle of a 40px x 20px box.
  Laid laid(R"(<div #d></div>)",
            "#d { font-size: 10px; width: 40px; height: 20px; foreground-image: url(path:M 0 0 L 4 5 L 8 0); "
            "foreground-size: 0.8em 0.4em; foreground-repeat: no-repeat; foreground-position: 50% 50%; "
            "stroke: rgb(64, 64, 64); stroke-width: 2px; fill: none; }",
            144);
  const Box* d = laid.BoxOf("#d");
  ASSERT_NE(d, nullptr);
  const BoxStyle& s = d->style;
  EXPECT_EQ(s.foreground.url, "path:M 0 0 L 4 5 L 8 0");
  ASSERT_TRUE(s.stroke);
  EXPECT_EQ(s.stroke->ToString(), "#404040");
  EXPECT_FALSE(s.fill);
  EXPECT_DOUBLE_EQ(s.strokeWidth, 3);
  Point natural{8 * 1.5, 5 * 1.5};
  EXPECT_EQ(Text(PlaceImage(s.foreground, *d, natural)), "24,12 12x6");

  struct Case {
    const char* style;
    const char* rect;
  } cases[] = {
      {"foreground-position: right bottom", "48,24 12x6"},
      {"foreground-position: bottom right", "48,24 12x6"},
      {"foreground-position: 4px", "6,12 12x6"},  // the other axis in the middle
      {"foreground-size: 100% 100%", "0,0 60x30"},
      {"foreground-size: 100%", "0,-3.75 60x37.5"},  // the height keeps the proportion, beyond the box
      {"foreground-size: auto", "24,11.25 12x7.5"},
      {"padding: 2px; foreground-clip: content-box; foreground-size: 100% 100%", "3,3 60x30"},
  };
  for (const Case& c : cases) {
    Laid other(R"(<div #d></div>)",
               std::string("#d { font-size: 10px; width: 40px; height: 20px; foreground-size: 0.8em 0.4em; "
                           "foreground-image: url(path:M 0 0 L 4 5 L 8 0); foreground-position: 50% 50%; ") +
                   c.style + "; }",
               144);
    const Box* b = other.BoxOf("#d");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Text(PlaceImage(b->style.foreground, *b, natural)), c.rect) << c.style;
  }
}

}  // namespace
}  // namespace scrt::render
