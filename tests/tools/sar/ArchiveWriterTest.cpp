#include <archive_check.h>
#include <archive_writer.h>
#include <lzf_encoder.h>

#include "ShippedPaths.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t U32(const Bytes& bytes, std::size_t at) {
  return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

TEST(ArchiveWriter, ShippedTreeLayout) {
  std::vector<sar::ArchiveItem> items;
  for (const std::u16string& path : sar_test::ShippedPaths()) {
    items.push_back({path, {'x'}});
  }
  const Bytes archive = sar::WriteArchive(items);
  EXPECT_EQ(Bytes(archive.begin(), archive.begin() + 4), (Bytes{'S', 'A', 'r', 0}));
  EXPECT_EQ(U32(archive, 4), 848u);
  const std::size_t itemCountAt = 8 + 8 * 848;
  EXPECT_EQ(U32(archive, itemCountAt), 84u);
  EXPECT_EQ(U32(archive, itemCountAt + 4), 7804u) << "item 0's data follows the last record";
  EXPECT_EQ(archive.size(), 7804u + 84u);
}

TEST(ArchiveWriter, SortsItemsByCodeUnits) {
  const Bytes archive = sar::WriteArchive({{u"a", {'1'}}, {u"B", {'2'}}, {u"\u00e4", {'3'}}, {u"_", {'4'}}});
  // Data in item order: "B" (0x42), "_" (0x5F), "a" (0x61), "ä" (0xE4).
  EXPECT_EQ(Bytes(archive.end() - 4, archive.end()), (Bytes{'2', '4', '1', '3'}));
}

TEST(ArchiveWriter, KeepsLzfOnlyWhenItGainsAFifth) {
  Bytes packed;
  EXPECT_TRUE(sar::TryCompress(Bytes(1000, 'a'), packed));
  EXPECT_LT(packed.size() * 5, 1000u * 4);

  std::mt19937 random(5);
  Bytes noise(1000);
  for (auto& byte : noise) {
    byte = static_cast<std::uint8_t>(random());
  }
  EXPECT_FALSE(sar::TryCompress(noise, packed));
  // Across the boundary: noise followed by repetition, in steps of the noise's share.
  for (std::size_t share = 700; share <= 900; share += 5) {
    Bytes mixed(noise.begin(), noise.begin() + share);
    mixed.resize(1000, 'a');
    const std::size_t size = sar::EncodeLzf(mixed).size();
    EXPECT_EQ(sar::TryCompress(mixed, packed), size * 5 < 4000) << share;
  }
  EXPECT_FALSE(sar::TryCompress({}, packed));
  EXPECT_FALSE(sar::TryCompress({'a'}, packed));
}

TEST(ArchiveWriter, CheckCatchesAnArchiveThatDoesNotGiveItsItemsBack) {
  // The page ends in a literal: the last byte of the archive is one of its letters.
  Bytes page(300, 'm');
  page.push_back('!');
  const std::vector<sar::ArchiveItem> items = {{u"main.htm", page}, {u"a.bin", {1, 2, 3}}};
  Bytes archive = sar::WriteArchive(items);
  EXPECT_NO_THROW(sar::CheckArchive(archive, items));
  archive.back() ^= 1;
  EXPECT_THROW(sar::CheckArchive(archive, items), std::runtime_error);
  EXPECT_THROW(sar::CheckArchive(sar::WriteArchive({items[0]}), items), std::runtime_error);
}

}  // namespace
