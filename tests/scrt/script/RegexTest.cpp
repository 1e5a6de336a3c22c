/*
 * Checks a regular expression engine against tables of patterns, some it must match and some it
 * must refuse. Patterns and subjects are written as narrow literals, widened to UTF-16, compiled
 * and searched, and the match is turned back into one string that a table can spell out. The last
 * test bypasses the string form to search a subject of 100000 characters.
 */
#include "scrt/script/Regex.h"

#include <gtest/gtest.h>

#include <string>

namespace scrt::script {
namespace {

// Widens byte by byte without decoding UTF-8, so the literals have to stay ASCII.
std::u16string U(const char* text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }

// The groups of the first match at `from` or later, joined by "|" (a group that
// took no part shows as "-"), or "no match".
std::string Find(const char* pattern, const char* text, const char* flags = "", std::size_t from = 0) {
  const std::string f = flags;
  Regex re;
  re.Assign(U(pattern), f.find('i') != std::string::npos, f.find('m') != std::string::npos);
  const std::u16string subject = U(text);
  RegexMatch m;
  if (!re.Search(subject, from, m)) return "no match";
  // The offset counts from the start of the subject, not from `from`: \ba on "ba a" searched from
  // 1 skips the a that follows b and gives "@3|a".
  std::string out = "@" + std::to_string(m.Begin(0));
  for (std::size_t g = 0; g < m.size(); ++g) {
    out += "|";
    // A group that matched empty text adds nothing after its bar, which keeps it apart from one
    // that took no part: (a*)+$ on "b" gives "@1||", while (a)|b gives "@0|b|-".
    if (!m.Matched(g)) {
      out += "-";
      continue;
    }
    for (char16_t c : m.Text(subject, g)) out += static_cast<char>(c);
  }
  return out;
}

TEST(Regex, FindsWhatTheEcmaScriptGrammarDescribes) {
  struct Case {
    const char* pattern;
    const char* text;
    const char* flags;
    std::size_t from;
    const char* expected;
  } cases[] = {
      {"^([1-9][0-9]*)x([1-9][0-9]*)$", "400x265", "", 0, "@0|400x265|400|265"},
      {"^([1-9][0-9]*)x([1-9][0-9]*)$", "400x0265", "", 0, "no match"},
      {"^(https:\\/\\/\\S+)$", "https://a b", "", 0, "no match"},
      {"b+", "abbbc", "", 0, "@1|bbb"},
      {"b+?", "abbbc", "", 0, "@1|b"},
      {"a{2,3}", "aaaa", "", 0, "@0|aaa"},
      {"a{2}", "a aa", "", 0, "@2|aa"},
      {"x{,2}", "x{,2}", "", 0, "@0|x{,2}"},
      {"(a|ab)(c|bcd)(d*)", "abcd", "", 0, "@0|abcd|a|bcd|"},
      {"(?:ab)+", "xababy", "", 0, "@1|abab"},
      {"(a)|b", "b", "", 0, "@0|b|-"},
      {"(\\w+) \\1", "say hello hello", "", 0, "@4|hello hello|hello"},
      {"a(?=b)", "acab", "", 0, "@2|a"},
      {"a(?!b)", "abac", "", 0, "@2|a"},
      {"\\bis\\b", "this is", "", 0, "@5|is"},
      {"\\Bis", "this is", "", 0, "@2|is"},
      {"[^a-c]+", "abcdefa", "", 0, "@3|def"},
      {"[\\d.]+", "v1.25x", "", 0, "@1|1.25"},
      {"[a\\-z]+", "b-az", "", 0, "@1|-az"},
      {"\\s\\S", "a \tb", "", 0, "@2|\tb"},
      {"a.c", "a\nc abc", "", 0, "@4|abc"},
      {"ABC", "xabcx", "i", 0, "@1|abc"},
      {"[A-C]+", "xcabx", "i", 0, "@1|cab"},
      {"^b", "a\nb", "", 0, "no match"},
      {"^b", "a\nb", "m", 0, "@2|b"},
      {"a$", "a\nb", "m", 0, "@0|a"},
      {"^a", "aa", "", 1, "no match"},
      {"\\ba", "ba a", "", 1, "@3|a"},
      {"\\x41\\u0042", "_AB", "", 0, "@1|AB"},
      {"(a*)*b", "aab", "", 0, "@0|aab|aa"},
      {"(a*)+$", "b", "", 0, "@1||"},
      {"", "abc", "", 2, "@2|"},
  };
  for (const Case& c : cases) EXPECT_EQ(Find(c.pattern, c.text, c.flags, c.from), c.expected) << c.pattern;
}

TEST(Regex, RefusesWhatIsNotARegularExpression) {
  for (const char* pattern : {"(", "a)", "[ab", "*a", "a{2,1}", "(?<x)", "\\", "[b-a]", "(a)\\2"}) {
    Regex re;
    EXPECT_THROW(re.Assign(U(pattern), false, false), RegexError) << pattern;
  }
}

// A matcher that recursed for each repeated character could run out of stack on this text; an end
// at 100000 shows that the star took the whole run.
TEST(Regex, ALongRunOfOneCharacterCostsNoDepth) {
  const std::u16string text(100000, u'a');
  Regex re;
  re.Assign(u"^a*$", false, false);
  RegexMatch m;
  ASSERT_TRUE(re.Search(text, 0, m));
  EXPECT_EQ(m.End(0), text.size());
}

}  // namespace
}  // namespace scrt::script
