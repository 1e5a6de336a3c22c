// A dropdown and a scrolling list in a real window under Wine: posted mouse
// messages open the list over the page, choose an entry and scroll with the
// wheel, as a person's hand would.
#include "WindowUnderTest.h"

#include <gtest/gtest.h>

#include <string>

namespace scrt::render {
namespace {

// Builds the test page. The short dropdown's three rows fit the 320 x 200 window below their
// field; the long one's thirty rows of 16px need 480px, so that list has to be cut and scrolled.
// The script logs each change event as "id=value", which Changes() reads back.
std::string Page() {
  std::string options;
  for (int i = 0; i < 30; ++i) options += "<option>entry " + std::to_string(i) + "</option>";
  return R"~(<html><head><style>
html, body { margin: 0; }
body { font-family: Arial; font-size: 12px; background-color: #EEE; }
lu-dropdown { display: block; behavior: dropdown-select; prototype: DropdownControl; margin: 10px; width: 100px;
              height: 20px; background-color: #E1E1E1; border: 1px solid #ADADAD; }
lu-dropdown > popup { prototype: DropdownList; background-color: white; border: 1px solid #7A7A7A; }
option { prototype: DropdownOption; height: 16px; }
option.highlighted { color: white; background-color: #0076D7; }
#short > popup > option { height: 20px; }
#list { margin: 10px 130px; height: 60px; overflow: auto; background-color: white; }
#list > div { height: 20px; }
#below { height: 20px; background-color: #09884C; }
</style><script type="text/tiscript">
var changes = [];
class DropdownControl : Element {
  function onMouse(evt) {
    if (evt.type != "mousedown") return false;
    if (!this.state.expanded) this.$(popup).Open();
    return false;
  }
}
class DropdownList : Element {
  this var lastHovered = undefined;
  function Open() {
    for (var option in this.$$(option)) if (option.state.current) option.scrollToView();
  }
  property LastHovered(v) {
    get return this.lastHovered;
    set {
      if (this.lastHovered) this.lastHovered.attributes.toggleClass("highlighted", false);
      this.lastHovered = v;
      if (v) v.attributes.toggleClass("highlighted", true);
    }
  }
}
class DropdownOption : Element {
  function onMouse(evt) {
    if (evt.type == "mouseenter" && this.parent) this.parent.LastHovered = this;
    return false;
  }
}
self.on("change", "lu-dropdown", function(evt) { changes.push(this.id + "=" + this.value); return true; });
function Changes() { return changes.join(","); }
</script></head><body>
<lu-dropdown #short><popup><option>first</option><option>second</option><option>third</option></popup></lu-dropdown>
<div #below></div>
<lu-dropdown #long><popup>)~" +
         options + R"~(</popup></lu-dropdown>
<div #list><div #i0/><div #i1/><div #i2/><div #i3/><div #i4/><div #i5/></div>
</body></html>)~";
}

class PopupWindowTest : public ::testing::Test {
protected:
  // The page must be registered before Open, which loads it by that address. If Open fails, the
  // assertion keeps the test body from running against a window without a renderer.
  void SetUp() override {
    window.files["this://test/popup.htm"] = Page();
    ASSERT_TRUE(window.Open("this://test/popup.htm", 320, 200));
  }

  // Notches away from the user are positive; the message carries screen
  // coordinates.
  void WheelAt(POINT p, int notches) {
    POINT screen = p;
    ClientToScreen(window.hwnd, &screen);
    // The notch count travels in a signed 16-bit word: 20 notches make 2400, and beyond 273 the
    // value would overflow.
    PostMessageW(window.hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, notches * WHEEL_DELTA), MAKELPARAM(screen.x, screen.y));
    window.Pump();
  }
  // Returns the logged changes, oldest first and joined by commas. A failed script call is
  // recorded as a test failure and yields an empty string.
  std::string Changes() {
    script::Result r = window.view->Call("Changes", {});
    EXPECT_TRUE(r.ok);
    return r.ok && r.value.IsString() ? script::Utf16ToUtf8(r.value.AsString()) : "";
  }

  // Built anew for every test, so each starts with closed lists and an empty change log.
  testing::WindowUnderTest window;
};

TEST_F(PopupWindowTest, AClickOpensTheListOverThePageAndAClickOnAnEntryChoosesIt) {
  dom::Element& dropdown = window.Get("#short");
  std::vector<dom::Element*> options = dropdown.SelectAll("option");
  window.ClickAt(window.Centre(dropdown));
  ASSERT_TRUE(dropdown.HasState(dom::State::Expanded));
  // Under the dropdown, over the green block below it, as wide as the field.
  Rect field = window.BoxOf(dropdown), list = window.BoxOf(*dropdown.SelectFirst("popup"));
  EXPECT_EQ(list.y, field.Bottom());
  EXPECT_EQ(list.x, field.x);
  EXPECT_GE(list.w, field.w);
  // Three rows of 20px and a 1px border above and below.
  EXPECT_EQ(list.h, 62);
  Rect second = window.BoxOf(*options[1]);
  POINT onSecond{static_cast<LONG>(second.x + 30), static_cast<LONG>(second.y + second.h / 2)};
  EXPECT_EQ(window.renderer->ElementAt(onSecond.x, onSecond.y), options[1]);
  // The block starts 10px below the field, so its centre is 20px below; the list's first row spans
  // 1px to 21px there and covers it.
  POINT onBelow{onSecond.x, window.Centre(window.Get("#below")).y};
  EXPECT_EQ(window.renderer->ElementAt(onBelow.x, onBelow.y), options[0]);
  // Hovering highlights the entry as the list's class says, and it shows.
  window.MoveTo(onSecond);
  EXPECT_TRUE(options[1]->HasClass("highlighted"));
  // Read 70px into a row at least 100px wide, past the end of the short word, so the colour is the
  // row's background and not a glyph's.
  EXPECT_EQ(window.PixelAt({onSecond.x + 40, onSecond.y}), RGB(0x00, 0x76, 0xD7));

  window.ClickAt(onSecond);
  EXPECT_FALSE(dropdown.HasState(dom::State::Expanded));
  // The value is the entry's index, counted from 0.
  EXPECT_EQ(dropdown.GetValue(), dom::Value(1));
  EXPECT_EQ(Changes(), "short=1");
  // With the list gone, the same point must both hit the green block and be painted green again,
  // which shows that the covered area was redrawn.
  EXPECT_EQ(window.renderer->ElementAt(onBelow.x, onBelow.y), &window.Get("#below"));
  EXPECT_EQ(window.PixelAt(onBelow), RGB(0x09, 0x88, 0x4C));

  // Open again, a click beside the list closes it and chooses nothing.
  window.ClickAt(window.Centre(dropdown));
  ASSERT_TRUE(dropdown.HasState(dom::State::Expanded));
  // Still inside the 320 x 200 client area, but clear of the list and the field.
  window.ClickAt({300, 190});
  EXPECT_FALSE(dropdown.HasState(dom::State::Expanded));
  EXPECT_EQ(Changes(), "short=1");
}

TEST_F(PopupWindowTest, TheKeyboardMovesThroughTheOpenListAndEscapeClosesIt) {
  dom::Element& dropdown = window.Get("#short");
  window.ClickAt(window.Centre(dropdown));
  ASSERT_TRUE(dropdown.HasState(dom::State::Expanded));
  // Posts a full key stroke. The low word is the repeat count, and the top two bits of the second
  // value mark the key as previously down and now released.
  auto press = [&](WPARAM key) {
    PostMessageW(window.hwnd, WM_KEYDOWN, key, 1);
    PostMessageW(window.hwnd, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
    window.Pump();
  };
  // Nothing is chosen at first, so the first press takes entry 0 and the second entry 1.
  press(VK_DOWN);
  press(VK_DOWN);
  EXPECT_EQ(dropdown.GetValue(), dom::Value(1));
  press(VK_ESCAPE);
  EXPECT_FALSE(dropdown.HasState(dom::State::Expanded));
  // Each arrow press logged its own change while the list was open; Escape neither reverts the
  // choice nor adds an entry.
  EXPECT_EQ(Changes(), "short=0,short=1");
}

TEST_F(PopupWindowTest, ALongListIsCutToTheWindowAndTheWheelScrollsIt) {
  dom::Element& dropdown = window.Get("#long");
  std::vector<dom::Element*> options = dropdown.SelectAll("option");
  // Row 20 starts 320px into the content, more than the window can show, so the list has to open
  // scrolled.
  dropdown.SetValue(20);
  window.ClickAt(window.Centre(dropdown));
  ASSERT_TRUE(dropdown.HasState(dom::State::Expanded));
  dom::Element& popup = *dropdown.SelectFirst("popup");
  Rect list = window.BoxOf(popup);
  EXPECT_LE(list.Bottom(), 200);
  EXPECT_LT(list.h, 30 * 16);
  // It opened with the current entry in view.
  Rect current = window.BoxOf(*options[20]);
  EXPECT_GE(current.y, list.y);
  EXPECT_LE(current.Bottom(), list.Bottom());
  // A positive offset also leaves the wheel room to scroll back towards the top.
  double before = popup.Scroll().top;
  EXPECT_GT(before, 0);

  POINT inside{static_cast<LONG>(list.x + 20), static_cast<LONG>(list.y + 20)};
  WheelAt(inside, 1);
  EXPECT_LT(popup.Scroll().top, before);
  // More notches than the list needs: the offset stops at 0 instead of going negative.
  WheelAt(inside, 20);
  EXPECT_EQ(popup.Scroll().top, 0);
  // The first entry is back at the list's top, and a click takes it.
  Rect first = window.BoxOf(*options[0]);
  // The 1px is the list's top border. The entry's box is looked up after scrolling, since its
  // position has changed.
  EXPECT_EQ(first.y, list.y + 1);
  window.ClickAt({static_cast<LONG>(first.x + 20), static_cast<LONG>(first.y + first.h / 2)});
  EXPECT_EQ(dropdown.GetValue(), dom::Value(0));
  // Only the click is logged; setting the value to 20 from code raised no change event.
  EXPECT_EQ(Changes(), "long=0");
}

TEST_F(PopupWindowTest, TheWheelScrollsAnOverflowingBoxAndItsBarShows) {
  dom::Element& list = window.Get("#list");
  Rect box = window.BoxOf(list);
  EXPECT_EQ(box.h, 60);
  POINT inside{static_cast<LONG>(box.x + 20), static_cast<LONG>(box.y + 10)};
  EXPECT_EQ(window.renderer->ElementAt(inside.x, inside.y), &window.Get("#i0"));
  // The thumb of the bar at the box's end edge, a half of it long.
  EXPECT_NE(window.PixelAt({static_cast<LONG>(box.Right() - 3), static_cast<LONG>(box.y + 5)}), RGB(255, 255, 255));
  // At offset 0 the thumb covers the upper 30px of the 60px view, so near the bottom the white
  // background still shows.
  EXPECT_EQ(window.PixelAt({static_cast<LONG>(box.Right() - 3), static_cast<LONG>(box.Bottom() - 5)}), RGB(255, 255, 255));
  WheelAt(inside, -1);
  EXPECT_GT(list.Scroll().top, 0);
  WheelAt(inside, -5);
  EXPECT_EQ(list.Scroll().top, 60);  // six rows of 20px in a view of 60px
  // The pointer is 10px into the view, now 70px into the content, which falls in the fourth row,
  // 60px to 80px.
  EXPECT_EQ(window.renderer->ElementAt(inside.x, inside.y), &window.Get("#i3"));
  // The thumb has moved to the lower half, over the pixel that was white before.
  EXPECT_NE(window.PixelAt({static_cast<LONG>(box.Right() - 3), static_cast<LONG>(box.Bottom() - 5)}), RGB(255, 255, 255));
}

}  // namespace
}  // namespace scrt::render
