#include <qiv/logging/TextConversion>

#include <gtest/gtest.h>

using qiv::logging::Utf8ToWide;
using qiv::logging::WideToUtf8;

namespace {

TEST(TextConversion, RoundTripsTheWholeRange) {
  const std::string text = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF";  // A é € 😀 U+10FFFF
  const std::wstring wide = Utf8ToWide(text);
  EXPECT_EQ(wide.size(), sizeof(wchar_t) == 2 ? 7u : 5u);
  EXPECT_EQ(wide[0], L'A');
  EXPECT_EQ(wide[1], static_cast<wchar_t>(0xE9));
  EXPECT_EQ(WideToUtf8(wide), text);
}

TEST(TextConversion, BrokenInputBecomesReplacementCharacters) {
  EXPECT_EQ(WideToUtf8(Utf8ToWide("a\xFF" "b")), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(WideToUtf8(Utf8ToWide("\xE2\x82")), "\xEF\xBF\xBD");
  EXPECT_EQ(WideToUtf8(Utf8ToWide("\xC0\xAF")), "\xEF\xBF\xBD");  // overlong
  if (sizeof(wchar_t) == 2) {
    EXPECT_EQ(WideToUtf8(std::wstring(1, static_cast<wchar_t>(0xD800)) + L"x"), "\xEF\xBF\xBDx");
  }
}

TEST(TextConversion, CodePointsAppendAsUtf16Units) {
  std::u16string out;
  for (char32_t cp : {U'A', U'\u20AC', U'\U0001F600', U'\U0010FFFF'}) qiv::logging::AppendUtf16(out, cp);
  EXPECT_EQ(out, (std::u16string{u'A', 0x20AC, 0xD83D, 0xDE00, 0xDBFF, 0xDFFF}));
}

}  // namespace
