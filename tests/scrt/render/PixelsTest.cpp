/*
 * Checks that a pixel buffer starts zeroed, and that moving it, by construction or by assignment
 * over a filled buffer, carries size and contents across, emptying the source.
 */
#include "render/Pixels.h"

#include <gtest/gtest.h>

#include <utility>

namespace scrt::render {
namespace {

TEST(Pixels, AreZeroAndAMovedFromBufferIsEmpty) {
  Pixels a(6);
  for (std::uint32_t v : a) EXPECT_EQ(v, 0u);
  a[5] = 7;
  Pixels b(std::move(a));
  EXPECT_EQ(a.size(), 0u);
  EXPECT_EQ(a.begin(), a.end());
  ASSERT_EQ(b.size(), 6u);
  EXPECT_EQ(b[5], 7u);
  Pixels c(2);
  c = std::move(b);
  EXPECT_EQ(b.size(), 0u);
  EXPECT_EQ(b.begin(), b.end());
  EXPECT_EQ(c.size(), 6u);
  EXPECT_EQ(c[5], 7u);
}

}  // namespace
}  // namespace scrt::render
