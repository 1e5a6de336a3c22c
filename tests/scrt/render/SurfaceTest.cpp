// The pixel effects GDI does not have: translucent layers, shadows, the
// overlay's backdrop filters and smooth shapes through their masks.
#include "render/Surface.h"

#include <gtest/gtest.h>

namespace scrt::render {
namespace {

std::uint32_t Rgb(std::uint32_t p) { return p & 0xFFFFFF; }

class SurfaceTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(s.Resize(8, 8));
    RECT all{0, 0, 8, 8};
    FillRect(s.Dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    GdiFlush();
  }
  Surface s;
};

TEST_F(SurfaceTest, FillBlendsItsAlphaOverWhatIsThere) {
  s.Fill({0, 0, 4, 8}, dom::Color{0, 0, 0, 128});
  EXPECT_NEAR(static_cast<int>(Rgb(s.Row(0)[0]) & 0xFF), 127, 2);
  EXPECT_EQ(Rgb(s.Row(0)[5]), 0xFFFFFFu);
}

TEST_F(SurfaceTest, ALayerBlendsByOpacity) {
  Surface layer;
  ASSERT_TRUE(layer.Resize(8, 8));
  RECT all{0, 0, 8, 8};
  FillRect(layer.Dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  s.BlendFrom(layer, RECT{0, 0, 8, 4}, 0.25);
  EXPECT_NEAR(static_cast<int>(Rgb(s.Row(0)[0]) & 0xFF), 191, 2);
  EXPECT_EQ(Rgb(s.Row(6)[0]), 0xFFFFFFu);  // outside the area
}

TEST_F(SurfaceTest, AColourCoversAsMuchAsItsMaskIsLit) {
  // Two samples by two per pixel: the first pixel lit, the second half, the third not.
  Surface mask;
  ASSERT_TRUE(mask.Resize(6, 2));
  RECT all{0, 0, 6, 2}, lit{0, 0, 3, 2};
  FillRect(mask.Dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  FillRect(mask.Dc(), &lit, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  s.Cover(RECT{1, 1, 4, 2}, mask, 2, dom::Color{0, 0, 0, 255});
  EXPECT_EQ(Rgb(s.Row(1)[1]), 0u);
  EXPECT_NEAR(static_cast<int>(Rgb(s.Row(1)[2]) & 0xFF), 127, 2);
  EXPECT_EQ(Rgb(s.Row(1)[3]), 0xFFFFFFu);
  EXPECT_EQ(Rgb(s.Row(0)[1]), 0xFFFFFFu);  // outside the area
  // A translucent colour, fully covered, blends by its alpha.
  s.Cover(RECT{5, 5, 6, 6}, mask, 2, dom::Color{0, 0, 0, 64});
  EXPECT_NEAR(static_cast<int>(Rgb(s.Row(5)[5]) & 0xFF), 191, 2);
}

TEST_F(SurfaceTest, AShadowFadesOverItsBlur) {
  s.Shadow({2, 2, 4, 4}, 2, dom::Color{0, 0, 0, 255}, RECT{0, 0, 8, 8});
  int centre = Rgb(s.Row(4)[4]) & 0xFF, edge = Rgb(s.Row(4)[1]) & 0xFF, outside = Rgb(s.Row(4)[7]) & 0xFF;
  EXPECT_LT(centre, 10);
  EXPECT_GT(edge, centre);
  EXPECT_LT(edge, 255);
  EXPECT_EQ(outside, 255);
}

TEST_F(SurfaceTest, BackdropGreyAndBlur) {
  RECT left{0, 0, 4, 8};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(s.Dc(), &left, red);
  DeleteObject(red);
  GdiFlush();
  s.Grayscale(RECT{0, 0, 8, 1}, 1.0);
  std::uint32_t grey = Rgb(s.Row(0)[0]);
  EXPECT_EQ(grey >> 16, grey & 0xFF);  // red turned grey
  EXPECT_EQ(Rgb(s.Row(1)[0]), 0xFF0000u);
  s.Blur(RECT{0, 4, 8, 5}, 2);
  std::uint32_t border = Rgb(s.Row(4)[3]), away = Rgb(s.Row(4)[0]);
  EXPECT_GT(border & 0xFF, 0u);  // white bleeds into the red near the edge
  EXPECT_LT(border & 0xFF, 255u);
  EXPECT_LT(away & 0xFF, border & 0xFF);
}

}  // namespace
}  // namespace scrt::render
