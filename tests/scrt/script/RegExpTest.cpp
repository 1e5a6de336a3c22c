#include "ScriptRun.h"
#include "scrt/script/RegExp.h"

#include <gtest/gtest.h>

namespace scrt::script::test {
namespace {

// The groups of the first match as "whole|group 1|..." ("-" for a group
// that took no part), "no match", or the compile error.
std::string Find(const char16_t* pattern, const char16_t* text, const char* flags = "", std::size_t from = 0) {
  RegExp re;
  std::string flagText(flags);
  std::string error = re.Compile(pattern, flagText.find('i') != std::string::npos, flagText.find('m') != std::string::npos);
  if (!error.empty()) return "error: " + error;
  RegExpMatch m;
  std::uint64_t budget = 1'000'000;
  std::u16string_view t(text);
  switch (re.Search(t, from, m, budget)) {
    case RegExp::Outcome::NoMatch: return "no match";
    case RegExp::Outcome::OutOfBudget: return "out of budget";
    case RegExp::Outcome::Match: break;
  }
  std::string out;
  for (std::size_t g = 0; g < m.Groups(); ++g)
    out += (g ? "|" : "") + (m.Matched(g) ? Utf16ToUtf8(m.Group(t, g)) : std::string("-"));
  return out;
}

TEST(RegExp, Syntax) {
  struct {
    const char16_t *pattern, *text;
    const char* flags;
    const char* expected;
  } cases[] = {
      {u"b+", u"abbbc", "", "bbb"},
      {u"b+?", u"abbbc", "", "b"},
      {u"a.c", u"a\nc abc", "", "abc"},
      {u"(\\d+)x(\\d+)", u"size 400x265!", "", "400x265|400|265"},
      {u"^([1-9][0-9]*)x([1-9][0-9]*)$", u"400x0265", "", "no match"},
      {u"(a)|(b)", u"b", "", "b|-|b"},
      {u"(?:ab)+", u"ababa", "", "abab"},
      {u"a{2,3}", u"aaaa", "", "aaa"},
      {u"a{2,}?", u"aaaa", "", "aa"},
      {u"a{2}", u"a", "", "no match"},
      {u"x{,2}", u"x{,2}", "", "x{,2}"},  // not a quantifier: a literal brace
      {u"[a-c]+", u"xxbcay", "", "bca"},
      {u"[^a-c ]+", u"abc def", "", "def"},
      {u"[\\d.-]+", u"v1.2-3", "", "1.2-3"},
      {u"[\\w-]+", u"--a_b9-", "", "--a_b9-"},
      {u"\\S+\\s\\S+", u" ab\tcd ", "", "ab\tcd"},
      {u"\\D\\W", u"1a!", "", "a!"},
      {u"\\bfoo\\b", u"foobar foo", "", "foo"},
      {u"\\Boo", u"oo foo", "", "oo"},
      {u"(a)\\1", u"aba aa", "", "aa|a"},
      {u"a(?=b)", u"ac ab", "", "a"},
      {u"a(?!b)", u"ab ac", "", "a"},
      {u"(?=(\\w+))\\w", u"xyz", "", "x|xyz"},
      {u"\\x41\\u0042\\t", u"AB\t", "", "AB\t"},
      {u"abc", u"xABCx", "i", "ABC"},
      {u"[a-z]+", u"12ABc", "i", "ABc"},
      {u"\\u00e9", u"\u00c9", "i", "\u00c9"},
      {u"^b$", u"a\nb\nc", "", "no match"},
      {u"^b$", u"a\nb\nc", "m", "b"},
      {u"(a*)*b", u"aaab", "", "aaab|aaa"},
      {u"(a*)+$", u"b", "", "|"},
      {u"()*", u"x", "", "|-"},
      {u"", u"x", "", ""},
      {u"a|", u"b", "", ""},
      {u"(", u"", "", "error: Mismatched '(' and ')' in regular expression"},
      {u"a)", u"", "", "error: Mismatched '(' and ')' in regular expression"},
      {u"*a", u"", "", "error: Nothing to repeat"},
      {u"a**", u"", "", "error: Nothing to repeat"},
      {u"[b-a]", u"", "", "error: Range out of order in character class"},
      {u"a{3,2}", u"", "", "error: Numbers out of order in {} quantifier"},
      {u"[ab", u"", "", "error: Unterminated character class"},
      {u"ab\\", u"", "", "error: Regular expression ends with a backslash"},
      {u"(?<x>a)", u"", "", "error: Invalid group in regular expression"},
  };
  for (const auto& c : cases) EXPECT_EQ(Find(c.pattern, c.text, c.flags), c.expected) << Utf16ToUtf8(c.pattern);
}

// The groups a lookaround sets: kept after a match inside it, undone when
// the match backtracks past it, and never taken from a negative one.
TEST(RegExp, LookaroundGroups) {
  struct {
    const char16_t *pattern, *text;
    const char* expected;
  } table[] = {
      {u"(?=(a+))a*b\\1", u"baaabac", "aba|a"},
      {u"(?:x(?=(y)))?xz", u"xyxz", "xz|-"},
      {u"(?!(x)y)x(\\w)", u"xyxz", "xz|-|z"},
      {u"(?!(a)+b)(a+)", u"aab aa", "aa|-|aa"},
      {u"(?=(a(?=(b))))ab", u"ab", "ab|a|b"},
      {u"(?:(?=(\\w)(\\w))\\w)+", u"abc", "ab|b|c"},
      {u"^(?:(?=(a))a|(?=(b))b)+$", u"abab", "abab|a|b"},
      {u"((?=(\\d))\\d)+x", u"123y12x", "12x|2|2"},
      {u"(?:(?=a))*a", u"a", "a"},
  };
  for (const auto& c : table) EXPECT_EQ(Find(c.pattern, c.text), c.expected) << Utf16ToUtf8(c.pattern);
}

TEST(RegExp, SearchFromAnOffsetSeesWhatLiesBefore) {
  EXPECT_EQ(Find(u"^a", u"aa", "", 1), "no match");
  EXPECT_EQ(Find(u"^a", u"\na", "m", 1), "a");
  EXPECT_EQ(Find(u"\\ba", u"aa a", "", 1), "a");
}

// Work and size are bounded: backtracking stops when the budget is spent,
// and patterns that would compile to a huge program or nest without end
// are refused.
TEST(RegExp, WorkAndSizeAreBounded) {
  std::u16string as(34, u'a');
  RegExp re;
  ASSERT_EQ(re.Compile(u"(a|a)*b", false, false), "");
  RegExpMatch m;
  std::uint64_t budget = 100'000;
  EXPECT_EQ(re.Search(as, 0, m, budget), RegExp::Outcome::OutOfBudget);
  EXPECT_EQ(budget, 0u);
  std::u16string nested = std::u16string(30000, u'(') + std::u16string(30000, u')');
  EXPECT_EQ(Find(nested.c_str(), u""), "error: Regular expression nests too deeply");
  EXPECT_EQ(Find(u"(a{1000}){1000}", u""), "error: Regular expression is too large");
  EXPECT_EQ(Find(u"a{1000000}", u""), "error: Regular expression repeats too often");
  EXPECT_EQ(Find(u"(?:(a{10}){10}){10}", std::u16string(1000, u'a').c_str()).substr(0, 3), "aaa");
}

// In scripts, a search's work comes out of the step budget; a search that
// needs more than its share fails with an error the script can catch, and
// retrying it ends with the budget.
TEST(RegExp, ScriptsSeeBoundedWork) {
  const std::string as = "var s = \"a\"; for (var i = 0; i < 5; i++) s += s; s = s.substr(0, 34); ";
  EXPECT_EQ(RunSnippet(as + "return /(a|a)*b/.test(s);"), "error:Regular expression /(a|a)*b/ needs too much work");
  Runtime::Config config;
  config.maxSteps = 1'000'000;
  Runtime rt(config);
  EXPECT_EQ(RunSnippet(rt, as + "while (true) { try { /(a|a)*b/.test(s); } catch (e) {} } return 0;"), "error:Script runs too long");
  EXPECT_EQ(RunSnippet("var p = \"(\", q = \")\"; for (var i = 0; i < 15; i++) { p += p; q += q; } "
                       "try { new RegExp(p + q); } catch (e) { return e.message.indexOf(\"/: Regular expression nests too deeply\") > 0; }"),
            "boolean:true");
}

}  // namespace
}  // namespace scrt::script::test
