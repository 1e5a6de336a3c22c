#include "Fixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace scrt::dom {
namespace {

using testing::TestView;

class TransitionTest : public ::testing::Test {
protected:
  void SetUp() override {
    doc = Document::FromHtml(view.env, "this://app/page.htm", R"(<html><head><style>
        #f:tab-focus { outline: 4px solid #123456; transition: outline linear 80ms; }
        #d { border: 1px solid #ADADAD; color: black; transition: border linear 200ms, color ease-in 200ms; }
        #d:hover { border-color: #0078D7; color: white; }
      </style></head><body><div #f/><div #d/></body></html>)");
    f = doc->SelectFirst("#f");
    d = doc->SelectFirst("#d");
    f->Style(), d->Style();  // shown once: the first style takes no transition
  }
  void Advance(std::int64_t ms) { AdvanceVirtualTime(view.clock, view.timers, ms); }

  TestView view;
  std::shared_ptr<Document> doc;
  Element* f = nullptr;
  Element* d = nullptr;
};

TEST_F(TransitionTest, AnOutlineTransitionGrowsTheOutlineAndGoesWithItsRule) {
  EXPECT_EQ(f->StyleValue("outline-width"), "");
  f->SetState(State::TabFocus, true);
  // A longhand that was not there starts from nothing; style and colour show at once.
  EXPECT_EQ(f->StyleValue("outline-width"), "0px");
  EXPECT_EQ(f->StyleValue("outline-style"), "solid");
  EXPECT_EQ(f->StyleValue("outline-color"), "#123456");
  Advance(40);
  EXPECT_EQ(f->StyleValue("outline-width"), "2px");
  Advance(60);
  EXPECT_EQ(f->StyleValue("outline-width"), "4px");
  EXPECT_EQ(view.env.Animator().Count(), 0u);
  // Losing the focus loses the rule that names the transition: the outline goes at once.
  f->SetState(State::TabFocus, false);
  EXPECT_EQ(f->StyleValue("outline-width"), "");
  EXPECT_EQ(f->StyleValue("outline-style"), "");
}

TEST_F(TransitionTest, ABorderTransitionMovesEverySidesColourAndTurnsBackFromWhereItIs) {
  auto mix = [](Color a, Color b, double p) {
    auto c = [p](int x, int y) { return static_cast<std::uint8_t>(std::lround(x + (y - x) * p)); };
    return Color{c(a.r, b.r), c(a.g, b.g), c(a.b, b.b), 255}.ToString();
  };
  const Color grey{0xAD, 0xAD, 0xAD}, blue{0x00, 0x78, 0xD7};
  d->SetState(State::Hover, true);
  EXPECT_EQ(d->StyleValue("border-top-color"), grey.ToString());
  Advance(100);
  std::string half = mix(grey, blue, 0.5);
  for (const char* side : {"top", "right", "bottom", "left"})
    EXPECT_EQ(d->StyleValue(std::string("border-") + side + "-color"), half) << side;
  EXPECT_EQ(d->StyleValue("border-top-width"), "1px");  // unchanged values stay as they are
  // Ease-in has run less than half its way at half its time.
  std::optional<Color> text = ParseColor(d->StyleValue("color"));
  ASSERT_TRUE(text);
  EXPECT_GT(text->r, 0);
  EXPECT_LT(text->r, 100);

  // Leaving halfway turns back from the colour shown. A transition starts
  // when the style is next read, which the view does after every change.
  d->SetState(State::Hover, false);
  d->Style();
  Advance(100);
  EXPECT_EQ(d->StyleValue("border-left-color"), mix(*ParseColor(half), grey, 0.5));
  Advance(150);
  EXPECT_EQ(d->StyleValue("border-left-color"), "#ADADAD");
  EXPECT_EQ(d->StyleValue("color"), "black");
  EXPECT_EQ(view.env.Animator().Count(), 0u);
}

}  // namespace
}  // namespace scrt::dom
