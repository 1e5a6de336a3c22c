// The stack routines against a stack built the way the installer builds it:
// entries made by the plug-in API's own push, read back by its pop.
#include <engine/nsis>
#include <nsis/nsis>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// The plug-in API works on globals, which are pointed at this fixture's own stack. Draining in
// TearDown frees entries that a failed test left behind.
class InstallerStack : public testing::Test {
protected:
  void SetUp() override { Use(1024); }
  void TearDown() override { Drain(); }

  void Use(unsigned size) {
    // The string size governs how much room a pushed entry gets and where it is cut, so it must be
    // set before the first push.
    g_stringsize = size;
    g_stacktop = &top;
  }
  void Push(const std::wstring& text) { pushstring(text.c_str()); }
  // The whole stack, top first; leaves it empty.
  std::vector<std::wstring> Drain() {
    std::vector<std::wstring> entries;
    // The buffer has room for g_stringsize characters and a terminator, so popstring cannot run
    // past it. Building each entry from c_str() drops the unused rest.
    std::wstring buffer(g_stringsize + 1, L'\0');
    while (top) {
      popstring(buffer.data());
      entries.emplace_back(buffer.c_str());
    }
    return entries;
  }
  static std::string ErrorOf(int expected) {
    try {
      components::PopArguments(expected);
    } catch (const qiv::error::Exception& e) {
      return e.what();
    }
    return "no error";
  }

  stack_t* top = nullptr;
};

// The stack is last in, first out, so arguments are pushed in reverse and the count goes on last.
// What lies below the counted arguments belongs to someone else and must stay.
TEST_F(InstallerStack, CountOnTopThenArgumentsInOrder) {
  Push(L"older");
  Push(L"second");
  Push(L"first");
  Push(L"2");
  EXPECT_EQ(components::PopArguments(2), (components::StringList{L"first", L"second"}));
  EXPECT_EQ(Drain(), (std::vector<std::wstring>{L"older"}));
}

// A negative count and a count that differs from the expected one fail at different lines. In both
// cases the count is gone, but "a" and "b" are still there in their order.
TEST_F(InstallerStack, RefusedCountsTakeOnlyTheCount) {
  struct Case {
    const wchar_t* count;
    int expected;
    const char* error;
  } cases[] = {
      {L"-1", 0, "0x0000000000000001 engine/nsis:14"},
      {L"3", 2, "0x0000000000000001 engine/nsis:17"},
      {L"1", 2, "0x0000000000000001 engine/nsis:17"},
      {L"010", 2, "0x0000000000000001 engine/nsis:17"},  // octal 8
  };
  for (const Case& c : cases) {
    Push(L"b");
    Push(L"a");
    Push(c.count);
    EXPECT_EQ(ErrorOf(c.expected), c.error) << c.count;
    EXPECT_EQ(Drain(), (std::vector<std::wstring>{L"a", L"b"})) << c.count;
  }
}

// Hexadecimal is accepted, so "0x1" is 1. Text that is no number reads as 0, which is why "abc"
// passes when no arguments are expected.
TEST_F(InstallerStack, CountsReadAsThePluginApiReadsThem) {
  Push(L"x");
  Push(L"0x1");
  EXPECT_EQ(components::PopArguments(1), components::StringList{L"x"});
  Push(L"abc");
  EXPECT_TRUE(components::PopArguments(0).empty());
  EXPECT_TRUE(Drain().empty());
}

TEST_F(InstallerStack, EmptyStackReadsAsCountZero) {
  EXPECT_TRUE(components::PopArguments(0).empty());
  EXPECT_EQ(ErrorOf(1), "0x0000000000000001 engine/nsis:17");
}

// The count agrees with the expected 2, so popping begins and fails on the second argument. The
// error therefore comes from the string reader, and "only" is not put back.
TEST_F(InstallerStack, StackRunningOutDropsWhatWasPopped) {
  Push(L"only");
  Push(L"2");
  EXPECT_EQ(ErrorOf(2), "0x0000000000000005 libs/libnsis/include/nsiscpp/string:47");
  EXPECT_TRUE(Drain().empty());
}

TEST_F(InstallerStack, LongestEntriesArriveWhole) {
  for (unsigned size : {1024u, 4096u}) {
    Use(size);
    // One character of each entry is taken by the terminator, so 1023 is the longest text for a
    // size of 1024.
    const std::wstring longest(size - 1, L'w');
    Push(longest);
    Push(L"1");
    EXPECT_EQ(components::PopArguments(1), components::StringList{longest}) << size;
  }
}

// Results are pushed last to first and then the count, so a reader pops the count and then r1. The
// text of 2000 characters is cut to 1023, and an empty list still pushes "0".
TEST_F(InstallerStack, ResultsGoFirstNearestTheTopAndAreCut) {
  components::PushResults({L"r1", L"r2", std::wstring(2000, L'z')});
  const auto entries = Drain();
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0], L"3");
  EXPECT_EQ(entries[1], L"r1");
  EXPECT_EQ(entries[2], L"r2");
  EXPECT_EQ(entries[3], std::wstring(1023, L'z'));
  components::PushResults(components::EmptyStringList());
  EXPECT_EQ(Drain(), std::vector<std::wstring>{L"0"});
}

// On success the code and category, both "0", lie above the results. On failure the code is on
// top, then the category, then the text: category 4 and code 5 read "5", "4", and the hexadecimal
// number holds the category in its upper half. Standard exceptions become code 8, anything else
// -1, and nothing escapes the call.
TEST_F(InstallerStack, ExportShellPushesTheStatusPair) {
  nsis::RunExport({"lumora/lumora", 97}, [] { components::PushResults({L"r"}); });
  EXPECT_EQ(Drain(), (std::vector<std::wstring>{L"0", L"0", L"1", L"r"}));

  nsis::RunExport({"lumora/lumora", 97}, [] { qiv::error::Raise({"engine/engine", 62}, 4, 5); });
  EXPECT_EQ(Drain(), (std::vector<std::wstring>{L"5", L"4", L"0x0000000400000005 engine/engine:62"}));

  nsis::RunExport({"lumora/lumora", 97}, [] { throw std::runtime_error("lock failed"); });
  EXPECT_EQ(Drain(), (std::vector<std::wstring>{L"8", L"0", L"lock failed"}));

  nsis::RunExport({"lumora/lumora", 97}, [] { throw 3; });
  EXPECT_EQ(Drain(), (std::vector<std::wstring>{L"-1", L"0", L"Unknown error"}));
}

}  // namespace
