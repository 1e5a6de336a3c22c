// The engine's archive format, shared by the reader in the engine and the
// writer of the build. All numbers are little-endian.
//
//   "SAr\0"  nodeCount  nodes[nodeCount]  itemCount  items[itemCount]  data
//
// The nodes form a ternary search tree over the item paths (UTF-16 code
// units followed by a 0); the items are numbered in path order and their
// bytes follow back to back in that order.
#pragma once

#include <cstddef>
#include <cstdint>

namespace scrt::archive {

inline constexpr std::uint8_t kMagic[4] = {'S', 'A', 'r', 0};

// A tree node: one code unit of a path (0 where a path ends) and three links
// to later nodes, -1 for none. On an end node `eq` holds the item index plus 1.
struct Node {
  std::uint16_t unit;
  std::int16_t lo;
  std::int16_t eq;
  std::int16_t hi;
};

// Where an item's bytes are; `unpackedSize` 0 means they are stored as is,
// otherwise they are an LZF stream that decodes to exactly that many bytes.
struct ItemRecord {
  std::uint32_t offset;
  std::uint32_t storedSize;
  std::uint32_t unpackedSize;
};

inline constexpr std::int16_t kNoLink = -1;
inline constexpr std::size_t kHeaderSize = 8;  // magic and nodeCount
inline constexpr std::size_t kNodeSize = 8;
inline constexpr std::size_t kItemCountSize = 4;
inline constexpr std::size_t kItemRecordSize = 12;
// Links are signed 16-bit numbers.
inline constexpr std::size_t kMaxNodes = 32768;
inline constexpr std::size_t kMaxItems = 32767;

// Where the item data begins for a tree of `nodes` nodes and `items` items.
constexpr std::size_t DataOffset(std::size_t nodes, std::size_t items) {
  return kHeaderSize + kNodeSize * nodes + kItemCountSize + kItemRecordSize * items;
}

}  // namespace scrt::archive
