// Frames composed from kept pictures of subtrees are the frames painted box
// by box: pages moved by whole and by parts of pixels and faded, over and
// under each other, and a translucent box, which shows what lies below it
// and is painted instead of kept.
#include "RenderWindow.h"
#include "render/Layout.h"
#include "render/Painter.h"

#include <gtest/gtest.h>

#include <string>

namespace scrt::render {
namespace {

using testing::RenderWindow;

// The window, the layout and both surfaces share this size, so the frames can be compared pixel by
// pixel.
constexpr int kWidth = 300, kHeight = 200;

const char* kPage = R"(<html><head><style>
html, body { margin: 0; }
#stack { flow: stack; width: *; height: *; overflow: hidden; }
#stack > div { width: *; height: *; position: relative; font-family: Arial; font-size: 13px; }
#back { background-color: #2C354B; color: white; }
#front { background-color: #F0F0F0; box-shadow: 11px 0px 15px -7px rgba(0, 0, 0, 0.2); }
#glass { background-color: rgba(255, 255, 255, 0.5); }
.card { margin: 7.5px; width: 100px; height: 30px; border-radius: 4px; background-color: #09884C;
        box-shadow: 0px 2px 4px 0px rgba(0, 0, 0, 0.3); }
</style></head><body><div #stack>
<div #back style="z-index: -1">Under the page<div .card></div></div>
<div #front>Over the page, centred a half pixel<div .card></div></div>
<div #glass style="z-index: 1"></div></div></body></html>)";

// Holds two ways to paint one box tree: a painter that lives as long as the test and may keep
// pictures, and a new one for each comparison.
class LayersTest : public ::testing::Test {
protected:
  // The document comes from the opened window, but the fixture lays it out itself and owns the
  // boxes, so tests can change their styles directly.
  void SetUp() override {
    window.files["this://test/layers.htm"] = kPage;
    ASSERT_TRUE(window.Open("this://test/layers.htm", kWidth, kHeight));
    Layout layout({&text, 96, {}});
    root = layout.Run(window.view->MainDocument()->Root(), kWidth, kHeight);
    // Allowing a box only permits a picture of it: #glass is allowed here too, and the test below
    // expects that none is held.
    for (const char* id : {"#back", "#front", "#glass"}) kept.KeptLayers().Allow(*BoxOf(id));
  }
  // Both lookups are used unchecked, so the selector must match an element that has a box in this
  // layout.
  Box* BoxOf(const char* selector) { return FindBox(*root, *window.view->Find(selector)); }
  // How many pixels the kept and the painted frame differ in.
  int Differing() {
    composed.Resize(kWidth, kHeight);
    painted.Resize(kWidth, kHeight);
    kept.Paint(*root, composed, RECT{0, 0, kWidth, kHeight}, 0);
    // A new painter has had no box allowed, so it has no pictures to draw on and gives the frame
    // to measure against.
    Painter({&text, &pictures}).Paint(*root, painted, RECT{0, 0, kWidth, kHeight}, 0);
    int n = 0;
    // The mask compares the low 24 bits of each pixel and leaves the top byte out.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) n += (composed.Row(y)[x] & 0xFFFFFF) != (painted.Row(y)[x] & 0xFFFFFF);
    return n;
  }

  // The kept painter is given the addresses of the text metrics and the picture cache, so both are
  // declared before it and outlive it.
  RenderWindow window;
  GdiTextMetrics text;
  PictureCache pictures{nullptr};
  Painter kept{{&text, &pictures}};
  Surface composed, painted;
  std::unique_ptr<render::Box> root;
};

TEST_F(LayersTest, ComposedFramesAreThePaintedFrames) {
  // The cases run on one painter and one tree, so pictures from an earlier case can serve the
  // later ones. At -299 only the last column of the 300 wide front page is left in view, with its
  // shadow beside it.
  struct Case {
    double frontX, frontY, frontOpacity, backX;
  } cases[] = {{0, 0, 1, 0}, {120, 0, 1, 0}, {-37, 12, 1, 0}, {0, 0, 0.4, 0}, {150, -20, 0.7, -150}, {-299, 0, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.frontX) + "," + std::to_string(c.frontY) + " " + std::to_string(c.frontOpacity));
    BoxOf("#front")->style.transform = {c.frontX, c.frontY, 0};
    BoxOf("#front")->style.opacity = c.frontOpacity;
    BoxOf("#back")->style.transform = {c.backX, 0, 0};
    EXPECT_EQ(Differing(), 0);
    // Equal frames alone would also come from a painter that kept nothing, so the pictures
    // themselves are checked for.
    EXPECT_TRUE(kept.KeptLayers().Holds(*BoxOf("#front")));
    EXPECT_TRUE(kept.KeptLayers().Holds(*BoxOf("#back")));
    EXPECT_FALSE(kept.KeptLayers().Holds(*BoxOf("#glass")));
  }
}

// The first comparison makes the picture. The box is then refused before its content turns red,
// since a picture still in use would show the old colour and the frames would differ. Painting
// again must not bring the picture back.
TEST_F(LayersTest, ABoxWhoseContentChangesIsPaintedFromThenOn) {
  EXPECT_EQ(Differing(), 0);
  ASSERT_TRUE(kept.KeptLayers().Holds(*BoxOf("#front")));
  kept.KeptLayers().Refuse(*BoxOf("#front"));
  BoxOf("#front")->children.front()->style.background = {255, 0, 0, 255};
  EXPECT_EQ(Differing(), 0);
  EXPECT_FALSE(kept.KeptLayers().Holds(*BoxOf("#front")));
}

}  // namespace
}  // namespace scrt::render
