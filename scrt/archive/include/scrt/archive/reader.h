// Read access to an archive held in memory by someone else. The bytes are
// untrusted: Open checks the whole structure once, so that every later walk
// and read stays inside them.
#pragma once

#include <scrt/archive/format.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace scrt::archive {

struct ByteView {
  const std::uint8_t* data;
  std::size_t size;
};

class Reader {
public:
  // Nothing for bytes that are not a well-formed archive: a wrong magic, a
  // table outside the bytes, a link that does not lead to a later node inside
  // the tree, an end node without a valid item, or an item outside the data.
  static std::optional<Reader> Open(const std::uint8_t* data, std::size_t size);

  std::size_t ItemCount() const { return items.size(); }
  std::size_t NodeCount() const { return nodes.size(); }
  const ItemRecord& Item(std::uint32_t index) const { return items[index]; }

  // The item index of a path given as code units, if the archive holds it.
  // Every step goes to a later node, so the walk ends within NodeCount steps.
  template <class Unit>
  std::optional<std::uint32_t> Find(std::basic_string_view<Unit> path) const {
    std::size_t position = 0;
    std::int32_t index = nodes.empty() ? kNoLink : 0;
    while (index != kNoLink) {
      const Node& node = nodes[static_cast<std::size_t>(index)];
      const std::uint32_t unit = position < path.size() ? static_cast<std::uint16_t>(path[position]) : 0;
      if (position < path.size() && unit == 0) {
        return std::nullopt;  // a path never holds a 0 unit
      }
      if (unit < node.unit) {
        index = node.lo;
      } else if (unit > node.unit) {
        index = node.hi;
      } else if (unit == 0) {
        return static_cast<std::uint32_t>(node.eq - 1);
      } else {
        ++position;
        index = node.eq;
      }
    }
    return std::nullopt;
  }

  // Every item's path with its index, in ascending order of the paths. The
  // walk keeps its own stack; every link leads to a later node, so it visits
  // each node once.
  std::vector<std::pair<std::u16string, std::uint32_t>> Paths() const;

  // The bytes of an item: a view into the archive when it is stored as is,
  // else `buffer` holds the decoded bytes and the view points there. Nothing
  // when the stream does not decode to exactly the recorded size.
  std::optional<ByteView> Load(std::uint32_t index, std::vector<std::uint8_t>& buffer) const;

private:
  Reader(const std::uint8_t* data, std::size_t size) : data(data), size(size) {}

  const std::uint8_t* data;
  std::size_t size;
  std::vector<Node> nodes;
  std::vector<ItemRecord> items;
};

}  // namespace scrt::archive
