/*
 * Builds archives in memory with sar::WriteArchive, opens them with Reader and checks lookup,
 * listing and loading, first on good bytes and then on damaged ones. Control runs from Open, which
 * checks the header, node tree and item records, through Find, which turns a path into an item
 * number, to Load, which yields the item's bytes. Open does not decode the packed data, so a
 * broken stream shows up only in Load. The byte vector has to outlive the reader made from it, and
 * the tests declare the two in that order.
 */
#include <scrt/archive/reader.h>

#include <archive_writer.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace {

using scrt::archive::ByteView;
using scrt::archive::DataOffset;
using scrt::archive::Reader;
using Bytes = std::vector<std::uint8_t>;

Bytes Text(const std::string& text) { return {text.begin(), text.end()}; }

Bytes Repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) {
    all += text;
  }
  return Text(all);
}

// 40 lines of 14 bytes make 560 bytes of repetition, enough for the writer to choose packing over
// storing.
const std::string kSplash = [] {
  std::string all;
  for (int i = 0; i < 40; ++i) {
    all += "<p>splash</p>\n";
  }
  return all;
}();

// Three items: a packed one, one stored as is, and an empty one.
std::vector<sar::ArchiveItem> SmallSet() {
  // The items are deliberately not in path order: the writer has to sort them, so empty.txt
  // becomes item 0, images/a.bmp item 1 and pages/splash.htm item 2.
  return {{u"pages/splash.htm", Text(kSplash)},
          {u"images/a.bmp", Text("BMx7#q")},
          {u"empty.txt", {}}};
}

// Returns the item's content, or a marker that tells a failed lookup from a failed load, so that
// tests can compare plain strings. The view may point into the local buffer, hence the copy before
// returning.
std::string Load(const Reader& reader, std::u16string_view path) {
  const auto index = reader.Find(path);
  if (!index) {
    return "<missing>";
  }
  std::vector<std::uint8_t> buffer;
  const auto view = reader.Load(*index, buffer);
  if (!view) {
    return "<broken>";
  }
  return std::string(reinterpret_cast<const char*>(view->data), view->size);
}

TEST(ArchiveReader, ReadsEveryItemTheWriterPacked) {
  const Bytes archive = sar::WriteArchive(SmallSet());
  const auto reader = Reader::Open(archive.data(), archive.size());
  ASSERT_TRUE(reader);
  ASSERT_EQ(reader->ItemCount(), 3u);
  // Items are numbered in path order and their data follows back to back.
  EXPECT_EQ(reader->Find(std::u16string_view(u"empty.txt")), 0u);
  EXPECT_EQ(reader->Find(std::u16string_view(u"images/a.bmp")), 1u);
  EXPECT_EQ(reader->Find(std::u16string_view(u"pages/splash.htm")), 2u);
  // The first item's data starts right after the tables, whose size follows from the node count
  // and the three item records.
  EXPECT_EQ(reader->Item(0).offset, DataOffset(reader->NodeCount(), 3));
  EXPECT_EQ(reader->Item(1).offset, reader->Item(0).offset + reader->Item(0).storedSize);
  EXPECT_EQ(reader->Item(2).offset, reader->Item(1).offset + reader->Item(1).storedSize);
  // The last item ends exactly at the end of the archive, so there are no trailing bytes.
  EXPECT_EQ(reader->Item(2).offset + reader->Item(2).storedSize, archive.size());

  // An unpackedSize of 0 marks an item stored as is; otherwise it is the size the stream must
  // decode to.
  EXPECT_NE(reader->Item(2).unpackedSize, 0u) << "repetitive text is packed";
  EXPECT_EQ(reader->Item(1).unpackedSize, 0u) << "short random bytes are stored";
  EXPECT_EQ(Load(*reader, u"pages/splash.htm"), kSplash);
  EXPECT_EQ(Load(*reader, u"images/a.bmp"), "BMx7#q");
  EXPECT_EQ(Load(*reader, u"empty.txt"), "");
}

TEST(ArchiveReader, FindsOnlyExactPaths) {
  const Bytes archive = sar::WriteArchive(SmallSet());
  const auto reader = Reader::Open(archive.data(), archive.size());
  ASSERT_TRUE(reader);
  // Each path is a near miss: other case, one unit short, one unit more, a leading slash or dot,
  // or just a directory. Lookup does no normalising.
  for (const std::u16string_view path :
       {u"", u"Empty.txt", u"empty.tx", u"empty.txt ", u"/empty.txt", u"./empty.txt", u"images", u"images/"}) {
    EXPECT_FALSE(reader->Find(path)) << std::string(path.begin(), path.end());
  }
  // The explicit length of 11 keeps the 0 unit and the x after it. A walk that took the 0 for the
  // end of the path would wrongly find empty.txt.
  EXPECT_FALSE(reader->Find(std::u16string_view(u"empty.txt\0x", 11))) << "a 0 unit inside the path";
}

TEST(ArchiveReader, PathThatIsAPrefixOfAnotherIsFoundThroughTheEndNode) {
  // All three paths share the nodes of "main", and a path exists only where an end node hangs
  // below its last unit. "main.j" stops in the middle of "main.js", where there is none.
  const Bytes archive = sar::WriteArchive({{u"main.js", Text("a")}, {u"main.js.map", Text("b")}, {u"main", Text("c")}});
  const auto reader = Reader::Open(archive.data(), archive.size());
  ASSERT_TRUE(reader);
  EXPECT_EQ(Load(*reader, u"main"), "c");
  EXPECT_EQ(Load(*reader, u"main.js"), "a");
  EXPECT_EQ(Load(*reader, u"main.js.map"), "b");
  EXPECT_EQ(Load(*reader, u"main.j"), "<missing>");
}

TEST(ArchiveReader, ListsEveryPathWithItsItemInPathOrder) {
  const Bytes archive = sar::WriteArchive({{u"main.js", Text("a")},
                                           {u"main.js.map", Text("b")},
                                           {u"main", Text("c")},
                                           {u"gen/strings.js", Text("d")},
                                           {u"a", Text("e")}});
  const auto reader = Reader::Open(archive.data(), archive.size());
  ASSERT_TRUE(reader);
  // A path sorts before the longer ones it begins, and the numbers are those Find would give,
  // whatever order the writer was handed the items in.
  const std::vector<std::pair<std::u16string, std::uint32_t>> expected = {
      {u"a", 0}, {u"gen/strings.js", 1}, {u"main", 2}, {u"main.js", 3}, {u"main.js.map", 4}};
  EXPECT_EQ(reader->Paths(), expected);
  const Bytes empty = sar::WriteArchive({});
  EXPECT_TRUE(Reader::Open(empty.data(), empty.size())->Paths().empty());
}

TEST(ArchiveReader, NonAsciiPathsCompareByCodeUnits) {
  // U+1F600 is the surrogate pair D83D DE00 in UTF-16. Compared as unsigned units, 'z' (7A) < E9 <
  // D83D gives the order 0, 1, 2; a signed 16-bit comparison would put the surrogate first.
  const Bytes archive = sar::WriteArchive({{u"b\u00e9.htm", Text("x")}, {u"b\U0001F600.htm", Text("y")}, {u"bz", Text("z")}});
  const auto reader = Reader::Open(archive.data(), archive.size());
  ASSERT_TRUE(reader);
  EXPECT_EQ(reader->Find(std::u16string_view(u"bz")), 0u);
  EXPECT_EQ(reader->Find(std::u16string_view(u"b\u00e9.htm")), 1u);
  EXPECT_EQ(reader->Find(std::u16string_view(u"b\U0001F600.htm")), 2u) << "surrogates sort above U+00E9";
}

TEST(ArchiveReader, EmptyArchiveHoldsNothing) {
  const Bytes archive = sar::WriteArchive({});
  ASSERT_EQ(archive.size(), DataOffset(0, 0));
  const auto reader = Reader::Open(archive.data(), archive.size());
  ASSERT_TRUE(reader);
  EXPECT_FALSE(reader->Find(std::u16string_view(u"main.htm")));
  std::vector<std::uint8_t> buffer;
  // Item 0 does not exist here, so Load has to check the number against the item count before it
  // touches a record.
  EXPECT_FALSE(reader->Load(0, buffer));
}

// ---- Hand-made damage to a well-formed archive ------------------------------

void PutU16(Bytes& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<std::uint8_t>(value);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void PutU32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  PutU16(bytes, at, static_cast<std::uint16_t>(value));
  PutU16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

std::uint32_t GetU32(const Bytes& bytes, std::size_t at) {
  // The top byte is widened to unsigned before its shift, because a value of 0x80 or more moved up
  // by 24 bits would not fit in an int.
  return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

// The archive of one item "ab" holding `content`: nodes 'a' -> 'b' -> end.
struct OneItem {
  explicit OneItem(const Bytes& content) : bytes(sar::WriteArchive({{u"ab", content}})) {}
  // Nodes start after 8 bytes of header and take 8 bytes each: a 16-bit unit, then three 16-bit
  // links at +2, +4 and +6. In an end node the field at +4 names an item instead.
  static constexpr std::size_t Node(std::size_t i) { return 8 + 8 * i; }
  static constexpr std::size_t kItemCount = 8 + 8 * 3;
  // With three nodes the item count is at 32 and the record at 36. A record is 12 bytes: data
  // offset, stored size at +4 and unpacked size at +8.
  static constexpr std::size_t kRecord = kItemCount + 4;
  Bytes bytes;
};

struct Damage {
  const char* what;
  void (*apply)(Bytes&);
};

// Damage that Open itself must refuse. Links have to lead to later nodes, which keeps a walk from
// going round in circles, and -1 means no link. Links are signed 16-bit numbers, so node 32767 is
// the last one reachable and 32769 nodes are one too many. Two cases aim at 32-bit sums: 8 + 8 *
// 0xFFFFFFFF wraps to 0, and 0xFFFFFFF0 + 0x20 wraps to 0x10, so both would look small without a
// wider or overflow-aware check.
const Damage kOpenDamage[] = {
    {"too short for the header", [](Bytes& b) { b.resize(7); }},
    {"wrong magic", [](Bytes& b) { b[2] = 'R'; }},
    {"magic without its zero", [](Bytes& b) { b[3] = 1; }},
    {"node table beyond the bytes", [](Bytes& b) { PutU32(b, 4, 1000); }},
    {"more nodes than links can reach", [](Bytes& b) { PutU32(b, 4, 32769); }},
    {"node count wrapping the size", [](Bytes& b) { PutU32(b, 4, 0xFFFFFFFFu); }},
    {"item table beyond the bytes", [](Bytes& b) { PutU32(b, OneItem::kItemCount, 100); }},
    {"more items than links can name", [](Bytes& b) { PutU32(b, OneItem::kItemCount, 32768); }},
    {"truncated item table", [](Bytes& b) { b.resize(OneItem::kRecord + 11); }},
    {"link back to the node itself", [](Bytes& b) { PutU16(b, OneItem::Node(1) + 2, 1); }},
    {"link back to an earlier node", [](Bytes& b) { PutU16(b, OneItem::Node(2) + 6, 0); }},
    {"link back to the root", [](Bytes& b) { PutU16(b, OneItem::Node(0) + 6, 0); }},
    {"link beyond the tree", [](Bytes& b) { PutU16(b, OneItem::Node(0) + 4, 3); }},
    {"negative link other than -1", [](Bytes& b) { PutU16(b, OneItem::Node(0) + 2, 0xFFFE); }},
    {"end node without an item", [](Bytes& b) { PutU16(b, OneItem::Node(2) + 4, 0); }},
    {"end node with -1", [](Bytes& b) { PutU16(b, OneItem::Node(2) + 4, 0xFFFF); }},
    {"end node naming a missing item", [](Bytes& b) { PutU16(b, OneItem::Node(2) + 4, 2); }},
    {"item inside the tables", [](Bytes& b) { PutU32(b, OneItem::kRecord, 4); }},
    {"item beyond the end", [](Bytes& b) { PutU32(b, OneItem::kRecord + 4, GetU32(b, OneItem::kRecord + 4) + 1); }},
    {"truncated item data", [](Bytes& b) { b.pop_back(); }},
    {"item end wrapping 32 bits", [](Bytes& b) { PutU32(b, OneItem::kRecord, 0xFFFFFFF0u); PutU32(b, OneItem::kRecord + 4, 0x20); }},
    {"unpacked size no stream can reach", [](Bytes& b) { PutU32(b, OneItem::kRecord + 8, 0x7FFFFFFFu); }},
};

TEST(ArchiveReader, RefusesDamagedStructure) {
  const OneItem good(Repeated("abcabc", 30));
  // The undamaged archive must open first; otherwise the refusals below would prove nothing.
  ASSERT_TRUE(Reader::Open(good.bytes.data(), good.bytes.size()));
  ASSERT_NE(GetU32(good.bytes, OneItem::kRecord + 8), 0u) << "the fixture's item must be packed";
  for (const Damage& damage : kOpenDamage) {
    Bytes bytes = good.bytes;
    damage.apply(bytes);
    // A copy of exactly the damaged size, so that a sanitizer sees any read beyond it.
    const Bytes exact(bytes.begin(), bytes.end());
    EXPECT_FALSE(Reader::Open(exact.data(), exact.size())) << damage.what;
  }
  EXPECT_FALSE(Reader::Open(nullptr, 0));
}

// Damage that leaves the structure valid, so Open accepts it and Load must fail. The item unpacks
// to 180 bytes, and a recorded 181 or 179 is refused alike, because the stream has to fill the
// size exactly. The last case makes the stream begin with a reference while no output exists yet.
const Damage kLoadDamage[] = {
    {"recorded size one too large", [](Bytes& b) { PutU32(b, OneItem::kRecord + 8, GetU32(b, OneItem::kRecord + 8) + 1); }},
    {"recorded size one too small", [](Bytes& b) { PutU32(b, OneItem::kRecord + 8, GetU32(b, OneItem::kRecord + 8) - 1); }},
    {"stream cut short", [](Bytes& b) { PutU32(b, OneItem::kRecord + 4, GetU32(b, OneItem::kRecord + 4) - 1); }},
    {"reference before the start", [](Bytes& b) { b[GetU32(b, OneItem::kRecord)] = 0x20; }},
};

TEST(ArchiveReader, RefusesDamagedStreams) {
  const OneItem good(Repeated("abcabc", 30));
  for (const Damage& damage : kLoadDamage) {
    Bytes bytes = good.bytes;
    damage.apply(bytes);
    const auto reader = Reader::Open(bytes.data(), bytes.size());
    // Open must succeed here; a refusal would mean that the case never reached the decoder.
    ASSERT_TRUE(reader) << damage.what;
    std::vector<std::uint8_t> buffer;
    EXPECT_FALSE(reader->Load(0, buffer)) << damage.what;
  }
}

// A path far longer than the tree: the walk ends with the tree.
TEST(ArchiveReader, WalkEndsOnLongPaths) {
  const OneItem good(Text("x"));
  const auto reader = Reader::Open(good.bytes.data(), good.bytes.size());
  ASSERT_TRUE(reader);
  const std::u16string longPath(100000, u'a');
  // The first unit matches the root 'a' and the second meets 'b', so the lookup is over after two
  // units, not 100000.
  EXPECT_FALSE(reader->Find(std::u16string_view(longPath)));
}

// Random damage anywhere: whatever Open accepts, every lookup and load ends
// inside the bytes (the copies are of exact size, for a sanitizer to watch).
TEST(ArchiveReader, SurvivesRandomDamage) {
  const Bytes good = sar::WriteArchive(SmallSet());
  const std::u16string_view paths[] = {u"empty.txt", u"images/a.bmp", u"pages/splash.htm", u"pages/splash.htx"};
  // The fixed seed makes each run damage the same bytes, so a failure can be repeated.
  std::mt19937 random(11);
  for (int round = 0; round < 3000; ++round) {
    Bytes bytes = good;
    const int changes = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < changes; ++i) {
      bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
    }
    // Every seventh round also cuts the archive to a random shorter length, which may be 0.
    if (round % 7 == 0) {
      bytes.resize(random() % bytes.size());
    }
    const Bytes exact(bytes.begin(), bytes.end());
    const auto reader = Reader::Open(exact.data(), exact.size());
    if (!reader) {
      // Refusing the damaged bytes is a good outcome, as is a failed lookup or load below. What
      // counts is that accepted archives give item numbers in range and views of the recorded
      // size.
      continue;
    }
    for (const std::u16string_view path : paths) {
      if (const auto index = reader->Find(path)) {
        ASSERT_LT(*index, reader->ItemCount());
        std::vector<std::uint8_t> buffer;
        if (const auto view = reader->Load(*index, buffer)) {
          const auto& item = reader->Item(*index);
          EXPECT_EQ(view->size, item.unpackedSize != 0 ? item.unpackedSize : item.storedSize);
        }
      }
    }
  }
}

// ---- The writer's output file for the fixture tree --------------------------

TEST(ArchiveReader, FixtureArchiveHoldsTheFixtureFiles) {
  // Binary mode keeps the bytes as they are; newline translation on Windows would shift the
  // offsets.
  std::ifstream in(FIXTURE_ARCHIVE, std::ios::binary);
  ASSERT_TRUE(in);
  const Bytes archive{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto reader = Reader::Open(archive.data(), archive.size());
  ASSERT_TRUE(reader);
  // Listed in path order, so that a path's position here is also its item number.
  const std::u16string_view paths[] = {u"images/hidpi/logo.150.bmp", u"images/logo.bmp", u"main.css", u"main.htm",
                                       u"pages/splash.htm"};
  ASSERT_EQ(reader->ItemCount(), std::size(paths));
  for (std::uint32_t i = 0; i < std::size(paths); ++i) {
    EXPECT_EQ(reader->Find(paths[i]), i);
    std::vector<std::uint8_t> buffer;
    const auto view = reader->Load(i, buffer);
    ASSERT_TRUE(view);
    const auto& record = reader->Item(i);
    EXPECT_EQ(view->size, record.unpackedSize != 0 ? record.unpackedSize : record.storedSize);
    const std::u16string_view path = paths[i];
    // Bitmaps are binary and carry no mark; the other fixture files are text. The size check comes
    // first, so that memcmp does not read past a short item.
    if (path.substr(path.size() - 4) != u".bmp") {
      ASSERT_GE(view->size, 3u);
      EXPECT_EQ(std::memcmp(view->data, "\xEF\xBB\xBF", 3), 0) << "text items begin with the byte-order mark";
    }
  }
}

}  // namespace
