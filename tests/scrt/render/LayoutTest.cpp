/*
 * Checks the boxes and text fragments that the layout makes of small documents. Plain cases are
 * rows of a table: one parameterised test builds a Laid from each row and compares the absolute
 * boxes of the selected elements with the expected ones. The tests after the table look inside the
 * box tree, at generated boxes, the parts of a dropdown, text fragments, pictures and frames.
 * Positions can be worked out by hand, since a character is half the font size wide: 5 pixels for
 * a 10px font at 96 dpi.
 */
#include "LayoutFixture.h"
#include "render/HitTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>
#include <ostream>

namespace scrt::render {

// Stands outside the unnamed namespace, next to Rect's own scope, because GoogleTest finds it by
// argument-dependent lookup when it prints a failed comparison.
std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "(" << r.x << ", " << r.y << ", " << r.w << " x " << r.h << ")";
}

namespace {

using testing::Laid;

// Compares with a tolerance, since shares such as 200.0 / 3 have no exact binary form. As a plain
// predicate it serves EXPECT_PRED2, which prints both rectangles on failure.
bool Near(const Rect& a, const Rect& b) {
  return std::abs(a.x - b.x) < 0.01 && std::abs(a.y - b.y) < 0.01 && std::abs(a.w - b.w) < 0.01 &&
         std::abs(a.h - b.h) < 0.01;
}

// The box is the border box in device pixels from the view's top left corner; -1 in all four
// fields means that the element has no box.
struct Expected {
  const char* selector;
  Rect box;
};

struct Case {
  const char* name;
  const char* body;
  const char* css;
  std::vector<Expected> boxes;
  // Comes last so that a row can leave it out; the row on DPI scaling sets 144, which makes 100px
  // into 150 device pixels.
  double dpi = 96;
};

// Expected boxes include padding and border but not margins. In the first row the width is 400 - 2
// * 10 = 380 and the height 20 + 2 * 5 + 2 * 2 = 34. Adjoining margins add up instead of
// collapsing: 10 + 5 + 3 puts the second block at 18. Widths of * and 2* split the free 300 - 100
// = 200 as one to two. The text "abcd" is 4 * 5 = 20 wide, so it is centred at (400 - 20) / 2 =
// 190. A height of 10% counts the positioned ancestor's padding: a tenth of 100 + 2 * 5 is 11.
const Case kCases[] = {
    {"block box with margin, border and padding",
     R"~(<div #a style="margin: 10px; padding: 5px; border: 2px solid red; height: 20px"></div>)~",
     "",
     {{"#a", {10, 10, 380, 34}}}},
    {"blocks stack downwards and margins add up",
     R"~(<div #a style="height: 10px; margin-bottom: 5px"></div><div #b style="height: 10px; margin-top: 3px"></div>)~",
     "",
     {{"#a", {0, 0, 400, 10}}, {"#b", {0, 18, 400, 10}}}},
    {"horizontal flow shares the free width among * widths",
     R"~(<div #row style="flow: horizontal; width: 300px; height: 20px"><div #a style="width: 100px"></div><div #b style="width: *"></div><div #c style="width: 2*"></div></div>)~",
     "",
     {{"#a", {0, 0, 100, 0}}, {"#b", {100, 0, 200.0 / 3, 0}}, {"#c", {100 + 200.0 / 3, 0, 400.0 / 3, 0}}}},
    {"* height fills the row across a horizontal flow",
     R"~(<div style="flow: horizontal; height: 40px"><div #a style="width: 10px; height: *; margin-top: 5px"></div></div>)~",
     "",
     {{"#a", {0, 5, 10, 35}}}},
    {"a * top margin pushes the last block to the bottom",
     R"~(<div #top style="height: 20px"></div><div #foot style="margin-top: *; height: 30px"></div>)~",
     "",
     {{"#top", {0, 0, 400, 20}}, {"#foot", {0, 270, 400, 30}}}},
    {"* heights share the free height of a vertical flow, limited by max-height",
     R"~(<div #a style="height: *"></div><div #b style="height: *; max-height: 50px"></div><div #c style="height: 100px"></div>)~",
     "",
     {{"#a", {0, 0, 400, 100}}, {"#b", {0, 100, 400, 50}}, {"#c", {0, 150, 400, 100}}}},
    {"spacing between the children of a flow",
     R"~(<div style="flow: horizontal; border-spacing: 7px"><div #a style="width: 10px; height: 5px"></div><div #b style="width: 10px; height: 5px"></div></div>)~",
     "",
     {{"#b", {17, 0, 10, 5}}}},
    {"stack layers lie on each other and fill the stack",
     R"~(<div #s style="flow: stack; width: 200px; height: 100px"><div #a></div><div #b style="height: 30px"></div></div>)~",
     "",
     {{"#a", {0, 0, 200, 100}}, {"#b", {0, 0, 200, 30}}}},
    {"min and max widths bound a * width",
     R"~(<div style="flow: horizontal"><div #a style="width: *; max-width: 100px; height: 1px"></div><div #b style="width: 10px; min-width: 40px; height: 1px"></div></div>)~",
     "",
     {{"#a", {0, 0, 100, 1}}, {"#b", {100, 0, 40, 1}}}},
    {"inline-block shrinks to its text and centres by horizontal-align",
     R"~(<div style="horizontal-align: center; font-size: 10px; line-height: 100%"><span #t style="display: inline-block">abcd</span></div>)~",
     "",
     {{"#t", {190, 0, 20, 10}}}},
    {"text wraps at spaces to the width of its box",
     R"~(<div #p style="width: 50px; font-size: 10px; line-height: 100%">aaaa bbbb cccc</div>)~",
     "",
     {{"#p", {0, 0, 50, 20}}}},
    {"white-space nowrap keeps one line",
     R"~(<div #p style="width: 50px; font-size: 10px; line-height: 100%; white-space: nowrap">aaaa bbbb cccc</div>)~",
     "",
     {{"#p", {0, 0, 50, 10}}}},
    {"a line break starts a new line and inline text joins blocks in flow",
     R"~(<div #p style="font-size: 10px; line-height: 12px">one<br>two</div><div #q style="height: 4px"></div>)~",
     "",
     {{"#p", {0, 0, 400, 24}}, {"#q", {0, 24, 400, 4}}}},
    {"right to left reverses a horizontal flow",
     R"~(<div style="flow: horizontal; direction: rtl; width: 100px"><div #a style="width: 10px; height: 1px"></div><div #b style="width: 20px; height: 1px"></div></div>)~",
     "",
     {{"#a", {90, 0, 10, 1}}, {"#b", {70, 0, 20, 1}}}},
    {"relative offsets move a box without moving the others",
     R"~(<div #a style="position: relative; left: 5px; top: 7px; height: 10px"></div><div #b style="height: 10px"></div>)~",
     "",
     {{"#a", {5, 7, 400, 10}}, {"#b", {0, 10, 400, 10}}}},
    {"absolute boxes leave the flow and place by their offsets; * fills",
     R"~(<div #p style="position: relative; width: 100px; height: 80px; padding: 10px"><div #o style="position: absolute; width: *; height: *"></div><div #x style="position: absolute; right: 0; bottom: 0; width: 20px; height: 10px"></div><div #n style="height: 5px"></div></div>)~",
     "",
     {{"#o", {0, 0, 120, 100}}, {"#x", {100, 90, 20, 10}}, {"#n", {10, 10, 100, 5}}}},
    {"visibility none takes the box out, hidden keeps its place",
     R"~(<div #a style="visibility: none; height: 10px"></div><div #b style="visibility: hidden; height: 10px"></div><div #c style="height: 10px"></div>)~",
     "",
     {{"#a", {-1, -1, -1, -1}}, {"#b", {0, 0, 400, 10}}, {"#c", {0, 10, 400, 10}}}},
    {"em lengths follow the font size",
     R"~(<div #a style="font-size: 20px; width: 2em; height: 1.5em; padding-left: 0.5em"></div>)~",
     "",
     {{"#a", {0, 0, 50, 30}}}},
    {"px are scaled by the display's DPI",
     R"~(<div #a style="width: 100px; height: 20px; margin-left: 10px"></div>)~",
     "",
     {{"#a", {15, 0, 150, 30}}},
     144},
    {"vertical-align middle centres a flow's content",
     R"~(<div style="height: 100px; vertical-align: middle"><div #a style="height: 20px"></div></div>)~",
     "",
     {{"#a", {0, 40, 400, 20}}}},
    {"absolute boxes place against the nearest positioned ancestor, not their parent",
     R"~(<div #g style="position: relative; margin-left: 10px; padding: 5px; height: 100px"><div #s style="margin-top: 20px; height: 10px"><div #a style="position: absolute; right: 0; top: 0; width: 10px; height: 10%"></div></div></div>)~",
     "",
     {{"#a", {390, 0, 10, 11}}, {"#s", {15, 25, 380, 10}}}},
    {"without a positioned ancestor the document holds them",
     R"~(<div style="margin: 20px"><div style="margin: 7px"><div #a style="position: absolute; left: 5px; bottom: 5px; width: 10px; height: 10px"></div></div></div>)~",
     "",
     {{"#a", {5, 285, 10, 10}}}},
    {"fixed boxes place against the view",
     R"~(<div style="position: relative; left: 30px; top: 40px; height: 50px"><div #f style="position: fixed; right: 0; bottom: 0; width: 10px; height: 10px"></div><div #a style="position: absolute; left: 0; top: 0; width: 5px; height: 5px"></div></div>)~",
     "",
     {{"#f", {390, 290, 10, 10}}, {"#a", {30, 40, 5, 5}}}},
    {"an inline-block stands on the baseline of the words around it",
     R"~(<div #p style="width: 100px; font-size: 10px; line-height: 10px">ab <span #ib style="display: inline-block; width: 20px; height: 30px"></span> cd</div>)~",
     "",
     {{"#ib", {15, 0, 20, 30}}, {"#p", {0, 0, 100, 32}}}},
    {"an inline-block wraps with the words",
     R"~(<div #p style="width: 30px; font-size: 10px; line-height: 10px">ab <span #ib style="display: inline-block; width: 20px; height: 30px"></span> cd</div>)~",
     "",
     {{"#ib", {0, 10, 20, 30}}, {"#p", {0, 0, 30, 52}}}},
    {"an inline-block with text aligns its last line's baseline",
     R"~(<div style="font-size: 10px; line-height: 10px">ab <span #ib style="display: inline-block; padding: 5px; font-size: 20px; line-height: 20px">X</span></div>)~",
     "",
     {{"#ib", {15, 0, 20, 30}}}},
    {"content alignment passes to the rows inside and lines up their children",
     R"~(<div style="horizontal-align: center"><div style="flow: horizontal"><div #a style="width: 100px; height: 10px"></div></div></div>)~",
     "",
     {{"#a", {150, 0, 100, 10}}}},
    {"left and right are the screen's sides right to left too; start follows the direction",
     R"~(<div dir="rtl"><div style="horizontal-align: left"><div #l style="width: 100px; height: 10px"></div></div><div style="horizontal-align: start"><div #s style="width: 100px; height: 10px"></div></div></div>)~",
     "",
     {{"#l", {0, 0, 100, 10}}, {"#s", {300, 10, 100, 10}}}},
    {"generated blocks come first and last among their element's children",
     R"~(<div #p><div #a style="height: 10px"></div></div><div #q><div #b style="height: 10px"></div></div>)~",
     "#p::before { content: ''; display: block; height: 5px; } #p:after { content: \"\"; display: block; height: 7px; }"
     "#q::before { display: block; height: 5px; } #q::after { content: none; display: block; height: 5px; }",
     {{"#a", {0, 5, 400, 10}}, {"#p", {0, 0, 400, 22}}, {"#b", {0, 22, 400, 10}}, {"#q", {0, 22, 400, 10}}}},
    {"generated text stands among the words of its element",
     R"~(<div style="font-size: 10px; line-height: 10px">x<span #ib style="display: inline-block; width: 20px; height: 10px"></span></div>)~",
     "div::before { content: 'ab '; } div::after { content: \"c\"; display: inline-block; width: 30px; }",
     {{"#ib", {20, 0, 20, 10}}}},
    {"style sheet classes reach the layout; max-content width",
     R"~(<div class="tight"><div #a style="width: 30px; height: 1px"></div><div #b style="height: 1px"></div></div>)~",
     ".tight { width: max-content; }",
     {{".tight", {0, 0, 30, 2}}, {"#b", {0, 1, 30, 1}}}},
};

// Holds no state: each test builds its own document from its parameter, so rows cannot affect one
// another.
class LayoutTable : public ::testing::TestWithParam<Case> {};

TEST_P(LayoutTable, ProducesTheBoxes) {
  const Case& c = GetParam();
  Laid laid(c.body, c.css, c.dpi);
  // Stops here without a tree, because At would then report -1 for each selector and hide the real
  // cause.
  ASSERT_NE(laid.root, nullptr);
  // An EXPECT rather than an ASSERT, so that one wrong box does not keep the row's other boxes
  // from being compared. The message names the row and the selector, as the loop shares one source
  // line.
  for (const Expected& e : c.boxes) EXPECT_PRED2(Near, laid.At(e.selector), e.box) << c.name << ": " << e.selector;
}

// Makes one test of each row, so a new case needs only a new entry in the table.
INSTANTIATE_TEST_SUITE_P(Documents, LayoutTable, ::testing::ValuesIn(kCases));

// The outer element centres its content, and that alignment reaches the rows inside it. A
// generated block without margins must still keep to the start edge, which is the left for #m and
// the right for #r.
TEST(Layout, AGeneratedBlockStandsAtTheStartEdgeWhateverItsElementCentres) {
  Laid laid(R"~(<div style="horizontal-align: center"><div #m></div><div #r dir="rtl"></div></div>)~",
            "#m, #r { width: 20px; height: 20px; } #m::after, #r::after { content: ''; display: block; width: 4px; height: 10px; }"
            "#m::before { content: ''; display: block; width: 4px; height: 5px; margin-left: 8px; }");
  const Box* m = laid.BoxOf("#m");
  const Box* r = laid.BoxOf("#r");
  // The sizes are asserted before the children are indexed: #m has a block before and one after,
  // #r only the one after.
  ASSERT_EQ(m->children.size(), 2u);
  ASSERT_EQ(r->children.size(), 1u);
  // A generated box has no element of its own, so tests reach it through its parent's children
  // instead of by selector.
  EXPECT_EQ(m->children[0]->element, nullptr);
  // With margins of its own it follows the alignment: 8 + half of 20 - 8 - 4.
  EXPECT_PRED2(Near, m->children[0]->rect, (Rect{12, 0, 4, 5}));
  // No margins, so x stays 0 where centring would give (20 - 4) / 2 = 8; y is 5 because the block
  // before it is 5 high.
  EXPECT_PRED2(Near, m->children[1]->rect, (Rect{0, 5, 4, 10}));
  // Right to left the start edge is on the right: 20 - 4 = 16.
  EXPECT_PRED2(Near, r->children[0]->rect, (Rect{16, 0, 4, 10}));
  // A press on it is a press on its element.
  Rect tick = m->children[1]->Absolute();
  // The hit test takes a point in the root's coordinates, hence the absolute box; one pixel
  // inwards keeps the point off the edge.
  EXPECT_EQ(HitTest(*laid.root, {tick.x + 1, tick.y + 1}), laid.Element("#m"));
}

// The page writes neither field nor button, so both children come from the dropdown's behavior. At
// 96 dpi the content starts at 1 of border + 2 of padding = 3 and is 200 wide, which ends it at
// 203. The button takes the last 17, from 186, and the field the 183 before it. The content is 16
// high (1.6 * 10), so the field's line of 12 is centred 2 below the border, at 3.
TEST(Layout, ADropdownIsARowOfItsFieldAndItsArrowButton) {
  const char* css =
      "lu-dropdown { behavior: dropdown-select; display: block; width: 200px; font-size: 10px; min-height: 1.6em;"
      "  border: 1px solid black; padding-left: 0.2em; }"
      "lu-dropdown > button { width: system-scrollbar-width; }";
  const char* body = R"~(<lu-dropdown #dd><popup><option>one</option><option selected>two</option></popup></lu-dropdown>
                         <lu-dropdown #rtl dir="rtl"><popup><option selected>three</option></popup></lu-dropdown>)~";
  // Hides the table's Case inside this test. The second dropdown lies under the first, which is 16
  // + 2 * 1 = 18 high, so its button starts at y = 19. Values for 144 dpi are those for 96 times
  // 1.5, fractions included: the button's 17 becomes 25.5, not a whole pixel.
  struct Case {
    double dpi;
    Rect button, field, rtlButton;
  } cases[] = {
      {96, {186, 1, 17, 16}, {3, 3, 183, 12}, {3, 19, 17, 16}},
      {144, {279, 1.5, 25.5, 24}, {4.5, 4.5, 274.5, 18}, {4.5, 28.5, 25.5, 24}},
  };
  for (const Case& c : cases) {
    Laid laid(body, css, c.dpi);
    ASSERT_NE(laid.root, nullptr);
    EXPECT_PRED2(Near, laid.At("#dd > button"), c.button) << c.dpi;
    // Right to left the button moves to the left end of the content, just after border and padding
    // at x = 3.
    EXPECT_PRED2(Near, laid.At("#rtl > button"), c.rtlButton) << c.dpi;
    const Box* dd = laid.BoxOf("#dd");
    ASSERT_EQ(dd->children.size(), 2u);
    // The field is the first child in both directions: children keep their logical order, and only
    // their positions are mirrored.
    const Box& field = *dd->children.front();
    EXPECT_PRED2(Near, field.Absolute(), c.field) << c.dpi;
    ASSERT_EQ(field.text.size(), 1u);
    // The selected option is the second one, so a field that merely took the first option would
    // fail.
    EXPECT_EQ(field.text[0].text, "two");
    EXPECT_EQ(field.style.background.a, 0) << "the field shows the dropdown's own background";
    const Box& rtlField = *laid.BoxOf("#rtl")->children.front();
    // Only the left side has padding, so the mirrored field must end exactly at the inner edge of
    // the right border.
    EXPECT_NEAR(rtlField.Absolute().Right(), laid.At("#rtl").Right() - laid.BoxOf("#rtl")->border.right, 0.01) << c.dpi;
  }
}

TEST(Layout, TextLinesAlign) {
  Laid centred(R"~(<div #p style="width: 100px; font-size: 10px; text-align: center">ab cd</div>)~");
  const Box* p = centred.BoxOf("#p");
  ASSERT_NE(p, nullptr);
  ASSERT_EQ(p->text.size(), 1u);  // the words of one element run together
  EXPECT_EQ(p->text[0].text, "ab cd");
  EXPECT_DOUBLE_EQ(p->text[0].rect.x, 37.5);
}

// The width of 28 is chosen with care: "aa bb" would fit in 25, but "aa bbcc" needs 35. No space
// parts "bb" from "cc", so both must move to the second line although they belong to different
// elements.
TEST(Layout, WordsWithoutASpaceBetweenThemBreakTogether) {
  Laid laid(R"~(<div #p style="width: 28px; font-size: 10px; line-height: 10px">aa <b #b>bb</b>cc</div>)~");
  const Box* p = laid.BoxOf("#p");
  ASSERT_NE(p, nullptr);
  std::vector<std::pair<std::string, Rect>> fragments;
  for (const TextFragment& f : p->text) fragments.push_back({f.text, f.rect});
  // Words of different elements do not merge: "aa", the bold "bb" and "cc" each make a fragment,
  // in that order.
  ASSERT_EQ(fragments.size(), 3u);
  EXPECT_EQ(fragments[1].first, "bb");
  EXPECT_PRED2(Near, fragments[1].second, (Rect{0, 10, 10, 10}));
  // Follows "bb" directly on the second line, at 2 * 5 = 10 with no gap.
  EXPECT_PRED2(Near, fragments[2].second, (Rect{10, 10, 10, 10}));
}

// Fragments left to right on the screen: their text (in reading order),
// left edge and direction. Hebrew letters stand for right-to-left words.
struct Shown {
  std::string text;
  double x;
  bool rtl;
  // Lets EXPECT_EQ compare whole vectors of fragments while x keeps the same tolerance as Near;
  // text and direction must match exactly.
  bool operator==(const Shown& o) const { return text == o.text && std::abs(x - o.x) < 0.01 && rtl == o.rtl; }
};

// Lives in the same unnamed namespace as Shown, so that lookup finds it when a vector of fragments
// is printed.
std::ostream& operator<<(std::ostream& out, const Shown& r) {
  return out << "{" << r.text << " @" << r.x << (r.rtl ? " rtl" : "") << "}";
}

// Picks the fragments of the line whose top is at y. It does not sort them, so the expected lists
// also check that the layout stores a line's fragments from left to right.
std::vector<Shown> Runs(const Box& box, double y) {
  std::vector<Shown> shown;
  for (const TextFragment& f : box.text)
    if (std::abs(f.rect.y - y) < 0.01) shown.push_back({f.text, f.rect.x, f.rtl});
  return shown;
}

TEST(Layout, MixedDirectionsReadInOrderOnEachLine) {
  // Each letter takes two bytes in UTF-8 but counts as one character of width, so the three-letter
  // word is 15 wide.
  const std::string alef = "\u05D0", bet = "\u05D1", gimel = "\u05D2", vav = "\u05D5";
  const std::string hebrew = alef + bet + gimel;
  // Right to left: Latin words and numbers keep their order in the line,
  // which starts at the right.
  Laid rtl("<div #p style='width: 100px; font-size: 10px; direction: rtl'>" + hebrew + " de 12 " + vav + ".</div>");
  const Box* p = rtl.BoxOf("#p");
  ASSERT_NE(p, nullptr);
  // The line has 12 characters, 60 pixels, and ends at the right edge of 100, so it starts at 40.
  // From the right: the first word covers 85 to 100, a space reaches down to 80, "de 12" covers 55
  // to 80, and after another space the last word with its full stop covers 40 to 50. Taking y from
  // the first fragment spares the test from knowing the line's height.
  EXPECT_EQ(Runs(*p, p->text.at(0).rect.y),
            (std::vector<Shown>{{vav + ".", 40, true}, {"de 12", 55, false}, {hebrew, 85, true}}));

  Laid latin("<div #p style='width: 100px; font-size: 10px; direction: rtl'>ab cd</div>");
  const Box* q = latin.BoxOf("#p");
  ASSERT_NE(q, nullptr);
  // Only the start edge changes for pure Latin text: 100 - 25 = 75, with the words still in one
  // left-to-right fragment.
  EXPECT_EQ(Runs(*q, q->text.at(0).rect.y), (std::vector<Shown>{{"ab cd", 75, false}}));

  // Left to right, a Hebrew phrase inside reads from its right end; lines
  // break in reading order before they are turned.
  Laid ltr("<div #p style='width: 40px; font-size: 10px; line-height: 10px'>ab " + alef + bet + " " + gimel + " " +
           vav + vav + " c</div>");
  const Box* r = ltr.BoxOf("#p");
  ASSERT_NE(r, nullptr);
  // "ab " is 15 wide and the next two words with their space 20, 35 in all; a further space and
  // two letters would need 50, more than the 40 there are. The break is therefore settled first,
  // and the two words left on the line are turned as one phrase.
  EXPECT_EQ(Runs(*r, 0), (std::vector<Shown>{{"ab", 0, false}, {alef + bet + " " + gimel, 15, true}}));
  // The Hebrew word left over comes first in reading order, so it stays left of "c": 2 * 5 for its
  // letters and 5 for the space give 15.
  EXPECT_EQ(Runs(*r, 10), (std::vector<Shown>{{vav + vav, 0, true}, {"c", 15, false}}));

  // A word that runs on into a link, and an inline-block, take their places
  // among the right-to-left words.
  Laid link("<div #p style='width: 100px; font-size: 10px; direction: rtl'>" + vav + "<a>" + hebrew +
            "</a>. " + alef + " <span #ib style='display: inline-block; width: 20px; height: 4px'></span> " + bet +
            "</div>");
  const Box* l = link.BoxOf("#p");
  ASSERT_NE(l, nullptr);
  // From the right edge: one letter down to 95, the link's three down to 80, then the full stop,
  // space and letter down to 65. A space, the inline-block's 20 and another space leave the last
  // letter at 30. The link splits the text into separate fragments although no space stands around
  // it.
  EXPECT_EQ(Runs(*l, l->text.at(0).rect.y),
            (std::vector<Shown>{{bet, 30, true}, {". " + alef, 65, true}, {hebrew, 80, true}, {vav, 95, true}}));
  // The inline-block is a box and not a text fragment, so Runs does not list it. Its place is 65 -
  // 5 - 20 = 40.
  EXPECT_DOUBLE_EQ(link.At("#ib").x, 40);
}

// A broken sequence is one U+FFFD, a neutral: an overlong Hebrew letter
// neither carries its neighbours' direction nor turns them around.
TEST(Layout, BrokenTextTakesNoDirection) {
  // U+05D0 fits in two bytes, so this three-byte form is not valid UTF-8 even though its bits
  // spell the same letter.
  const std::string overlongAlef = "\xE0\x97\x90", bet = "\u05D1";
  Laid laid("<div #p style='width: 100px; font-size: 10px'>ab " + overlongAlef + bet + "</div>");
  const Box* p = laid.BoxOf("#p");
  ASSERT_NE(p, nullptr);
  // The broken sequence counts as one character of width, so the valid letter starts at 4 * 5 =
  // 20. The fragment's text still holds the original bytes.
  EXPECT_EQ(Runs(*p, p->text.at(0).rect.y),
            (std::vector<Shown>{{"ab " + overlongAlef, 0, false}, {bet, 20, true}}));
}

// Sets up its own environment instead of using Laid, which passes the layout no function for
// picture sizes.
TEST(Layout, PicturesTakeTheirNaturalSizeScaledAndKeepTheirShape) {
  dom::VirtualClock clock;
  dom::TimerQueue timers{clock};
  dom::Environment env{timers};
  auto doc = dom::Document::FromHtml(env, "this://app/main.htm",
                                     "<html><body style='margin:0'><img #a src='logo.bmp'>"
                                     "<img #b src='logo.bmp' style='width: 10px'></body></html>");
  FixedTextMetrics metrics;
  std::vector<std::string> asked;
  // At 192 dpi a CSS pixel is two device pixels. The function notes each address it is asked for
  // and answers with the same natural size of 20 x 10.
  Layout layout({&metrics, 192, [&](const std::string& url) {
                   asked.push_back(url);
                   return std::optional<ImageSize>(ImageSize{20, 10});
                 }});
  auto root = layout.Run(doc->Root(), 400, 300);
  // The natural 20 x 10 doubles to 40 x 20.
  EXPECT_PRED2(Near, FindBox(*root, *doc->SelectFirst("#a"))->Absolute(), (Rect{0, 0, 40, 20}));
  // The width of 10px becomes 20, and the height follows the picture's ratio of 2 to 1, giving 10.
  // The second picture lies below the first, at y = 20.
  EXPECT_PRED2(Near, FindBox(*root, *doc->SelectFirst("#b"))->Absolute(), (Rect{0, 20, 20, 10}));
  ASSERT_FALSE(asked.empty());
  // The page names just the file, so the address must have been resolved against that of the
  // document before the layout asked.
  EXPECT_EQ(asked[0], "this://app/logo.bmp");
}

TEST(Layout, FramesHoldTheirDocumentsAndTheirRootsFill) {
  dom::VirtualClock clock;
  dom::TimerQueue timers{clock};
  // Serves the framed page alone and answers nothing for other addresses. The environment gets a
  // pointer to it, so it is declared first and outlives it.
  struct Files : dom::DataSource {
    std::optional<std::string> Fetch(const std::string& url, dom::ResourceKind) override {
      if (url == "this://app/page.htm")
        return std::string("<html><body style='margin:0'><div #inner style='height: *'></div></body></html>");
      return std::nullopt;
    }
  } files;
  dom::Environment env{timers, &files};
  auto doc = dom::Document::FromHtml(
      env, "this://app/main.htm",
      "<html><body style='margin:0'><div style='flow: stack; width: *; height: *'><frame #f src='page.htm'></frame>"
      "</div></body></html>");
  FixedTextMetrics metrics;
  Layout layout({&metrics, 96, {}});
  // The view is 200 x 100, and that size has to pass through the body, the stack and the frame
  // down to the inner document.
  auto root = layout.Run(doc->Root(), 200, 100);
  dom::Element* frame = doc->SelectFirst("#f");
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->FrameDocument(), nullptr);
  // The inner element belongs to the frame's own document, so it is selected there, while its box
  // is looked up from the outer root: both documents share one box tree.
  dom::Element* inner = frame->FrameDocument()->SelectFirst("#inner");
  const Box* box = FindBox(*root, *inner);
  ASSERT_NE(box, nullptr);
  // A * height has something to fill only if the framed document's root takes the frame's full
  // height, so a root shrunk to its content would fail here.
  EXPECT_PRED2(Near, box->Absolute(), (Rect{0, 0, 200, 100}));
}

}  // namespace
}  // namespace scrt::render
