// The theme's progress bar: how far it has come, what its pictures draw at
// 0, 50 and 100 percent and in right-to-left layouts, and the highlight that
// moves over the fill only while the bar is neither empty nor full.
#include "LayoutFixture.h"
#include "render/ThemeImage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace scrt::render {
namespace {

using testing::Laid;

// Writes down the rectangles drawn, with their colour.
class Recorder : public view::Graphics {
public:
  std::vector<std::string> shapes;
  void PushLayer(Area) override {}
  void PopLayer() override {}
  void Rectangle(double x, double y, double w, double h, const Pen& pen) override {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%g,%g %gx%g %s", x, y, w, h, pen.fill ? pen.fill->ToString().c_str() : "-");
    shapes.push_back(buf);
  }
  void Ellipse(double, double, double, double, const Pen&) override { shapes.push_back("ellipse"); }
  void Line(double, double, double, double, const Pen&) override { shapes.push_back("line"); }
};

TEST(ThemeImage, NamesOfTheProgressPictures) {
  EXPECT_EQ(ParseThemeUrl("theme:h-progress-back"), ThemePart::ProgressBack);
  EXPECT_EQ(ParseThemeUrl("Theme:H-Progress-Fill"), ThemePart::ProgressFill);
  EXPECT_EQ(ParseThemeUrl("theme:h-progress-move-overlay"), ThemePart::ProgressOverlay);
  EXPECT_EQ(ParseThemeUrl("theme:v-progress-back"), ThemePart::None);
  EXPECT_EQ(ParseThemeUrl("this://app/theme:h-progress-back"), ThemePart::None);
}

TEST(ThemeImage, TheFractionIsTheValueOverTheMaximum) {
  struct Case {
    const char* attributes;
    int value;
    double fraction;
  } cases[] = {
      {"max=\"32768\"", 16384, 0.5}, {"max=\"32768\"", 32768, 1}, {"max=\"32768\"", 0, 0},
      {"", 25, 0.25},                  // without a maximum, 100
      {"max=\"wide\"", 50, 0.5},       // a maximum that is no number counts as none
      {"max=\"10\"", 20, 1},           // beyond the maximum: full
  };
  for (const Case& c : cases) {
    Laid laid(std::string("<div #p ") + c.attributes + "></div>", "#p { behavior: progress; }");
    dom::Element* p = laid.Element("#p");
    ASSERT_NE(p, nullptr);
    p->SetValue(c.value);
    EXPECT_DOUBLE_EQ(ProgressFraction(*p), c.fraction) << c.attributes << " " << c.value;
  }
  Laid plain("<div #p>text</div>");
  EXPECT_DOUBLE_EQ(ProgressFraction(*plain.Element("#p")), 0);  // no value of a bar
}

TEST(ThemeImage, TrackAndFillAtNoneHalfAndAll) {
  const Rect bar{0, 0, 100, 20};
  Recorder back;
  EXPECT_FALSE(DrawThemePart(back, ThemePart::ProgressBack, bar, {}));
  EXPECT_EQ(back.shapes, (std::vector<std::string>{"0,0 100x20 #BCBCBC", "1,1 98x18 #E6E6E6"}));

  struct Case {
    double fraction;
    bool rtl;
    double scale;
    std::vector<std::string> shapes;
  } cases[] = {
      {0, false, 1, {}},
      {0.5, false, 1, {"1,1 49x18 #06B025"}},
      {1, false, 1, {"1,1 98x18 #06B025"}},
      {0.5, true, 1, {"50,1 49x18 #06B025"}},  // from the right
      {0.5, false, 2, {"2,2 48x16 #06B025"}},  // the frame grows with the display scale
  };
  for (const Case& c : cases) {
    Recorder fill;
    ThemeState state;
    state.fraction = c.fraction, state.rtl = c.rtl, state.scale = c.scale;
    EXPECT_FALSE(DrawThemePart(fill, ThemePart::ProgressFill, bar, state));
    EXPECT_EQ(fill.shapes, c.shapes) << c.fraction << " " << c.rtl << " " << c.scale;
  }
}

TEST(ThemeImage, TheHighlightMovesOverTheFillWhileTheBarRuns) {
  const Rect bar{0, 0, 100, 20};
  // The columns of the highlight drawn at a time, after the fill.
  auto highlight = [&](double fraction, bool rtl, std::int64_t now, std::optional<Rect>* moving = nullptr) {
    Recorder r;
    ThemeState state;
    state.fraction = fraction, state.rtl = rtl, state.highlight = true, state.nowMs = now;
    std::optional<Rect> area = DrawThemePart(r, ThemePart::ProgressFill, bar, state);
    if (moving) *moving = area;
    std::vector<double> columns;
    for (std::size_t i = 1; i < r.shapes.size(); ++i) {
      double x = 0, y = 0, w = 0, h = 0;
      std::sscanf(r.shapes[i].c_str(), "%lg,%lg %lgx%lg", &x, &y, &w, &h);
      EXPECT_EQ(w, 1);
      EXPECT_EQ(h, 18);
      EXPECT_NE(r.shapes[i].find("rgba(255,255,255,"), std::string::npos) << r.shapes[i];
      columns.push_back(x);
    }
    return columns;
  };
  std::optional<Rect> moving;
  std::vector<double> at1000 = highlight(0.5, false, 1000, &moving);
  ASSERT_TRUE(moving);
  EXPECT_EQ(moving->x, 1);  // the fill is drawn again while the band moves
  EXPECT_EQ(moving->w, 49);
  ASSERT_FALSE(at1000.empty());
  // A quarter of the groove wide, kept inside the fill.
  EXPECT_GE(at1000.front(), 1);
  EXPECT_LT(at1000.back(), 50);
  std::vector<double> at1200 = highlight(0.5, false, 1200);
  ASSERT_FALSE(at1200.empty());
  EXPECT_GT(at1200.front(), at1000.front());
  // A sweep later it is back where it was.
  EXPECT_EQ(highlight(0.5, false, 1000 + progress_look::kSweepMs), at1000);
  // Right to left it comes from the right.
  std::vector<double> rtl = highlight(0.5, true, 1000);
  ASSERT_FALSE(rtl.empty());
  EXPECT_GE(rtl.front(), 50);
  // Empty or full, the bar rests.
  EXPECT_TRUE(highlight(0, false, 1000, &moving).empty());
  EXPECT_FALSE(moving);
  EXPECT_TRUE(highlight(1, false, 1000, &moving).empty());
  EXPECT_FALSE(moving);
}

}  // namespace
}  // namespace scrt::render
