#include "scrt/script/Value.h"

#include <gtest/gtest.h>

namespace scrt::script {
namespace {

// Script strings cross the host boundary as UTF-8: a broken sequence coming
// in, and a surrogate without its partner going out, become U+FFFD, so
// whatever leaves the runtime is valid UTF-8.
TEST(Value, IllFormedUtf8BecomesReplacementCharacters) {
  struct Case {
    const char* name;
    std::string utf8;
    std::u16string text;
  } cases[] = {
      {"valid", "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", u"A\u00E9\u20AC\U0001F600"},
      {"overlong", "a\xC0\xAF" "b", u"a\uFFFDb"},
      {"encoded surrogate", "a\xED\xA0\x80" "b", u"a\uFFFDb"},
      {"above U+10FFFF", "a\xF4\x90\x80\x80" "b", u"a\uFFFDb"},
      {"lone continuation", "a\x80" "b", u"a\uFFFDb"},
      {"cut short", "a\xE2\x82", u"a\uFFFD"},
  };
  for (const Case& c : cases) EXPECT_EQ(Value::String(c.utf8).AsString(), c.text) << c.name;
}

TEST(Value, UnpairedSurrogatesLeaveAsReplacementCharacters) {
  struct Case {
    const char* name;
    std::u16string text;
    std::string utf8;
  } cases[] = {
      {"pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
      {"high alone", {u'a', 0xD800, u'b'}, "a\xEF\xBF\xBD" "b"},
      {"low alone", {u'a', 0xDC00, u'b'}, "a\xEF\xBF\xBD" "b"},
      {"high at the end", {u'a', 0xDBFF}, "a\xEF\xBF\xBD"},
      {"low before high", {0xDC00, 0xD800}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"two highs, then a low", {0xD800, 0xD83D, 0xDE00}, "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(Value::String(c.text).AsUtf8(), c.utf8) << c.name;
}

}  // namespace
}  // namespace scrt::script
