// The parts of controls that the engine makes rather than the page, in a
// real window under Wine: a check box's tick, drawn by its generated box,
// and a dropdown's arrow button.
#include "WindowUnderTest.h"

#include <gtest/gtest.h>

#include <string>

namespace scrt::render {
namespace {

constexpr const char* kPage = R"~(<html><head><style>
html, body { margin: 0; background-color: white; }
@set check {
  :root { behavior: check; flow: horizontal; font-size: 13.3334px; }
  checkmark { display: block; width: 1.0em; height: 1.0em; border: 0.1em solid black; background-color: white; }
  :root:checked > checkmark::after {
    content: ""; display: block; width: 0.25em; height: 0.60em;
    border: 0 solid black; border-right-width: 0.15em; border-bottom-width: 0.15em;
    transform: translate(0.3em, 0.05em) rotate(45deg);
  }
  :root:checked:rtl > checkmark::after { transform: translate(-0.3em, 0.05em) rotate(45deg); }
}
lu-checkbox { style-set: check; display: block; margin: 10px; }
lu-dropdown { display: block; behavior: dropdown-select; width: 120px; min-height: 20px; margin: 10px;
              background-color: #E1E1E1; border: 1px solid #ADADAD; transition: background-color linear 100ms; }
lu-dropdown:hover { background-color: #0000FF; }
lu-dropdown > button { width: system-scrollbar-width; background-color: #404040; }
lu-dropdown > popup { background-color: white; border: 1px solid #7A7A7A; }
</style><script type="text/tiscript">
function Check() { $(#ltr).state.checked = true; return true; }
function Uncheck() { $(#ltr).state.checked = false; return true; }
</script></head><body>
<lu-checkbox #ltr><checkmark #ltr-mark/></lu-checkbox>
<lu-checkbox #rtl dir="rtl" checked><checkmark #rtl-mark/></lu-checkbox>
<lu-dropdown #dd><popup><option>one</option><option>two</option></popup></lu-dropdown>
</body></html>)~";

class ControlPartsWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    window.files["this://test/parts.htm"] = kPage;
    ASSERT_TRUE(window.Open("this://test/parts.htm", 240, 200));
  }
  static bool Dark(COLORREF c) { return GetRValue(c) < 96 && GetGValue(c) < 96 && GetBValue(c) < 96; }
  // The long stroke of the tick crosses the box a little right of and below
  // its centre; the box's top left corner stays white.
  COLORREF StrokeOf(const char* mark) {
    Rect box = window.BoxOf(window.Get(mark));
    return window.PixelAt({static_cast<int>(box.x) + 9, static_cast<int>(box.y) + 8});
  }
  COLORREF CornerOf(const char* mark) {
    Rect box = window.BoxOf(window.Get(mark));
    return window.PixelAt({static_cast<int>(box.x) + 3, static_cast<int>(box.y) + 3});
  }

  testing::WindowUnderTest window;
};

TEST_F(ControlPartsWindowTest, TheTickShowsWhileTheBoxIsChecked) {
  Rect box = window.BoxOf(window.Get("#ltr-mark"));
  EXPECT_NEAR(box.w, 16, 0.01);
  EXPECT_EQ(StrokeOf("#ltr-mark"), RGB(255, 255, 255));
  // A click on the box checks it: the tick appears.
  window.ClickAt({static_cast<LONG>(box.x + box.w / 2), static_cast<LONG>(box.y + box.h / 2)});
  ASSERT_TRUE(window.Get("#ltr").HasState(dom::State::Checked));
  EXPECT_TRUE(Dark(StrokeOf("#ltr-mark")));
  EXPECT_EQ(CornerOf("#ltr-mark"), RGB(255, 255, 255));
  // Scripts setting the state show and hide it too.
  ASSERT_TRUE(window.view->Call("Uncheck", {}).ok);
  EXPECT_EQ(StrokeOf("#ltr-mark"), RGB(255, 255, 255));
  ASSERT_TRUE(window.view->Call("Check", {}).ok);
  EXPECT_TRUE(Dark(StrokeOf("#ltr-mark")));
  // Right to left the box stands at the right and the tick, moved the other
  // way, stands in it as it does left to right.
  EXPECT_GT(window.BoxOf(window.Get("#rtl-mark")).x, 200);
  EXPECT_TRUE(Dark(StrokeOf("#rtl-mark")));
  EXPECT_EQ(CornerOf("#rtl-mark"), RGB(255, 255, 255));
}

TEST_F(ControlPartsWindowTest, TheArrowButtonEndsTheFieldAndOpensTheListUnderTheDropdown) {
  dom::Element& dropdown = window.Get("#dd");
  dom::Element* button = dropdown.SelectFirst("> button");
  ASSERT_NE(button, nullptr);
  Rect field = window.BoxOf(dropdown), arrow = window.BoxOf(*button);
  EXPECT_EQ(arrow.w, 17);
  EXPECT_EQ(arrow.Right(), field.Right() - 1);
  EXPECT_EQ(arrow.h, field.h - 2);
  EXPECT_EQ(window.PixelAt({static_cast<int>(arrow.x + arrow.w / 2), static_cast<int>(arrow.y + arrow.h / 2)}), RGB(64, 64, 64));
  window.ClickAt({static_cast<LONG>(arrow.x + arrow.w / 2), static_cast<LONG>(arrow.y + arrow.h / 2)});
  ASSERT_TRUE(dropdown.HasState(dom::State::Expanded));
  Rect list = window.BoxOf(*dropdown.SelectFirst("popup"));
  EXPECT_EQ(list.x, field.x);
  EXPECT_EQ(list.y, field.Bottom());
  EXPECT_EQ(list.w, field.w);
}

TEST_F(ControlPartsWindowTest, AHoverTransitionRunsToItsEndInTheWindow) {
  dom::Element& dropdown = window.Get("#dd");
  Rect field = window.BoxOf(dropdown);
  POINT inside{static_cast<LONG>(field.x + 10), static_cast<LONG>(field.y + field.h / 2)};
  EXPECT_EQ(window.PixelAt(inside), RGB(0xE1, 0xE1, 0xE1));
  PostMessageW(window.hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(inside.x, inside.y));
  EXPECT_EQ(window.PixelBecoming(inside, RGB(0, 0, 0xFF)), RGB(0, 0, 0xFF));
}

}  // namespace
}  // namespace scrt::render
