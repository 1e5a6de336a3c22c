/*
 * Builds the archive in memory in two passes. The first compresses or keeps each item and fixes
 * its record, with offsets counted from DataOffset; the second writes magic, node count and nodes,
 * record count and records, then the data. The offsets hold only while this layout and DataOffset
 * agree.
 */
#include "archive_writer.h"

#include "lzf_encoder.h"
#include "tree_builder.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace sar {

using namespace scrt::archive;

namespace {

// Appends integers low byte first whatever the host's byte order: U16(0x1234) adds 34 12.
class Output {
public:
  void Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + size);
  }
  void U16(std::uint16_t v) {
    bytes.push_back(static_cast<std::uint8_t>(v));
    bytes.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  void U32(std::uint32_t v) {
    U16(static_cast<std::uint16_t>(v));
    U16(static_cast<std::uint16_t>(v >> 16));
  }

  std::vector<std::uint8_t> bytes;
};

std::uint32_t ToU32(std::size_t value) {
  if (value > std::numeric_limits<std::uint32_t>::max()) {
    throw std::length_error("the archive exceeds 4 GiB");
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace

// Of 100 bytes, a packed form of 79 is kept (395 < 400) and one of 80 is not (400 < 400 fails).
// Empty input fails too, as 0 < 0.
bool TryCompress(const std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t>& packed) {
  packed = EncodeLzf(bytes);
  // Kept only when packed * 5 < size * 4.
  if (packed.size() * 5 < bytes.size() * 4) {
    return true;
  }
  packed.clear();
  return false;
}

std::vector<std::uint8_t> WriteArchive(std::vector<ArchiveItem> items) {
  // Sorted before the paths are taken, so index i means the same item in paths, stored and
  // records.
  std::sort(items.begin(), items.end(), [](const ArchiveItem& a, const ArchiveItem& b) { return a.path < b.path; });
  std::vector<std::u16string> paths;
  for (const ArchiveItem& item : items) {
    paths.push_back(item.path);
  }
  const std::vector<Node> nodes = BuildTree(paths);

  std::vector<std::vector<std::uint8_t>> stored(items.size());
  std::vector<ItemRecord> records(items.size());
  std::size_t offset = DataOffset(nodes.size(), items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const bool packed = TryCompress(items[i].bytes, stored[i]);
    if (!packed) {
      stored[i] = std::move(items[i].bytes);
    }
    // An unpacked size of 0 marks an item stored as is; its bytes were moved out above, so their
    // size is read only for packed items.
    records[i] = {ToU32(offset), ToU32(stored[i].size()), packed ? ToU32(items[i].bytes.size()) : 0};
    offset += stored[i].size();
  }
  (void)ToU32(offset);  // the last item must end inside 4 GiB as well

  Output out;
  out.Bytes(kMagic, sizeof kMagic);
  out.U32(ToU32(nodes.size()));
  for (const Node& node : nodes) {
    out.U16(node.unit);
    out.U16(static_cast<std::uint16_t>(node.lo));
    out.U16(static_cast<std::uint16_t>(node.eq));
    out.U16(static_cast<std::uint16_t>(node.hi));
  }
  out.U32(ToU32(records.size()));
  for (const ItemRecord& record : records) {
    out.U32(record.offset);
    out.U32(record.storedSize);
    out.U32(record.unpackedSize);
  }
  for (const auto& bytes : stored) {
    out.Bytes(bytes.data(), bytes.size());
  }
  return std::move(out.bytes);
}

}  // namespace sar
