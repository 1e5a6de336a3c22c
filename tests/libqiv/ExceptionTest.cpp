/*
 * Checks the exception type's text, copying and thread safety, and two helpers: Raise, which
 * throws at a given site, and Releasing, which turns a throwing call into a fallback value. The
 * text joins category and code into one sixteen-digit hexadecimal number, followed by file and
 * line. HeapAllocations is read before the throw and in the handler to show that raising takes
 * nothing from the heap.
 */
#include <qiv/error/Exception>

#include "HeapCount.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using qiv::error::Exception;

namespace {

struct RenderCase {
  std::int32_t category;
  std::int32_t code;
  std::int32_t line;
  const char* text;
};

class ExceptionRender : public testing::TestWithParam<RenderCase> {};

// The category fills the upper eight digits and the code the lower eight, both as unsigned bits:
// category 6 with code 0x80004005 gives 0000000680004005. A code of -1 gives ffffffff and must not
// spill its sign into the category.
TEST_P(ExceptionRender, FormatsCategoryCodeFileAndLine) {
  const RenderCase& c = GetParam();
  Exception e(c.category, c.code, "engine/nsis", c.line);
  EXPECT_STREQ(e.what(), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExceptionRender,
                         testing::Values(RenderCase{0, 1, 113, "0x0000000000000001 engine/nsis:113"},
                                         RenderCase{6, static_cast<std::int32_t>(0x80004005), 7,
                                                    "0x0000000680004005 engine/nsis:7"},
                                         RenderCase{4, 5, 0, "0x0000000400000005 engine/nsis:0"},
                                         RenderCase{0, 14, 59, "0x000000000000000e engine/nsis:59"},
                                         RenderCase{0, -1, 1, "0x00000000ffffffff engine/nsis:1"},
                                         RenderCase{5, -1073741819, 26, "0x00000005c0000005 engine/nsis:26"}));

TEST(Exception, CodeFormTakesTheGeneralCategory) {
  Exception e(qiv::error::NotFound, "f", 3);
  EXPECT_EQ(e.category, 0);
  EXPECT_EQ(e.code, 5);
  EXPECT_STREQ(e.what(), "0x0000000000000005 f:3");
}

TEST(Exception, RendersOnceAndKeepsThePointer) {
  Exception e(0, 9, "x", 2);
  const char* first = e.what();
  EXPECT_EQ(first, e.what());
  EXPECT_STREQ(first, "0x0000000000000009 x:2");
}

TEST(Exception, ConcurrentFirstRenderingIsSafe) {
  Exception e(0, 8, "y", 10);
  std::vector<const char*> seen(8);
  std::vector<std::thread> threads;
  // Each thread writes only its own slot and seen never grows, so the slots need no lock; the
  // joins come before the reads.
  for (auto& slot : seen) threads.emplace_back([&e, &slot] { slot = e.what(); });
  for (auto& t : threads) t.join();
  for (const char* p : seen) EXPECT_EQ(p, seen[0]);
}

TEST(Exception, CopyKeepsNumbersAndSiteAndRendersAgain) {
  Exception original(4, 2, "z", 5);
  original.what();
  Exception copy(original);
  EXPECT_EQ(copy.category, 4);
  EXPECT_EQ(copy.code, 2);
  EXPECT_STREQ(copy.file, "z");
  EXPECT_EQ(copy.line, 5);
  // Both objects are alive here, so different pointers mean that the copy holds text of its own.
  EXPECT_NE(copy.what(), original.what());
  EXPECT_STREQ(copy.what(), original.what());
}

TEST(Exception, RaiseThrowsTheSiteWithoutALogger) {
  try {
    qiv::error::Raise({"engine/nsis", 17}, qiv::error::InvalidArgument);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.category, 0);
    EXPECT_EQ(e.code, 1);
    EXPECT_STREQ(e.what(), "0x0000000000000001 engine/nsis:17");
  }
}

// With Debug logging off the throw site renders no text: a handler that
// never shows it pays nothing for it.
TEST(Exception, RaiseRendersNothingWhileDebugIsOff) {
  const int before = HeapAllocations();
  // Stays negative unless the handler runs, so a Raise that does not throw fails the check too.
  int during = -1;
  try {
    qiv::error::Raise({"engine/nsis", 17}, qiv::error::InvalidArgument);
  } catch (const Exception&) {
    during = HeapAllocations() - before;
  }
  EXPECT_EQ(during, 0);
}

TEST(Exception, ReleasingReturnsTheFallback) {
  EXPECT_EQ(qiv::error::Releasing({"f", 1}, qiv::logging::LogLevel::Error,
                                  []() -> int { throw std::runtime_error("no"); }, -3),
            -3);
  EXPECT_EQ(qiv::error::Releasing({"f", 1}, qiv::logging::LogLevel::Error, []() -> int { throw 42; }, 7), 7);
  // This call returns normally, so its own 11 comes back and not the fallback 0.
  EXPECT_EQ(qiv::error::Releasing({"f", 1}, qiv::logging::LogLevel::Error, [] { return 11; }, 0), 11);
}

}  // namespace
