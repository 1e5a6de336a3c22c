// What the painter shows in a real window of its own: a script's painter
// (the prominent button's ripple), a vector path picture (the dropdown's
// arrow) and the theme's progress bars, read back pixel by pixel.
#include "WindowUnderTest.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace scrt::render {
namespace {

const char* kPage = R"~(<html><head><style>
html, body { margin: 0; }
body { background-color: #2C354B; }
#button { margin: 10px; width: 100px; height: 40px; background-color: #09884C; border-radius: 8px; }
#arrow { margin: 0 10px; width: 40px; height: 20px; background-color: white; font-size: 10px;
         foreground-image: url(path:M 0 0 L 4 5 L 8 0); foreground-size: 2.4em 1.5em; foreground-repeat: no-repeat;
         foreground-position: 50% 50%; stroke: black; stroke-width: 2px; fill: none; }
#corner { margin: 0 10px; width: 20px; height: 20px; background-color: white;
          background-image: url(path:M 0 0 L 10 0 L 10 10 Z); background-size: 100% 100%; fill: blue; }
.bar { margin: 4px 10px; width: 100px; height: 12px; behavior: progress;
       background-image: url(theme:h-progress-back); background-size: 100% 100%;
       foreground-image: url(theme:h-progress-fill); foreground-size: 100% 100%; foreground-clip: content-box;
       -progress-overlay-image: url(theme:h-progress-move-overlay); }
</style><script type="text/tiscript">
var ripple = { x: 5, y: 5, radius: 20, alpha: 1.0 };
function Paint(gfx) {
  gfx.pushLayer(#background-area);
  // Measuring while the window draws is safe: it answers from the boxes being drawn.
  var width = this.box(#width, #border, #self), height = this.box(#height, #border, #self);
  gfx.fillColor(color("#09884C")).noLine().rectangle(0, 0, width, height);
  gfx.fillColor(color("#FF0000").opacity(ripple.alpha)).ellipse(ripple.x, ripple.y, ripple.radius, ripple.radius);
  gfx.popLayer();
  return true;
}
// The window passes text.
// A press starts a ripple where the mouse is on the button.
$(#button).on("mousedown", function(evt) {
  ripple = { x: evt.x, y: evt.y, radius: 4, alpha: 1.0 };
  this.paintBackground = Paint;
});
function Ripple(on) { $(#button).paintBackground = on == "on" ? Paint : undefined; }
function Move(x, y, radius, alpha) {
  ripple = { x: x.toFloat(), y: y.toFloat(), radius: radius.toFloat(), alpha: alpha.toFloat() };
  $(#button).update();
}
</script></head><body>
<div #button></div><div #arrow></div><div #corner></div>
<div #p0 .bar max="100" value="0"></div><div #p50 .bar max="100" value="50"></div>
<div #p100 .bar max="100" value="100"></div>
</body></html>)~";

class PaintTest : public ::testing::Test {
public:
  void SetUp() override { Open(96); }
  void Open(double dpi) {
    window.files["this://test/paint.htm"] = kPage;
    window.clock = &clock;
    ASSERT_TRUE(window.Open("this://test/paint.htm", 300, 300, dpi));
  }

  // The pixel at (x, y) of an element's border box, once the window has drawn.
  COLORREF At(const char* selector, int x, int y) {
    window.Pump(10);
    std::optional<Rect> box = window.renderer->BoxOf(window.Get(selector));
    EXPECT_TRUE(box) << selector;
    if (!box) return CLR_INVALID;
    return window.PixelAt({static_cast<LONG>(box->x) + x, static_cast<LONG>(box->y) + y});
  }
  void Call(std::string_view fn, const std::vector<std::u16string>& args = {}) {
    script::Result r = window.view->Call(fn, args);
    ASSERT_TRUE(r.ok) << r.error.Text();
    window.renderer->Update();
  }

  dom::VirtualClock clock;
  testing::WindowUnderTest window;
};

::testing::AssertionResult Near(COLORREF actual, COLORREF expected, int step = 3) {
  for (int shift = 0; shift < 24; shift += 8)
    if (std::abs(static_cast<int>((actual >> shift) & 0xFF) - static_cast<int>((expected >> shift) & 0xFF)) > step)
      return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
  return ::testing::AssertionSuccess();
}

const COLORREF kPageColour = RGB(0x2C, 0x35, 0x4B), kGreen = RGB(0x09, 0x88, 0x4C), kRed = RGB(255, 0, 0);

TEST_F(PaintTest, AScriptPainterDrawsInItsLayerAndRepaintsOnUpdate) {
  EXPECT_EQ(At("#button", 50, 20), kGreen);
  Call("Ripple", {u"on"});
  // The circle around (5, 5) stays inside the rounded background area.
  EXPECT_EQ(At("#button", 6, 6), kRed);
  EXPECT_EQ(At("#button", 1, 1), kPageColour);
  EXPECT_EQ(At("#button", 50, 20), kGreen);
  // Half transparent, elsewhere: the circle blends with what the painter drew first.
  Call("Move", {u"50", u"20", u"10", u"0.5"});
  EXPECT_TRUE(Near(At("#button", 50, 20), RGB((255 + 0x09) / 2, 0x88 / 2, 0x4C / 2)));
  EXPECT_EQ(At("#button", 6, 6), kGreen);
  Call("Ripple", {u"off"});
  EXPECT_EQ(At("#button", 50, 20), kGreen);
}

// The ripple's circle grows around the point pressed, whatever the scale:
// the mouse, box() and the graphics object count in the same pixels.
void PressPaintsWhereTheMouseIs(PaintTest& test, int x, int y) {
  std::optional<Rect> box = test.window.renderer->BoxOf(*test.window.view->Find("#button"));
  ASSERT_TRUE(box);
  LPARAM at = MAKELPARAM(static_cast<int>(box->x) + x, static_cast<int>(box->y) + y);
  PostMessageW(test.window.hwnd, WM_MOUSEMOVE, 0, at);
  PostMessageW(test.window.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
  EXPECT_EQ(test.At("#button", x, y), kRed);
  EXPECT_EQ(test.At("#button", x - 10, y), kGreen);
  PostMessageW(test.window.hwnd, WM_LBUTTONUP, 0, at);
}

TEST_F(PaintTest, APressPaintsWhereTheMouseIsOnTheButton) { PressPaintsWhereTheMouseIs(*this, 70, 25); }

class ScaledPaintTest : public PaintTest {
protected:
  void SetUp() override { Open(144); }
};

TEST_F(ScaledPaintTest, APressPaintsWhereTheMouseIsOnTheButton) { PressPaintsWhereTheMouseIs(*this, 105, 37); }

TEST_F(PaintTest, PathPicturesAreDrawnAtTheirPlaceAndSize) {
  // The arrow 24px x 15px in the middle of 40px x 20px: from (8, 2.5) down to
  // (20, 17.5) and up to (32, 2.5); the mitred tip reaches a little lower.
  auto dark = [](COLORREF c) { return GetRValue(c) < 0x60 && GetGValue(c) < 0x60 && GetBValue(c) < 0x60; };
  EXPECT_TRUE(dark(At("#arrow", 14, 10)));
  EXPECT_TRUE(dark(At("#arrow", 26, 10)));
  EXPECT_TRUE(dark(At("#arrow", 20, 16)));
  for (POINT white : {POINT{20, 6}, POINT{2, 2}, POINT{37, 17}, POINT{20, 0}, POINT{4, 10}})
    EXPECT_EQ(At("#arrow", white.x, white.y), RGB(255, 255, 255)) << white.x << "," << white.y;
  // A filled path as a background, stretched over the box: the upper right half.
  EXPECT_EQ(At("#corner", 17, 3), RGB(0, 0, 255));
  EXPECT_EQ(At("#corner", 3, 17), RGB(255, 255, 255));
}

TEST_F(PaintTest, ProgressBarsShowTheirValueAndTheHighlightMovesWhileRunning) {
  const COLORREF frame = RGB(0xBC, 0xBC, 0xBC), track = RGB(0xE6, 0xE6, 0xE6), fill = RGB(0x06, 0xB0, 0x25);
  EXPECT_EQ(At("#p0", 50, 0), frame);
  EXPECT_EQ(At("#p0", 25, 6), track);
  EXPECT_EQ(At("#p50", 25, 6), fill);
  EXPECT_EQ(At("#p50", 75, 6), track);
  EXPECT_EQ(At("#p100", 90, 6), fill);
  EXPECT_EQ(At("#p100", 99, 6), frame);
  // A second into a sweep the highlight lies over the middle of the half bar's
  // fill, and has moved on a little later; the full bar stays as it is.
  clock.Set(1000);
  COLORREF lit = At("#p50", 26, 6);
  EXPECT_GT(GetRValue(lit), GetRValue(fill) + 60);
  EXPECT_EQ(At("#p100", 26, 6), fill);
  clock.Set(1500);
  EXPECT_NE(At("#p50", 26, 6), lit);
  window.view->Find("#p50")->SetValue(100);
  window.renderer->Update();
  EXPECT_EQ(At("#p50", 75, 6), fill);
}

}  // namespace
}  // namespace scrt::render
