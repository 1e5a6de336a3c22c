#include "render/TextMetrics.h"

#include <gtest/gtest.h>

namespace scrt::render {
namespace {

// Half the font size for each character as the engine reads the text: a
// broken sequence is one U+FFFD, however many bytes it has.
TEST(FixedTextMetrics, EachCharacterIsHalfTheFontSize) {
  struct Case {
    const char* name;
    const char* text;
    double width;
  } cases[] = {
      {"ASCII", "abc", 15},
      {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 15},
      {"lone continuations", "a\x80\xBF", 15},
      {"overlong", "\xC0\xAF", 5},
      {"cut short", "\xE2\x82" "b", 10},
  };
  FixedTextMetrics metrics;
  const Font font{"Tahoma", 10, 400, false};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(metrics.Width(font, c.text), c.width) << c.name;
}

}  // namespace
}  // namespace scrt::render
