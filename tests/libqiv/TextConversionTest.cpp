/*
 * Checks the conversions between UTF-8, UTF-16 and wide strings, for well-formed text and for
 * broken input. The UTF-16 and the wide functions are run over the same tables, so both must give
 * the same answer whatever the width of wchar_t. Broken input is expected to turn into U+FFFD, and
 * the tables fix how many of them a sequence gives.
 */
#include <qiv/logging/TextConversion>

#include <gtest/gtest.h>

using qiv::logging::Utf16ToUtf8;
using qiv::logging::Utf8ToUtf16;
using qiv::logging::Utf8ToWide;
using qiv::logging::WideToUtf8;

namespace {

// Text of the Basic Multilingual Plane without surrogates is the same in
// UTF-16 units and in wide characters of either width.
std::wstring Wide(const std::u16string& units) { return std::wstring(units.begin(), units.end()); }

TEST(TextConversion, RoundTripsTheWholeRange) {
  const std::string text = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF";  // A é € 😀 U+10FFFF
  // Code points above U+FFFF take two units: 0x1F600 less 0x10000 is 0xF600, whose upper bits 0x3D
  // and lower ten bits 0x200 give 0xD83D and 0xDE00.
  const std::u16string units{u'A', 0xE9, 0x20AC, 0xD83D, 0xDE00, 0xDBFF, 0xDFFF};
  EXPECT_EQ(Utf8ToUtf16(text), units);
  EXPECT_EQ(Utf16ToUtf8(units), text);
  EXPECT_EQ(Utf8ToWide(text), L"A\u00E9\u20AC\U0001F600\U0010FFFF");
  EXPECT_EQ(WideToUtf8(L"A\u00E9\u20AC\U0001F600\U0010FFFF"), text);
}

TEST(TextConversion, BrokenInputBecomesReplacementCharacters) {
  // The literal is split because a hex escape takes in every hex digit that follows it, and b is
  // one.
  EXPECT_EQ(WideToUtf8(Utf8ToWide("a\xFF" "b")), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(WideToUtf8(Utf8ToWide("\xE2\x82")), "\xEF\xBF\xBD");
  EXPECT_EQ(WideToUtf8(Utf8ToWide("\xC0\xAF")), "\xEF\xBF\xBD");  // overlong
  if (sizeof(wchar_t) == 2) {
    EXPECT_EQ(WideToUtf8(std::wstring(1, static_cast<wchar_t>(0xD800)) + L"x"), "\xEF\xBF\xBDx");
  }
}

// Each ill-formed sequence is one U+FFFD: the lead byte with the continuation
// bytes that fit it, or a byte that cannot start a sequence.
TEST(TextConversion, IllFormedUtf8BecomesReplacementCharacters) {
  // The number of replacements is part of the expectation. F8 starts no sequence, so it and its
  // four continuation bytes give five, while E0 80 AF has the shape of a three-byte sequence and
  // gives one.
  struct Case {
    const char* name;
    std::string utf8;
    std::u16string units;
  } cases[] = {
      {"byte FF", "a\xFF" "b", u"a\uFFFDb"},
      {"lead byte F8", "a\xF8\x88\x80\x80\x80" "b", u"a\uFFFD\uFFFD\uFFFD\uFFFD\uFFFDb"},
      {"lone continuation", "a\x80\xBF" "b", u"a\uFFFD\uFFFDb"},
      {"cut short by the end", "\xE2\x82", u"\uFFFD"},
      {"cut short by an ASCII letter", "\xF0\x9F\x98" "b", u"\uFFFDb"},
      {"cut short by a lead byte", "\xE2\xC3\xA9", u"\uFFFD\u00E9"},
      {"overlong two bytes", "\xC0\xAF", u"\uFFFD"},
      {"overlong three bytes", "\xE0\x80\xAF", u"\uFFFD"},
      {"overlong four bytes", "\xF0\x8F\xBF\xBF", u"\uFFFD"},
      {"encoded high surrogate", "\xED\xA0\x80", u"\uFFFD"},
      {"encoded low surrogate", "\xED\xBF\xBF", u"\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD"},
      {"lead byte F7", "\xF7\xBF\xBF\xBF", u"\uFFFD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.units) << c.name;
    EXPECT_EQ(Utf8ToWide(c.utf8), Wide(c.units)) << c.name;
  }
}

TEST(TextConversion, UnpairedSurrogatesBecomeReplacementCharacters) {
  // In the row with two highs the first has no partner and gives one U+FFFD, while the second
  // pairs with the low and gives the four bytes of U+1F600.
  struct Case {
    const char* name;
    std::u16string units;
    std::wstring wide;  // where wide characters have 32 bits, a surrogate is out of range
    std::string utf8;
  } cases[] = {
      {"high alone", {u'a', 0xD800, u'b'}, {L'a', static_cast<wchar_t>(0xD800), L'b'}, "a\xEF\xBF\xBD" "b"},
      {"low alone", {u'a', 0xDFFF, u'b'}, {L'a', static_cast<wchar_t>(0xDFFF), L'b'}, "a\xEF\xBF\xBD" "b"},
      {"high at the end", {u'a', 0xDBFF}, {L'a', static_cast<wchar_t>(0xDBFF)}, "a\xEF\xBF\xBD"},
      {"low before high", {0xDC00, 0xD800}, {static_cast<wchar_t>(0xDC00), static_cast<wchar_t>(0xD800)},
       "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"two highs, then a low", {0xD800, 0xD83D, 0xDE00}, std::wstring(1, static_cast<wchar_t>(0xD800)) + L"\U0001F600",
       "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf16ToUtf8(c.units), c.utf8) << c.name;
    EXPECT_EQ(WideToUtf8(c.wide), c.utf8) << c.name;
  }
}

TEST(TextConversion, WideCharactersOutsideTheCodeSpaceBecomeReplacementCharacters) {
  // A 16-bit wide character would cut 0x110000 down to 0, which is a valid character.
  if (sizeof(wchar_t) == 2) GTEST_SKIP() << "16-bit wide characters hold no such value";
  EXPECT_EQ(WideToUtf8(std::wstring{L'a', static_cast<wchar_t>(0x110000), L'b'}), "a\xEF\xBF\xBD" "b");
}

TEST(TextConversion, CodePointsAppendAsUtf16Units) {
  std::u16string out;
  // Each call adds to the end of the string: four code points become six units, one for each of
  // the first two and a pair for each of the others.
  for (char32_t cp : {U'A', U'\u20AC', U'\U0001F600', U'\U0010FFFF'}) qiv::logging::AppendUtf16(out, cp);
  EXPECT_EQ(out, (std::u16string{u'A', 0x20AC, 0xD83D, 0xDE00, 0xDBFF, 0xDFFF}));
}

}  // namespace
