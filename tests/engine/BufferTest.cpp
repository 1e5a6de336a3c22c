/*
 * Checks the handles that write to and read from a Superblock, first with no block bound, then
 * with one. Bytes written through a WriteBuffer wait in the block until a ReadBuffer on the same
 * block takes them in the same order. When the block itself refuses, its exception passes through
 * the handle, which logs it again at a line of its own. The expected lines belong to the engine
 * sources and move with them.
 */
#include <engine/components>

#include "LogCapture.h"
#include "Raises.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace components;
using qiv::logging::LogLevel;

namespace {

// One row of a table: an operation and the engine line expected for it. The first test reads the
// line as the place of the exception, the last one as the place of the log entry.
struct Unbound {
  const char* name;
  std::function<void()> call;
  const char* file;
  std::int32_t line;
};

TEST(Buffers, UnboundHandlesRefuseEveryOperation) {
  WriteBuffer out;
  ReadBuffer in;
  std::uint8_t byte = 1;
  GUID guid{};
  std::wstring text;
  std::wstring_view view;
  std::uint32_t value = 0;
  // The calls hold references to the locals above, so the table must not outlive this test.
  const std::vector<Unbound> cases = {
      {"WriteBytes", [&] { out.WriteBytes(&byte, 1); }, "engine/write_buffer", 8},
      {"WriteRegion", [&] { out.WriteRegion({&byte, 1}); }, "engine/write_buffer", 16},
      {"WriteGuid", [&] { out.WriteGuid(guid); }, "engine/write_buffer", 25},
      {"WriteString", [&] { out.WriteString(L"x"); }, "engine/write_buffer", 34},
      {"WriteStringView", [&] { out.WriteStringView(L"x"); }, "engine/write_buffer", 43},
      {"WriteValue", [&] { out.WriteValue(value); }, "engine/components", 203},
      {"ReadBytes", [&] { in.ReadBytes(&byte, 1); }, "engine/read_buffer", 8},
      {"ReadRegion", [&] { in.ReadRegion({&byte, 1}); }, "engine/read_buffer", 16},
      {"ReadGuid", [&] { in.ReadGuid(guid); }, "engine/read_buffer", 25},
      {"ReadString", [&] { in.ReadString(text); }, "engine/read_buffer", 34},
      {"ReadStringView", [&] { in.ReadStringView(view); }, "engine/read_buffer", 43},
      {"ReadValue", [&] { in.ReadValue(value); }, "engine/components", 234},
  };
  // Without a block, each operation is refused with code 9, before any data moves.
  for (const Unbound& c : cases) EXPECT_TRUE(Raises(c.call, c.file, c.line, 9)) << c.name;
}

struct Bound : testing::Test {
  // The handles already point at the block when Init gives it its 64 bytes; no operation may run
  // before that.
  Bound() { block.Init({"Test.Block", 64}); }
  // Copies what the block holds without taking it, so a test can check the bytes and still read
  // them back.
  std::vector<std::uint8_t> Payload() const {
    const Region data = block.GetData();
    return {data.data, data.data + data.size};
  }
  Superblock block;
  WriteBuffer out{&block};
  ReadBuffer in{&block};
};

TEST_F(Bound, ChainedWritesLieBackToBack) {
  const GUID guid = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  // Nothing is padded or aligned: 4 bytes for "f" with its zero unit, 4 for the number, 4 for "a",
  // 1 for the letter and 16 for the GUID make 29, and the GUID starts at offset 13.
  out.WriteString(L"f").WriteValue(std::uint32_t{1}).WriteStringView(L"a").WriteBytes("z", 1).WriteGuid(guid);
  const std::vector<std::uint8_t> expected = {'f', 0, 0, 0, 1, 0, 0, 0, 'a', 0, 0, 0, 'z',
                                              1,   0, 0, 0, 2, 0, 3, 0, 4,   5, 6, 7, 8, 9, 10, 11};
  EXPECT_EQ(Payload(), expected);

  std::wstring name, argument;
  std::uint32_t count = 0;
  char z = 0;
  GUID back{};
  // The reads must repeat the order of the writes, since the bytes carry no types. The second
  // string was written from a view and is read as a string: both forms have the same layout.
  in.ReadString(name).ReadValue(count).ReadString(argument).ReadBytes(&z, 1).ReadGuid(back);
  EXPECT_EQ(name, L"f");
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(argument, L"a");
  EXPECT_EQ(z, 'z');
  EXPECT_TRUE(GuidEquals(back, guid));
  EXPECT_TRUE(block.IsEmpty());
}

TEST_F(Bound, RegionsGoInAndOutWhole) {
  const std::uint8_t bytes[] = {9, 8, 7};
  out.WriteRegion({bytes, 3});
  std::uint8_t back[3] = {};
  in.ReadRegion({back, 3});
  EXPECT_EQ(std::vector<std::uint8_t>(back, back + 3), std::vector<std::uint8_t>(bytes, bytes + 3));
  std::wstring_view view;
  out.WriteString(L"v");
  in.ReadStringView(view);
  EXPECT_EQ(view, L"v");
}

TEST_F(Bound, AShortValueFailsInTheBlockAndIsLoggedAgainByTheHandle) {
  // Three bytes are one too few for the four-byte value read below.
  out.WriteBytes("abc", 3);
  LogCapture log;
  std::uint32_t value = 7;
  EXPECT_TRUE(Raises([&] { in.ReadValue(value); }, "engine/superblock", 100, 13));
  const std::string text = "0x000000000000000d engine/superblock:100";
  EXPECT_TRUE(log.Has("engine/superblock", 100, LogLevel::Debug, text));
  EXPECT_TRUE(log.Has("engine/read_buffer", 12, LogLevel::Debug, text));
  // A failed read changes nothing: the variable keeps its 7 and the block its three bytes.
  EXPECT_EQ(value, 7u);
  EXPECT_EQ(block.GetData().size, 3u);
}

TEST_F(Bound, EveryHandleOperationLogsABlockFailureAtItsLine) {
  Superblock full;
  full.Init({"Full", 1});
  // The block's single byte is now taken, so even an empty string fails to fit: its zero unit
  // needs two bytes.
  full.WriteBytes("x", 1);
  WriteBuffer w(&full);
  Superblock empty;
  empty.Init({"Empty", 1});
  ReadBuffer r(&empty);
  std::uint8_t byte = 0;
  GUID guid{};
  std::wstring text;
  std::wstring_view view;
  const std::vector<Unbound> cases = {
      {"WriteBytes", [&] { w.WriteBytes(&byte, 1); }, "engine/write_buffer", 12},
      {"WriteRegion", [&] { w.WriteRegion({&byte, 1}); }, "engine/write_buffer", 20},
      {"WriteGuid", [&] { w.WriteGuid(guid); }, "engine/write_buffer", 29},
      {"WriteString", [&] { w.WriteString(L""); }, "engine/write_buffer", 38},
      {"WriteStringView", [&] { w.WriteStringView(L""); }, "engine/write_buffer", 47},
      {"ReadBytes", [&] { r.ReadBytes(&byte, 1); }, "engine/read_buffer", 12},
      {"ReadRegion", [&] { r.ReadRegion({&byte, 1}); }, "engine/read_buffer", 20},
      {"ReadGuid", [&] { r.ReadGuid(guid); }, "engine/read_buffer", 29},
      {"ReadString", [&] { r.ReadString(text); }, "engine/read_buffer", 38},
      {"ReadStringView", [&] { r.ReadStringView(view); }, "engine/read_buffer", 47},
  };
  for (const Unbound& c : cases) {
    // A new capture for each row, so that an entry logged by an earlier row cannot satisfy a later
    // one.
    LogCapture log;
    EXPECT_THROW(c.call(), qiv::error::Exception) << c.name;
    EXPECT_TRUE(log.Has(c.file, c.line, LogLevel::Debug)) << c.name;
  }
}

}  // namespace
