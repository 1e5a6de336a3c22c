// The renderer in a real window under Wine: what the window shows compared
// with its accepted picture, and the window's mouse and keyboard messages
// reaching the element under the pointer.
#include "../../ProgramFolder.h"
#include "PictureFiles.h"
#include "WindowUnderTest.h"
#include "render/Picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace scrt::render {
namespace {

// The tests open a page held in memory in a real window, act on it mostly through window messages,
// and check what comes out at the far end: pixels, click counts, element states or the region
// marked for repainting. The fixture loads one shared page at 96 dpi, or at 144 dpi in its scaled
// variant, and attaches a counting click handler to the button. Posted messages take effect only
// when the window is pumped, so a check that follows them needs a pump in between. The animated
// picture has a window and page of its own.
constexpr int kWidth = 320, kHeight = 200;

// The accepted picture is of this page at 96 dpi, so a change to its style or markup that shows
// needs a new picture too. The tests also rely on the button's 100px by 30px size, its id and the
// script's own click counter.
const char* kPage = R"~(<html><head><style>
html, body { margin: 0; }
body { background-color: #2C354B; font-family: Arial; font-size: 14px; color: #FFF; }
#panel { margin: 10px; height: 40px; background-color: #09884C; border: 2px solid #E8E8E8; border-radius: 6px; }
#row { flow: horizontal; height: 50px; margin: 0 10px; border-spacing: 10px; }
#row > div { width: *; height: *; }
#a { background-color: red; box-shadow: 0px 4px 6px 0px rgba(0, 0, 0, 0.5); }
#b { background-color: rgb(0, 0, 255); opacity: 0.5; }
#c { background-image: url(checker.bmp); background-size: 100% 100%; border: 3px solid yellow; }
#turned { margin: 8px 0 0 40px; width: 30px; height: 10px; background-color: orange; transform: rotate(45deg); }
#ok { display: block; margin: 0 auto; width: 100px; height: 30px; background-color: #326BE4; border-radius: 3px;
      text-align: center; line-height: 30px; cursor: pointer; }
#ok:hover { background-color: #09884C; }
</style><script type="text/tiscript">
var clicked = 0;
self.on("click", "#ok", function(evt) { clicked += 1; return true; });
function Clicked() { return clicked; }
</script></head><body><div #panel></div><div #row><div #a></div><div #b></div><div #c></div></div>
<div #turned></div><button #ok>OK</button></body></html>)~";

// Neighbours alternate by the parity of column plus row: pixel 0 is black, pixels 1 and 4 are
// white. The page stretches these 4 by 4 pixels over the box of #c.
std::string Checker() {
  std::vector<std::uint32_t> px(16);
  for (int i = 0; i < 16; ++i) px[i] = ((i % 4) + (i / 4)) % 2 ? 0xFFFFFFFF : 0xFF000000;
  return testing::Bmp32(4, 4, px);
}

class RenderWindowTest : public ::testing::Test {
protected:
  void SetUp() override { Open(96); }

  // The files must be in place before the window opens, since the page and its picture are looked
  // up by these names. The scale is in whole percent: 144 dpi gives 150, so the window is 480 by
  // 300.
  void Open(double dpi) {
    window.files["this://test/page.htm"] = kPage;
    window.files["this://test/checker.bmp"] = Checker();
    // The window grows with the display scale, as the page sizes it.
    int scale = static_cast<int>(dpi * 100 / 96);
    ASSERT_TRUE(window.Open("this://test/page.htm", kWidth * scale / 100, kHeight * scale / 100, dpi));
    ok = window.view->Find("#ok");
    ASSERT_NE(ok, nullptr);
    // The returned number is kept so that a test can take this handler off again.
    handler = ok->On("click", "", [this](dom::Element&, dom::Event&) {
      ++clicks;
      return true;
    });
  }

  // Copies the top left 320 by 200 pixels of the client area, which is all of it only at 96 dpi.
  std::vector<std::uint32_t> Screenshot() {
    window.Pump(100);
    HDC screen = GetDC(window.hwnd);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    // The negative height puts the top row first, so pixel i lies at column i % 320 of row i /
    // 320.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bitmap);
    BitBlt(mem, 0, 0, kWidth, kHeight, screen, 0, 0, SRCCOPY);
    GdiFlush();
    // Copied out before the bitmap is deleted, because the bits belong to it.
    std::vector<std::uint32_t> pixels(static_cast<std::uint32_t*>(bits), static_cast<std::uint32_t*>(bits) + kWidth * kHeight);
    SelectObject(mem, old);
    DeleteObject(bitmap);
    DeleteDC(mem);
    ReleaseDC(window.hwnd, screen);
    // GDI gives the fourth byte no dependable value, so it is set to opaque for the written
    // picture.
    for (auto& p : pixels) p |= 0xFF000000u;
    return pixels;
  }

  testing::WindowUnderTest window;
  dom::Element* ok = nullptr;
  int handler = 0;
  int clicks = 0;
};

TEST_F(RenderWindowTest, ShowsThePageAsAccepted) {
  std::vector<std::uint32_t> shot = Screenshot();
  const std::vector<std::uint8_t> bytes = testsupport::ReadBytes(testsupport::BesideTheProgram(L"accepted\\page.bmp"));
  std::optional<Picture> accepted =
      DecodePicture(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  auto keep = [&] {
    std::ofstream(testsupport::BesideTheProgram(L"page.actual.bmp"), std::ios::binary) << testing::Bmp32(kWidth, kHeight, shot);
  };
  // Has to come before the assertion, which leaves the test at once when there is no picture.
  if (!accepted) keep();
  ASSERT_TRUE(accepted) << "no accepted picture; this run's is page.actual.bmp beside the test";
  ASSERT_EQ(accepted->width, kWidth);
  ASSERT_EQ(accepted->height, kHeight);
  // Fonts and their smoothing differ a little between systems: a pixel counts
  // as different only beyond a small step, and a few may differ.
  int different = 0;
  for (std::size_t i = 0; i < shot.size(); ++i) {
    std::uint32_t a = shot[i], b = accepted->frames[0].pixels[i];
    // Compares blue, green and red but not alpha. A step of 40 still passes, 41 counts, and the
    // break counts a pixel once however many channels differ.
    for (int shift = 0; shift < 24; shift += 8)
      if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 40) {
        ++different;
        break;
      }
  }
  // One percent of 320 by 200 is 640 pixels: 640 pass, 641 fail and leave the picture behind.
  if (different > kWidth * kHeight / 100) keep();
  EXPECT_LE(different, kWidth * kHeight / 100) << "see page.actual.bmp beside the test";
}

TEST_F(RenderWindowTest, AClickOnTheWindowReachesTheElementUnderThePointer) {
  POINT centre = window.Centre(*ok);
  window.MoveTo(centre);
  EXPECT_TRUE(ok->HasState(dom::State::Hover));
  window.ClickAt(centre);
  EXPECT_EQ(clicks, 1);
  // Elsewhere, or pressed on the button and released away from it: no click.
  window.ClickAt(window.Centre(*window.view->Find("#panel")));
  EXPECT_FALSE(ok->HasState(dom::State::Hover));
  // The press and the release are posted separately because ClickAt does both at one point. The
  // count must stay at the 1 from the first click.
  PostMessageW(window.hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(centre.x, centre.y));
  PostMessageW(window.hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
  PostMessageW(window.hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 5));
  PostMessageW(window.hwnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  window.Pump();
  EXPECT_EQ(clicks, 1);
}

TEST_F(RenderWindowTest, AClickReachesThePageScriptsHandler) {
  // With the fixture's handler off, only the page's own listener is left to count, and its total
  // is read back through the script function.
  ok->Off(handler);
  window.ClickAt(window.Centre(*ok));
  script::Result r = window.view->Call("Clicked", {});
  ASSERT_TRUE(r.ok);
  ASSERT_TRUE(r.value.IsInteger());
  EXPECT_EQ(r.value.AsInteger(), 1);
}

class ScaledWindowTest : public RenderWindowTest {
protected:
  void SetUp() override { Open(144); }
};

TEST_F(ScaledWindowTest, PxFollowTheDisplayScaleAndClicksFindTheScaledBox) {
  std::optional<Rect> box = window.renderer->BoxOf(*ok);
  ASSERT_TRUE(box);
  EXPECT_DOUBLE_EQ(box->w, 150);  // 100px at 144 dpi
  EXPECT_DOUBLE_EQ(box->h, 45);
  RECT client{};
  GetClientRect(window.hwnd, &client);
  // The centre has to lie inside the client area, or the click below would prove nothing about the
  // scaled box.
  POINT centre = window.Centre(*ok);
  EXPECT_LT(centre.y, client.bottom);
  window.ClickAt(centre);
  EXPECT_EQ(clicks, 1);
}

TEST_F(RenderWindowTest, HoverRepaintsOnlyWhatChanged) {
  window.Pump();
  // Empties the update region, so what is found in it afterwards comes from the hover alone.
  ValidateRect(window.hwnd, nullptr);
  POINT centre = window.Centre(*ok);
  // Sent, not posted: it is handled before the call returns, and no pump follows that could paint
  // and so empty the region before it is read.
  SendMessageW(window.hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(centre.x, centre.y));
  RECT dirty{};
  ASSERT_TRUE(GetUpdateRect(window.hwnd, &dirty, FALSE));
  std::optional<Rect> box = window.renderer->BoxOf(*ok);
  ASSERT_TRUE(box);
  EXPECT_LE(dirty.left, box->x);
  EXPECT_GE(dirty.right, box->Right());
  EXPECT_LT(dirty.right - dirty.left, kWidth);  // not the whole window
  EXPECT_LT(dirty.bottom - dirty.top, kHeight);
}

// An update after which nothing that the layout reads has changed, such as the
// one after every call into the page, keeps the boxes; a change lays them out again.
TEST_F(RenderWindowTest, AnUpdateLaysOutAgainOnlyAfterAChange) {
  window.Pump();
  const Box* before = window.renderer->Root();
  ASSERT_NE(before, nullptr);
  window.renderer->Update();
  EXPECT_EQ(window.renderer->Root(), before);
  // No Update call follows: asking for the root must by itself give the new boxes. The old pointer
  // is only compared, never read through.
  ok->SetText("Changed");
  EXPECT_NE(window.renderer->Root(), before);
}

TEST_F(RenderWindowTest, TabThenEnterOrSpaceClicksTheFocusedButton) {
  // Focus starts at the root so that a single Tab has a known place to move on from.
  window.view->GetInput().SetFocus(&window.view->MainDocument()->Root());
  auto press = [&](WPARAM key) {
    PostMessageW(window.hwnd, WM_KEYDOWN, key, 1);
    // The top two bits mark a key that was down and is now released; the low 1 is the repeat
    // count.
    PostMessageW(window.hwnd, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
    window.Pump();
  };
  press(VK_TAB);
  EXPECT_EQ(window.view->GetInput().Focused(), ok);
  EXPECT_TRUE(ok->HasState(dom::State::TabFocus));
  press(VK_RETURN);
  press(VK_SPACE);
  EXPECT_EQ(clicks, 2);
}

TEST(AnimatedPicture, FramesOfAGifFollowInTheWindow) {
  testing::WindowUnderTest window;
  window.files["this://test/gif.htm"] =
      "<html><head><style>html, body { margin: 0; } #g { width: 40px; height: 40px; "
      "background-image: url(anim.gif); background-size: 100% 100%; }</style></head><body><div #g></div></body></html>";
  // Red and green, a tenth of a second each.
  window.files["this://test/anim.gif"] = testing::GifHeader(1, 1) + testing::GifFrame(0, 0, 1, 1, {1}, 10, 0, -1) +
                                         testing::GifFrame(0, 0, 1, 1, {2}, 10, 0, -1) + ";";
  ASSERT_TRUE(window.Open("this://test/gif.htm", 100, 100));
  bool red = false, green = false;
  // Each colour, once seen, stays noted, so the order and the exact timing of the frames do not
  // matter. The loop ends early when both have shown and gives up after 40 rounds.
  for (int i = 0; i < 40 && !(red && green); ++i) {
    window.Pump(25);
    HDC dc = GetDC(window.hwnd);
    COLORREF c = GetPixel(dc, 20, 20);
    ReleaseDC(window.hwnd, dc);
    red = red || c == RGB(255, 0, 0);
    green = green || c == RGB(0, 255, 0);
  }
  EXPECT_TRUE(red);
  EXPECT_TRUE(green);
}

}  // namespace
}  // namespace scrt::render
