#include "render/Bidi.h"

#include <qiv/logging/TextConversion>

#include <gtest/gtest.h>

namespace scrt::render {
namespace {

// Cases are written with stand-ins that read in a terminal: A to M are
// Hebrew letters (right to left), N to Z Arabic letters, '^' an Arabic mark;
// lower case, digits and punctuation are themselves.
std::string Real(const std::string& notation) {
  std::string out;
  for (char c : notation) {
    if (c >= 'A' && c <= 'M') qiv::logging::AppendUtf8(out, 0x05D0 + (c - 'A'));
    else if (c >= 'N' && c <= 'Z') qiv::logging::AppendUtf8(out, 0x0628 + (c - 'N'));
    else if (c == '^') qiv::logging::AppendUtf8(out, 0x0651);
    else out += c;
  }
  return out;
}

std::string Notation(const std::string& real) {
  std::string out;
  for (std::size_t i = 0; i < real.size();) {
    char32_t c = qiv::logging::DecodeUtf8(real, i);
    if (c >= 0x05D0 && c < 0x05D0 + 13) out += static_cast<char>('A' + (c - 0x05D0));
    else if (c >= 0x0628 && c < 0x0628 + 13) out += static_cast<char>('N' + (c - 0x0628));
    else if (c == 0x0651) out += '^';
    else qiv::logging::AppendUtf8(out, c);
  }
  return out;
}

TEST(Bidi, LinesReadInTheirVisualOrder) {
  struct Case {
    const char* logical;
    bool rtl;
    const char* visual;
  } cases[] = {
      {"abc DEF ghi", false, "abc FED ghi"},
      {"ABC def GHI", true, "IHG def CBA"},
      {"ABC 123 DEF", true, "FED 123 CBA"},           // numbers read left to right
      {"ABC 123 DEF", false, "FED 123 CBA"},          // and stay inside the right-to-left words
      {"ABC def.", true, ".def CBA"},                 // a neutral between opposites takes the base
      {"NOP QRS tirvo glide v0.0...", true, "...tirvo glide v0.0 SRQ PON"},
      {"A %tirvo% B", true, "B %tirvo% A"},
      {"abc 10% DEF", false, "abc 10% FED"},          // a terminator joins its number
      {"A 1,000.5 B", true, "B 1,000.5 A"},           // separators inside a number
      {"A 1+2", true, "1+2 A"},                       // European numbers join by plus
      {"N 1+2", true, "2+1 N"},                       // after Arabic they are Arabic numbers, which do not
      {"< ABC", true, "CBA >"},                       // brackets and arrows mirror right to left
      {"A (b) C", true, "C (b) A"},
      {"abc NO^P def", false, "abc P^ON def"},        // a mark goes with its letter
      {"abc DEF ", true, " FED abc"},                 // trailing space keeps the base level
  };
  for (const Case& c : cases)
    EXPECT_EQ(Notation(VisualText(Real(c.logical), c.rtl)), c.visual) << c.logical << (c.rtl ? " (rtl)" : "");
}

// Broken UTF-8 reads as one U+FFFD per ill-formed sequence, a neutral that
// neither mirrors nor carries a direction, and the line comes out as valid text.
TEST(Bidi, IllFormedSequencesReadAsReplacementCharacters) {
  struct Case {
    const char* name;
    std::string logical;
    bool rtl;
    std::string visual;
  } cases[] = {
      {"overlong slash", "a\xC0\xAF" "b", false, "a\xEF\xBF\xBD" "b"},
      {"overlong three bytes", "a\xE0\x80\xAF" "b", false, "a\xEF\xBF\xBD" "b"},
      {"overlong four bytes", "a\xF0\x80\x80\xAF" "b", false, "a\xEF\xBF\xBD" "b"},
      {"encoded surrogate", "a\xED\xA0\x80" "b", false, "a\xEF\xBF\xBD" "b"},
      {"above U+10FFFF", "a\xF4\x90\x80\x80" "b", false, "a\xEF\xBF\xBD" "b"},
      {"lead byte F7", "a\xF7\xBF\xBF\xBF" "b", false, "a\xEF\xBF\xBD" "b"},
      {"lone continuation", "a\x80" "b", false, "a\xEF\xBF\xBD" "b"},
      {"byte FF", "a\xFF" "b", false, "a\xEF\xBF\xBD" "b"},
      {"cut short by an ASCII letter", "a\xE2\x82" "b", false, "a\xEF\xBF\xBD" "b"},
      {"cut short by the end", "a\xE2\x82", false, "a\xEF\xBF\xBD"},
      {"overlong bracket does not mirror", Real("A ") + "\xC0\xA8", true, "\xEF\xBF\xBD " + Real("A")},
      {"overlong Hebrew letter is no letter", "\xE0\x97\x90" + Real(" B"), false, "\xEF\xBF\xBD " + Real("B")},
  };
  for (const Case& c : cases) EXPECT_EQ(VisualText(c.logical, c.rtl), c.visual) << c.name;
}

TEST(Bidi, ClassesAndLevels) {
  EXPECT_EQ(ClassOf(U'a'), BidiClass::L);
  EXPECT_EQ(ClassOf(0x05D0), BidiClass::R);
  EXPECT_EQ(ClassOf(0x0627), BidiClass::AL);
  EXPECT_EQ(ClassOf(0x0663), BidiClass::AN);
  EXPECT_EQ(ClassOf(0x06F3), BidiClass::EN);
  EXPECT_EQ(ClassOf(0x064D), BidiClass::NSM);
  EXPECT_EQ(ClassOf(U'\u00E9'), BidiClass::L);
  // A paragraph separator starts afresh at the base level.
  EXPECT_EQ(ResolveLevels(U"a\n\u05D01", true), (std::vector<int>{2, 1, 1, 2}));
  EXPECT_EQ(VisualOrder({0, 1, 1, 2, 2, 1, 0}), (std::vector<std::size_t>{0, 5, 3, 4, 2, 1, 6}));
}

}  // namespace
}  // namespace scrt::render
