/*
 * Turns the bytes of an archive into tables of nodes and items and reads paths and contents
 * through them. Open checks every link, item number and range before it hands out a reader, and
 * Paths and Load rely on those checks. Only the tables are copied: the item bytes stay in the
 * caller's memory, which must outlive the reader and the views into it.
 */
#include <scrt/archive/reader.h>

#include <scrt/archive/lzf_decoder.h>

namespace scrt::archive {

namespace {

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// In a tree of 10 nodes, node 3 may link to nodes 4 to 9 or to none. As links only go forward, no
// walk can run in a circle.
bool IsForwardLink(std::int16_t link, std::size_t from, std::size_t count) {
  return link == kNoLink || (link >= 0 && static_cast<std::size_t>(link) > from && static_cast<std::size_t>(link) < count);
}

}  // namespace

std::vector<std::pair<std::u16string, std::uint32_t>> Reader::Paths() const {
  std::vector<std::pair<std::u16string, std::uint32_t>> paths;
  // A node to visit with the units of the path before it.
  struct Visit {
    std::int16_t node;
    std::u16string prefix;
  };
  std::vector<Visit> pending;
  if (!nodes.empty()) pending.push_back({0, {}});
  while (!pending.empty()) {
    Visit visit = std::move(pending.back());
    pending.pop_back();
    const Node& node = nodes[static_cast<std::size_t>(visit.node)];
    // Pushed larger first, so that the paths come out in ascending order.
    if (node.hi != kNoLink) pending.push_back({node.hi, visit.prefix});
    if (node.unit == 0) {
      paths.emplace_back(visit.prefix, static_cast<std::uint32_t>(node.eq - 1));
    } else if (node.eq != kNoLink) {
      pending.push_back({node.eq, visit.prefix + static_cast<char16_t>(node.unit)});
    }
    // Pushed last and so visited first; nothing needs the prefix after this, so it can be moved.
    if (node.lo != kNoLink) pending.push_back({node.lo, std::move(visit.prefix)});
  }
  return paths;
}

std::optional<Reader> Reader::Open(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr || size < kHeaderSize) {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < sizeof kMagic; ++i) {
    if (data[i] != kMagic[i]) {
      return std::nullopt;
    }
  }
  // Sizes are compared as 64-bit numbers so that no sum can wrap.
  const std::uint64_t nodeCount = U32(data + 4);
  // The sum includes the item count's four bytes, which are read next; even an archive without
  // nodes needs 12 bytes.
  if (nodeCount > kMaxNodes || kHeaderSize + kNodeSize * nodeCount + kItemCountSize > size) {
    return std::nullopt;
  }
  const std::uint8_t* itemCountAt = data + kHeaderSize + kNodeSize * nodeCount;
  const std::uint64_t itemCount = U32(itemCountAt);
  // Both tables are known to lie inside the bytes before any memory is reserved for them.
  if (itemCount > kMaxItems || DataOffset(nodeCount, itemCount) > size) {
    return std::nullopt;
  }

  Reader reader(data, size);
  reader.nodes.reserve(nodeCount);
  for (std::size_t i = 0; i < nodeCount; ++i) {
    const std::uint8_t* p = data + kHeaderSize + kNodeSize * i;
    const Node node{U16(p), static_cast<std::int16_t>(U16(p + 2)), static_cast<std::int16_t>(U16(p + 4)),
                    static_cast<std::int16_t>(U16(p + 6))};
    // An end node holds an item number from 1, not a link: with three items, 1 to 3 are valid.
    const bool eqValid = node.unit == 0 ? node.eq >= 1 && static_cast<std::uint64_t>(node.eq) <= itemCount
                                        : IsForwardLink(node.eq, i, nodeCount);
    if (!eqValid || !IsForwardLink(node.lo, i, nodeCount) || !IsForwardLink(node.hi, i, nodeCount)) {
      return std::nullopt;
    }
    reader.nodes.push_back(node);
  }

  const std::uint64_t dataStart = DataOffset(nodeCount, itemCount);
  reader.items.reserve(itemCount);
  for (std::size_t i = 0; i < itemCount; ++i) {
    const std::uint8_t* p = itemCountAt + kItemCountSize + kItemRecordSize * i;
    const ItemRecord item{U32(p), U32(p + 4), U32(p + 8)};
    const std::uint64_t end = static_cast<std::uint64_t>(item.offset) + item.storedSize;
    // Offsets count from the start of the archive, so none may point into the tables. The
    // expansion limit bounds what Load allocates: 10 stored bytes can claim at most 880.
    if (item.offset < dataStart || end > size ||
        static_cast<std::uint64_t>(item.unpackedSize) > static_cast<std::uint64_t>(item.storedSize) * kLzfMaxExpansion) {
      return std::nullopt;
    }
    reader.items.push_back(item);
  }
  return reader;
}

std::optional<ByteView> Reader::Load(std::uint32_t index, std::vector<std::uint8_t>& buffer) const {
  if (index >= items.size()) {
    return std::nullopt;
  }
  const ItemRecord& item = items[index];
  const std::uint8_t* stored = data + item.offset;
  // The buffer is left untouched here, and the view points into the archive.
  if (item.unpackedSize == 0) {
    return ByteView{stored, item.storedSize};
  }
  buffer.assign(item.unpackedSize, 0);
  if (!LzfDecode(stored, item.storedSize, buffer.data(), buffer.size())) {
    // Drops the partly decoded bytes, so a failed load leaves an empty buffer.
    buffer.clear();
    return std::nullopt;
  }
  // Valid only until the caller changes or destroys the buffer.
  return ByteView{buffer.data(), buffer.size()};
}

}  // namespace scrt::archive
