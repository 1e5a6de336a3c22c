#include <engine/components>

#include <gtest/gtest.h>

namespace {

TEST(ClampToWorkArea, KeepsTheWindowStartInsideTheArea) {
  struct Case {
    RECT area;
    std::int32_t x, y, width, height;
    std::int32_t wantX, wantY;
  } cases[] = {
      {{0, 0, 1920, 1040}, 560, 220, 800, 600, 560, 220},     // inside: unchanged
      {{0, 0, 1024, 728}, -38, -36, 1100, 800, 0, 0},         // larger, starting left of and above it
      {{0, 0, 1024, 728}, 0, 14, 1025, 700, -1, 14},          // wider, not left of it: aligned right
      {{0, 0, 1920, 1040}, -32000, -32000, 363, 151, 0, 0},   // a box over a minimised window
      {{-1920, 0, 0, 1040}, -1481, 325, 363, 151, -1481, 325},  // a monitor left of the primary one
      {{0, 40, 1920, 1080}, 1800, 1000, 400, 300, 1520, 780},  // past the right and bottom edges
  };
  for (const Case& c : cases) {
    std::int32_t x = c.x;
    std::int32_t y = c.y;
    components::ClampToWorkArea(x, y, c.width, c.height, c.area);
    EXPECT_EQ(x, c.wantX) << c.x << "," << c.y;
    EXPECT_EQ(y, c.wantY) << c.x << "," << c.y;
  }
}

}  // namespace
