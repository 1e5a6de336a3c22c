/*
 * Pins down how a Superblock stores bytes: a block of fixed size and, inside it, a window of data
 * not yet read. Writes append at the window's end, reads take from its front, and SetRange places
 * the window directly. Init must come first, and a refused call is expected to leave the window as
 * it was. Errors are matched by source tag, line and code, so moving a check inside the component
 * means updating the numbers here. The expected string bytes rely on the two-byte wchar_t of
 * Windows.
 */
#include <engine/components>

#include "LogCapture.h"
#include "Raises.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace components;
using qiv::logging::LogLevel;

namespace {

// Source tags that the errors carry: WriteValue and ReadValue report the second one, the other
// operations the first.
constexpr const char* kBlock = "engine/superblock";
constexpr const char* kTemplates = "engine/components";

// Copies the unread bytes out of the window, so bytes already consumed are missing and later
// changes to the block do not show. GetData raises before Init, so the block must be ready.
std::vector<std::uint8_t> Payload(const Superblock& block) {
  const Region data = block.GetData();
  return std::vector<std::uint8_t>(data.data, data.data + data.size);
}

// GoogleTest builds a new fixture for each test, so the block starts uninitialised. A test calls
// Make once, since a second Init would be refused.
struct Block : testing::Test {
  void Make(std::uint32_t size) { block.Init({"Test.Block", size}); }
  // Bytes waiting to be read, not the capacity: after writing 4 and reading 2 it is 2.
  std::uint32_t Count() const { return block.GetData().size; }
  Superblock block;
};

// Both limits are inclusive: 0x10000000 is 256 * 1024 * 1024 bytes, and one more is refused.
TEST(SuperblockConfig, AcceptsOneByteTo256MiB) {
  EXPECT_FALSE((Superblock::Config{"", 0}.IsValid()));
  EXPECT_TRUE((Superblock::Config{"", 1}.IsValid()));
  EXPECT_TRUE((Superblock::Config{"", 0x10000000}.IsValid()));
  EXPECT_FALSE((Superblock::Config{"", 0x10000001}.IsValid()));
}

// The init line is logged before the size is checked, so the log names the block that was refused.
TEST(SuperblockLife, RefusesABadSizeAfterTheInitLine) {
  for (std::uint32_t size : {0u, 0x10000001u}) {
    LogCapture log;
    Superblock block;
    EXPECT_TRUE(Raises([&] { block.Init({"Engine.TransmitBuffer", size}); }, kBlock, 29, 1));
    EXPECT_TRUE(log.Has(kBlock, 28, LogLevel::Info, "Init Engine.TransmitBuffer"));
    EXPECT_FALSE(block.IsInitialized());
  }
}

TEST(SuperblockLife, TakesTheLargestSizeAndAStartingWindow) {
  Superblock block;
  block.Init({"Large", 0x10000000});
  EXPECT_EQ(block.GetBlock().size, 0x10000000u);
  EXPECT_EQ(block.GetData().data, block.GetBlock().data);
  EXPECT_TRUE(block.IsEmpty());
  EXPECT_TRUE(block.IsValid());
}

// Here the state check comes before the init line, so nothing is logged for the second name, and
// the 8-byte block keeps its two bytes.
TEST(SuperblockLife, ASecondInitIsRefusedAndChangesNothing) {
  Superblock block;
  block.Init({"First", 8});
  block.WriteBytes("ab", 2);
  // Starts after the first Init, whose own line would otherwise be found.
  LogCapture log;
  EXPECT_TRUE(Raises([&] { block.Init({"Second", 16}); }, kBlock, 27, 9));
  EXPECT_FALSE(log.Has(kBlock, 28, LogLevel::Info));
  EXPECT_EQ(block.GetBlock().size, 8u);
  EXPECT_EQ(block.GetData().size, 2u);
}

TEST(SuperblockLife, ResetIsHarmlessTwiceAndInitStartsAfresh) {
  Superblock block;
  block.Reset();
  block.Init({"B", 4});
  block.WriteBytes("abcd", 4);
  block.Reset();
  block.Reset();
  EXPECT_FALSE(block.IsInitialized());
  // The same object can be initialised again after Reset, and the four old bytes must not count as
  // data.
  block.Init({"B", 4});
  EXPECT_TRUE(block.IsEmpty());
  EXPECT_EQ(block.GetData().data, block.GetBlock().data);
}

// One operation tried without Init, and the place its state check reports. The name only labels a
// failure.
struct Unready {
  const char* name;
  std::function<void(Superblock&)> call;
  const char* file;
  std::int32_t line;
};

TEST(SuperblockLife, EveryOperationNeedsInit) {
  std::uint8_t byte = 0;
  GUID guid{};
  std::wstring text;
  std::wstring_view view;
  std::uint32_t value = 0;
  // The state check must come ahead of the argument and size checks, so its line is the one
  // reported. The lambdas refer to the locals above and must not outlive them.
  const std::vector<Unready> cases = {
      {"GetBlock", [](Superblock& b) { b.GetBlock(); }, kBlock, 179},
      {"GetData", [](Superblock& b) { b.GetData(); }, kBlock, 184},
      {"IsValid", [](Superblock& b) { b.IsValid(); }, kBlock, 189},
      {"IsEmpty", [](Superblock& b) { b.IsEmpty(); }, kBlock, 203},
      {"SetRange", [](Superblock& b) { b.SetRange(0, 0); }, kBlock, 209},
      {"WriteBytes", [&](Superblock& b) { b.WriteBytes(&byte, 1); }, kBlock, 42},
      {"WriteRegion", [&](Superblock& b) { b.WriteRegion({&byte, 1}); }, kBlock, 51},
      {"WriteGuid", [&](Superblock& b) { b.WriteGuid(guid); }, kBlock, 59},
      {"WriteString", [&](Superblock& b) { b.WriteString(L"x"); }, kBlock, 72},
      {"WriteStringView", [&](Superblock& b) { b.WriteStringView(L"x"); }, kBlock, 83},
      {"ReadBytes", [&](Superblock& b) { b.ReadBytes(&byte, 1); }, kBlock, 96},
      {"ReadRegion", [&](Superblock& b) { b.ReadRegion({&byte, 1}); }, kBlock, 105},
      {"ReadGuid", [&](Superblock& b) { b.ReadGuid(guid); }, kBlock, 113},
      {"ReadString", [&](Superblock& b) { b.ReadString(text); }, kBlock, 126},
      {"ReadStringView", [&](Superblock& b) { b.ReadStringView(view); }, kBlock, 152},
      {"WriteValue", [&](Superblock& b) { b.WriteValue(value); }, kTemplates, 304},
      {"ReadValue", [&](Superblock& b) { b.ReadValue(value); }, kTemplates, 312},
  };
  for (const Unready& c : cases) {
    Superblock block;
    EXPECT_TRUE(Raises([&] { c.call(block); }, c.file, c.line, 9)) << c.name;
  }
}

// Raw bytes, regions and typed values each have a room check of their own, so all three are tried
// on the full block.
TEST_F(Block, AWriteOfExactlyTheRoomFitsAndOneByteMoreDoesNot) {
  Make(8);
  block.WriteBytes("abcdefgh", 8);
  EXPECT_EQ(Count(), 8u);
  EXPECT_TRUE(Raises([&] { block.WriteBytes("i", 1); }, kBlock, 46, 13));
  EXPECT_TRUE(Raises([&] { block.WriteRegion({reinterpret_cast<const std::uint8_t*>("i"), 1}); }, kBlock, 54, 13));
  EXPECT_TRUE(Raises([&] { block.WriteValue(std::uint8_t{1}); }, kTemplates, 306, 13));
  EXPECT_EQ(Payload(block), (std::vector<std::uint8_t>{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}));
}

// The terminating zero unit needs room too: "ABC" takes 4 units or 8 bytes and is refused by 6,
// while "AB" takes exactly 6. A refused string must not leave a part behind.
TEST_F(Block, StringsAndGuidsFitExactlyOrNotAtAll) {
  Make(6);
  EXPECT_TRUE(Raises([&] { block.WriteString(L"ABC"); }, kBlock, 78, 13));
  EXPECT_TRUE(Raises([&] { block.WriteStringView(L"ABC"); }, kBlock, 90, 13));
  EXPECT_EQ(Count(), 0u);
  block.WriteString(L"AB");
  EXPECT_EQ(Payload(block), (std::vector<std::uint8_t>{0x41, 0, 0x42, 0, 0, 0}));

  Superblock small;
  // One byte short of the 16 that a GUID takes.
  small.Init({"Small", 15});
  EXPECT_TRUE(Raises([&] { small.WriteGuid(GUID{}); }, kBlock, 64, 13));
  EXPECT_TRUE(small.IsEmpty());
}

// What counts is the data written, not the capacity of 16: with 3 bytes present, reads of 4, 4, 4
// and 16 bytes fail. The last read still finds all three.
TEST_F(Block, ReadsBeyondTheDataAreRefusedAndConsumeNothing) {
  Make(16);
  block.WriteBytes("abc", 3);
  std::uint8_t target[4];
  std::uint32_t value;
  GUID guid;
  EXPECT_TRUE(Raises([&] { block.ReadBytes(target, 4); }, kBlock, 100, 13));
  EXPECT_TRUE(Raises([&] { block.ReadRegion({target, 4}); }, kBlock, 108, 13));
  EXPECT_TRUE(Raises([&] { block.ReadValue(value); }, kTemplates, 314, 13));
  EXPECT_TRUE(Raises([&] { block.ReadGuid(guid); }, kBlock, 118, 13));
  EXPECT_EQ(Count(), 3u);
  block.ReadBytes(target, 3);
  EXPECT_TRUE(block.IsEmpty());
}

TEST_F(Block, ArgumentsAreCheckedBeforeAnythingMoves) {
  Make(8);
  std::uint8_t byte = 0;
  EXPECT_TRUE(Raises([&] { block.WriteBytes(nullptr, 1); }, kBlock, 43, 1));
  EXPECT_TRUE(Raises([&] { block.WriteBytes(&byte, 0); }, kBlock, 44, 1));
  EXPECT_TRUE(Raises([&] { block.WriteRegion({nullptr, 1}); }, kBlock, 52, 1));
  EXPECT_TRUE(Raises([&] { block.WriteRegion({&byte, 0}); }, kBlock, 52, 1));
  // Gives the refused reads below a byte they could wrongly consume; the count must still be 1
  // afterwards.
  block.WriteBytes(&byte, 1);
  EXPECT_TRUE(Raises([&] { block.ReadBytes(nullptr, 1); }, kBlock, 97, 1));
  EXPECT_TRUE(Raises([&] { block.ReadBytes(&byte, 0); }, kBlock, 98, 1));
  EXPECT_TRUE(Raises([&] { block.ReadRegion({nullptr, 1}); }, kBlock, 106, 1));
  EXPECT_EQ(Count(), 1u);
}

// The string is stored as its terminator alone, 2 bytes, and reading it back replaces the old
// text.
TEST_F(Block, EmptyStringIsOneZeroUnit) {
  Make(4);
  block.WriteString(L"");
  EXPECT_EQ(Payload(block), (std::vector<std::uint8_t>{0, 0}));
  std::wstring text = L"old";
  block.ReadString(text);
  EXPECT_EQ(text, L"");
  EXPECT_TRUE(block.IsEmpty());
}

// Two failures are told apart: fewer than 2 bytes cannot hold a unit (13), while whole units
// without a zero among them have no end (5). Both leave the window and the caller's text alone.
TEST_F(Block, StringReadsStopAtTheZeroUnitOrFail) {
  Make(16);
  std::wstring text = L"keep";
  block.WriteBytes("A", 1);
  EXPECT_TRUE(Raises([&] { block.ReadString(text); }, kBlock, 132, 13));
  // Empties the window and moves it back to the start, so the next write begins at offset 0.
  block.SetRange(0, 0);
  block.WriteBytes("A\0B\0", 4);
  EXPECT_TRUE(Raises([&] { block.ReadString(text); }, kBlock, 137, 5));
  std::wstring_view view;
  EXPECT_TRUE(Raises([&] { block.ReadStringView(view); }, kBlock, 163, 5));
  EXPECT_EQ(Count(), 4u);
  EXPECT_EQ(text, L"keep");

  block.SetRange(0, 0);
  // The read takes 4 bytes, the unit "A" and its zero, and leaves "z", which is too short to be a
  // unit.
  block.WriteBytes("A\0\0\0z", 5);
  block.ReadString(text);
  EXPECT_EQ(text, L"A");
  EXPECT_EQ(Count(), 1u);
  EXPECT_TRUE(Raises([&] { block.ReadStringView(view); }, kBlock, 158, 13));
}

TEST_F(Block, AStringAtAnOddOffsetReadsBack) {
  Make(16);
  block.WriteValue(RequestType::Shutdown);
  block.WriteString(L"Hi");
  RequestType type;
  // Reads take from the front, so they must follow the order of the writes: first the value, then
  // the string.
  block.ReadValue(type);
  EXPECT_EQ(type, RequestType::Shutdown);
  std::wstring text;
  block.ReadString(text);
  EXPECT_EQ(text, L"Hi");
  EXPECT_TRUE(block.IsEmpty());
}

TEST_F(Block, AnInnerZeroUnitEndsTheFirstRead) {
  Make(16);
  // The length of 3 keeps the inner zero, at which the plain constructor would stop. With the
  // terminator that makes 4 units, 8 bytes, which come back as two strings of 4 bytes each.
  block.WriteString(std::wstring(L"A\0B", 3));
  EXPECT_EQ(Count(), 8u);
  std::wstring text;
  block.ReadString(text);
  EXPECT_EQ(text, L"A");
  block.ReadString(text);
  EXPECT_EQ(text, L"B");
  EXPECT_TRUE(block.IsEmpty());
}

TEST_F(Block, StringViewsPointIntoTheBlock) {
  Make(16);
  block.WriteStringView(L"");
  block.WriteStringView(L"AB");
  EXPECT_EQ(Payload(block), (std::vector<std::uint8_t>{0, 0, 0x41, 0, 0x42, 0, 0, 0}));
  std::wstring_view view = L"x";
  block.ReadStringView(view);
  // An empty string gives a null view rather than a pointer into the block, yet its 2 bytes are
  // consumed.
  EXPECT_EQ(view.data(), nullptr);
  EXPECT_EQ(view.size(), 0u);
  EXPECT_EQ(Count(), 6u);
  block.ReadStringView(view);
  EXPECT_EQ(view, L"AB");
  // The text starts just behind the empty string's zero unit, so nothing was copied. Such a view
  // depends on the block's storage and must not be used once that is gone or overwritten.
  EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(view.data()), block.GetBlock().data + 2);
  EXPECT_TRUE(block.IsEmpty());
}

TEST_F(Block, SetRangeStaysInsideTheBlock) {
  Make(8);
  // An offset equal to the size is allowed for an empty window, but leaves no room to write.
  block.SetRange(8, 0);
  EXPECT_TRUE(block.IsEmpty());
  EXPECT_TRUE(Raises([&] { block.WriteBytes("x", 1); }, kBlock, 46, 13));
  block.SetRange(0, 8);
  EXPECT_EQ(Count(), 8u);
  EXPECT_TRUE(Raises([&] { block.SetRange(1, 8); }, kBlock, 213, 1));
  // In 32 bits 0xFFFFFFFF + 2 wraps to 1, which would pass a plain comparison of the sum with 8.
  // The next case wraps the same way with offset and size exchanged.
  EXPECT_TRUE(Raises([&] { block.SetRange(0xFFFFFFFFu, 2); }, kBlock, 213, 1));
  EXPECT_TRUE(Raises([&] { block.SetRange(2, 0xFFFFFFFFu); }, kBlock, 213, 1));
  EXPECT_EQ(Count(), 8u);
}

TEST_F(Block, WritesAppendBehindWhatIsLeftAfterReads) {
  Make(8);
  block.WriteBytes("abcd", 4);
  char two[2];
  block.ReadBytes(two, 2);
  // The window now runs from offset 2 to 6: the new bytes go behind "cd", not into the space of
  // the consumed "ab".
  block.WriteBytes("ef", 2);
  EXPECT_EQ(Payload(block), (std::vector<std::uint8_t>{'c', 'd', 'e', 'f'}));
  // Consumed bytes are not reclaimed: two bytes of room are left, not four.
  EXPECT_TRUE(Raises([&] { block.WriteBytes("ghi", 3); }, kBlock, 46, 13));
  // One read may span what two writes put in.
  char four[4];
  block.ReadBytes(four, 4);
  EXPECT_TRUE(block.IsEmpty());
}

// The first three fields are stored with their low byte first, so 0x00112233 becomes 33 22 11 00,
// while the last eight bytes keep their order.
TEST_F(Block, GuidsTravelInTheirMemoryLayout) {
  Make(16);
  const GUID guid = {0x00112233, 0x4455, 0x6677, {0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}};
  block.WriteGuid(guid);
  EXPECT_EQ(Payload(block), (std::vector<std::uint8_t>{0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66, 0x88, 0x99,
                                                        0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}));
  GUID back{};
  block.ReadGuid(back);
  EXPECT_TRUE(GuidEquals(back, guid));
  EXPECT_TRUE(block.IsEmpty());
}

}  // namespace
