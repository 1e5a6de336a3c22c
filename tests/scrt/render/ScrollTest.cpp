// Scrolling boxes and open popups, laid out natively: where the children of
// a scrolled box stand, what a reveal request and the wheel do, and where an
// open list goes in the viewport.
#include "LayoutFixture.h"
#include "dom/Scroll.h"
#include "render/HitTest.h"
#include "render/Popup.h"
#include "render/Scrolling.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace scrt::render {
namespace {

using testing::Laid;

void Relayout(Laid& laid, double w = 400, double h = 300) {
  Layout layout({&laid.metrics, 96, {}});
  laid.root = layout.Run(laid.doc->Root(), w, h);
}

// A list 50px high holding five rows of 20px: 50px of content beyond its view.
const char* kList =
    R"~(<div #list style="overflow: auto; height: 50px; border: 1px solid black"><div #r1 style="height: 20px"></div><div #r2 style="height: 20px"></div><div #r3 style="height: 20px"></div><div #r4 style="height: 20px"></div><div #r5 style="height: 20px"></div></div><div #after style="height: 10px"></div>)~";

TEST(ScrollTest, AScrolledBoxMovesItsChildrenWithinItsRange) {
  struct Case {
    double asked, shown;
  } cases[] = {{0, 0}, {30, 30}, {50, 50}, {80, 50}, {-10, 0}};
  for (const Case& c : cases) {
    Laid laid(kList);
    laid.Element("#list")->Scroll().top = c.asked;
    Relayout(laid);
    const Box* list = laid.BoxOf("#list");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->scrollRange, 50) << c.asked;
    EXPECT_EQ(list->scrollTop, c.shown) << c.asked;
    EXPECT_TRUE(list->style.clips);
    EXPECT_EQ(laid.At("#r1").y, 1 - c.shown) << c.asked;
    EXPECT_EQ(laid.At("#r3").y, 41 - c.shown) << c.asked;
    // The box keeps its own height, and what follows it does not move.
    EXPECT_EQ(list->rect.h, 52);
    EXPECT_EQ(laid.At("#after").y, 52);
    // The offset asked for survives a layout with room for everything.
    EXPECT_EQ(laid.Element("#list")->Scroll().top, c.asked);
  }
  // Content that fits does not scroll, and boxes that do not scroll ignore
  // an offset.
  Laid fits(R"~(<div #list style="overflow: scroll; height: 100px"><div style="height: 20px"></div></div><div #plain style="height: 20px"><div #in style="height: 40px"></div></div>)~");
  fits.Element("#list")->Scroll().top = 10;
  fits.Element("#plain")->Scroll().top = 10;
  Relayout(fits);
  EXPECT_EQ(fits.BoxOf("#list")->scrollRange, 0);
  EXPECT_EQ(fits.BoxOf("#list")->scrollTop, 0);
  EXPECT_EQ(fits.BoxOf("#plain")->scrollRange, 0);
  EXPECT_EQ(fits.At("#in").y, 100);
  EXPECT_TRUE(ScrollThumb(*fits.BoxOf("#list")).Empty());
}

TEST(ScrollTest, RevealOffsetMovesAsLittleAsShowsTheItem) {
  struct Case {
    double offset, itemTop, itemHeight, expected;
  } cases[] = {
      {0, 10, 20, 0},     // inside
      {0, 40, 20, 10},    // below: its bottom at the view's bottom
      {30, -5, 20, 25},   // above: its top at the view's top
      {0, 20, 80, 20},    // taller than the view: its top at the top
      {20, 0, 50, 20},    // exactly the view
  };
  for (const Case& c : cases)
    EXPECT_EQ(dom::RevealOffset(c.offset, 0, 50, c.itemTop, c.itemHeight), c.expected)
        << c.offset << " " << c.itemTop << " " << c.itemHeight;
  EXPECT_EQ(dom::RevealOffset(0, 10, 50, 70, 20), 30);  // a viewport below the border
}

TEST(ScrollTest, ARevealRequestScrollsTheAncestorsOnceTheElementHasABox) {
  Laid laid(kList);
  laid.Element("#r5")->Scroll().reveal = true;
  Relayout(laid);
  EXPECT_EQ(laid.BoxOf("#list")->scrollTop, 50);
  EXPECT_EQ(laid.Element("#list")->Scroll().top, 50);
  EXPECT_FALSE(laid.Element("#r5")->Scroll().reveal);
  EXPECT_EQ(laid.At("#r5").Bottom(), 51);
  laid.Element("#r2")->Scroll().reveal = true;
  Relayout(laid);
  EXPECT_EQ(laid.BoxOf("#list")->scrollTop, 20);
  EXPECT_EQ(laid.At("#r2").y, 1);

  // Hidden, the request waits for the element to be shown.
  laid.Element("#r4")->SetStyle("display", "none");
  laid.Element("#r4")->Scroll().reveal = true;
  Relayout(laid);
  EXPECT_TRUE(laid.Element("#r4")->Scroll().reveal);
  laid.Element("#r4")->ClearStyle("display");
  Relayout(laid);
  EXPECT_FALSE(laid.Element("#r4")->Scroll().reveal);
  EXPECT_EQ(laid.BoxOf("#list")->scrollTop, 30);
}

TEST(ScrollTest, TheWheelScrollsTheBoxUnderThePointerThreeLinesANotch) {
  Laid laid(kList, "#list { font-size: 5px; }");
  Box& root = *laid.root;
  Point inside{100, 20};
  EXPECT_TRUE(ScrollAt(root, inside, -1));  // towards the user: content moves up
  EXPECT_EQ(laid.BoxOf("#list")->scrollTop, 18);
  EXPECT_EQ(laid.At("#r1").y, 1 - 18);
  EXPECT_TRUE(ScrollAt(root, inside, -2));
  EXPECT_EQ(laid.BoxOf("#list")->scrollTop, 50);  // held at the end
  EXPECT_FALSE(ScrollAt(root, inside, -1));
  EXPECT_EQ(laid.Element("#list")->Scroll().top, 50);
  // What the pointer hits follows the content.
  EXPECT_EQ(HitTest(root, inside), laid.Element("#r4"));
  EXPECT_FALSE(ScrollAt(root, {100, 57}, 1));  // outside the list
  EXPECT_TRUE(ScrollAt(root, inside, 5));
  EXPECT_EQ(laid.BoxOf("#list")->scrollTop, 0);
  // The scroll bar's thumb sits at the end edge, a share of the view long.
  laid.Element("#list")->Scroll().top = 50;
  Relayout(laid);
  Rect thumb = ScrollThumb(*laid.BoxOf("#list"));
  EXPECT_FALSE(thumb.Empty());
  EXPECT_EQ(thumb.Right(), 398);
  EXPECT_EQ(thumb.Bottom(), 51);
  EXPECT_EQ(thumb.h, 25);
}

TEST(PopupTest, PlacePopupPrefersBelowThenAboveThenTheLargerSide) {
  const Rect owner{100, 100, 80, 20};  // bottom at 120 in a 400 x 300 view
  struct Case {
    const char* name;
    Rect owner;
    double w, h;
    bool rtl;
    Rect expected;
  } cases[] = {
      {"below, as wide as the owner", owner, 50, 100, false, {100, 120, 80, 100}},
      {"below, wider than the owner", owner, 120, 180, false, {100, 120, 120, 180}},
      {"no room below: above", {100, 250, 80, 20}, 80, 100, false, {100, 150, 80, 100}},
      {"room on neither side: the larger, cut", {100, 100, 80, 20}, 80, 250, false, {100, 120, 80, 180}},
      {"the larger side above", {100, 200, 80, 20}, 80, 250, false, {100, 0, 80, 200}},
      {"kept inside the viewport", {350, 10, 40, 20}, 100, 50, false, {300, 30, 100, 50}},
      {"right to left, from the owner's right edge", owner, 120, 50, true, {60, 120, 120, 50}},
      {"no wider than the viewport", owner, 500, 50, false, {0, 120, 400, 50}},
  };
  for (const Case& c : cases) {
    Rect r = PlacePopup(c.owner, c.w, c.h, 400, 300, c.rtl);
    EXPECT_TRUE(r == c.expected) << c.name << ": " << r.x << " " << r.y << " " << r.w << " " << r.h;
  }
}

const char* kDropdown =
    R"~(<div style="height: 100px"></div><div #dd style="width: 80px; height: 20px; margin-left: 50px"><popup #list style="border: 1px solid black"><option #o1 style="height: 20px">a</option><option #o2 style="height: 20px">b</option><option #o3 style="height: 20px">c</option></popup></div><div #next style="height: 20px"></div>)~";

TEST(PopupTest, AnOpenPopupLiesOverEverythingUnderItsOwner) {
  Laid laid(kDropdown);
  // Closed, the list takes neither a box nor room.
  EXPECT_EQ(laid.BoxOf("#list"), nullptr);
  EXPECT_EQ(laid.At("#next").y, 120);

  laid.Element("#dd")->SetState(dom::State::Expanded, true);
  Relayout(laid);
  const Box* list = laid.BoxOf("#list");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->parent, laid.root.get());
  EXPECT_EQ(list->style.zIndex, INT_MAX);
  EXPECT_TRUE(laid.At("#list") == (Rect{50, 120, 80, 62}));
  EXPECT_TRUE(laid.At("#o2") == (Rect{51, 141, 78, 20}));
  EXPECT_EQ(laid.At("#next").y, 120);  // the flow does not make room
  // The pointer over the list finds the option, not what lies below.
  EXPECT_EQ(HitTest(*laid.root, {60, 150}), laid.Element("#o2"));
  EXPECT_EQ(laid.BoxOf("#list")->scrollRange, 0);

  // Near the window's bottom it opens above its owner; a viewport too short
  // for either side gives it the larger one, and it scrolls.
  Relayout(laid, 400, 150);
  EXPECT_TRUE(laid.At("#list") == (Rect{50, 38, 80, 62}));
  laid.Element("#dd")->SetStyle("margin-top", "-60px");  // 40px above, 0 below in a 60px view
  Relayout(laid, 400, 60);
  EXPECT_TRUE(laid.At("#list") == (Rect{50, 0, 80, 40}));
  EXPECT_EQ(laid.BoxOf("#list")->scrollRange, 22);
}

TEST(PopupTest, TheOwnersSizeLimitsTheRowsShownAndTheCurrentOptionIsRevealed) {
  Laid laid(kDropdown);
  dom::Element& dd = *laid.Element("#dd");
  dd.SetAttribute("size", "2");
  dd.SetState(dom::State::Expanded, true);
  laid.Element("#o3")->Scroll().reveal = true;
  Relayout(laid);
  const Box* list = laid.BoxOf("#list");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->rect.h, 42);
  EXPECT_EQ(list->scrollRange, 20);
  EXPECT_EQ(list->scrollTop, 20);
  EXPECT_EQ(laid.At("#o3").Bottom(), 120 + 41);
  // Wider content than the owner widens the list.
  laid.Element("#o1")->SetText("a rather long entry");  // 19 characters of 8px
  Relayout(laid);
  EXPECT_EQ(laid.At("#list").w, 19 * 8 + 2);
}

TEST(PopupTest, TheClosedFieldShowsTheTextOfTheChoice) {
  Laid laid(kDropdown, "#dd { behavior: dropdown-select; font-size: 10px; }");
  dom::Element& dd = *laid.Element("#dd");
  // The text stands in the field, the first box of the dropdown's row.
  auto shown = [&] { return laid.BoxOf("#dd")->children.front().get(); };
  ASSERT_NE(laid.BoxOf("#dd"), nullptr);
  EXPECT_TRUE(shown()->text.empty());  // nothing chosen yet
  dd.SetValue(1);
  Relayout(laid);
  const Box* field = shown();
  ASSERT_EQ(field->text.size(), 1u);
  EXPECT_EQ(field->text[0].text, "b");
  // The words belong to the dropdown: a press on them opens the list.
  Rect r = field->text[0].rect.Moved(field->Absolute().x, field->Absolute().y);
  EXPECT_EQ(HitTest(*laid.root, {r.x + 1, r.y + 1}), &dd);
  // A caption of the page's own takes the place of the generated text.
  auto caption = dom::Element::Create("caption");
  caption->SetText("own");
  dd.Insert(caption, 0);
  Relayout(laid);
  EXPECT_EQ(shown()->element, caption.get());
  EXPECT_TRUE(laid.BoxOf("#dd")->text.empty());
}

}  // namespace
}  // namespace scrt::render
