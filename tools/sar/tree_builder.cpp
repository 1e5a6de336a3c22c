/*
 * Grows a ternary search tree one path at a time. From a node, lo and hi lead to a smaller or
 * larger unit for the same position, and eq leads to the next position. Nodes link by index into
 * one vector, with the root at 0. A path ends at a node of unit 0, whose eq holds the item number
 * plus one instead of a link.
 */
#include "tree_builder.h"

#include <stdexcept>

namespace sar {

using scrt::archive::kMaxItems;
using scrt::archive::kMaxNodes;
using scrt::archive::kNoLink;
using scrt::archive::Node;

namespace {

class TreeBuilder {
public:
  // After "ab" as nodes 0 to 2, "ac" shares node 0, hangs 'c' as node 3 on hi of 'b', and ends in
  // node 4.
  void Insert(const std::u16string& path, std::size_t item) {
    if (path.find(u'\0') != std::u16string::npos) {
      throw std::invalid_argument("a path holds a 0 code unit");
    }
    std::size_t position = 0;
    std::int16_t index = nodes.empty() ? Create(UnitAt(path, 0)) : 0;
    for (;;) {
      const std::uint16_t unit = UnitAt(path, position);
      if (unit < nodes[index].unit) {
        index = Follow(&Node::lo, index, unit);
      } else if (unit > nodes[index].unit) {
        index = Follow(&Node::hi, index, unit);
      } else if (unit == 0) {
        if (nodes[index].eq != kNoLink) {
          throw std::invalid_argument("a path is listed twice");
        }
        // Item 0 is stored as 1, and the last possible item, 32766, as 32767, which still fits the
        // link.
        nodes[index].eq = static_cast<std::int16_t>(item + 1);
        return;
      } else {
        ++position;
        index = Follow(&Node::eq, index, UnitAt(path, position));
      }
    }
  }

  std::vector<Node> nodes;

private:
  static std::uint16_t UnitAt(const std::u16string& path, std::size_t position) {
    return position < path.size() ? static_cast<std::uint16_t>(path[position]) : 0;
  }

  // The node a link leads to, created for `unit` where the link is still open.
  std::int16_t Follow(std::int16_t Node::*link, std::int16_t from, std::uint16_t unit) {
    if (nodes[from].*link == kNoLink) {
      // Create can reallocate the vector, so the link is looked up again afterwards.
      const std::int16_t created = Create(unit);
      nodes[from].*link = created;
    }
    return nodes[from].*link;
  }

  std::int16_t Create(std::uint16_t unit) {
    if (nodes.size() == kMaxNodes) {
      throw std::length_error("the path tree needs more than 32768 nodes");
    }
    nodes.push_back({unit, kNoLink, kNoLink, kNoLink});
    return static_cast<std::int16_t>(nodes.size() - 1);
  }
};

}  // namespace

std::vector<Node> BuildTree(const std::vector<std::u16string>& paths) {
  if (paths.size() > kMaxItems) {
    throw std::length_error("an archive holds at most 32767 items");
  }
  TreeBuilder builder;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    builder.Insert(paths[i], i);
  }
  // A member is not moved implicitly on return; without the move the vector would be copied.
  return std::move(builder.nodes);
}

}  // namespace sar
