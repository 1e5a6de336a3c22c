/*
 * Checks the node arrays sar::BuildTree makes from lists of UTF-16 paths. In a node with a
 * non-zero unit, eq links to the next unit of the path; unit 0 ends a path, and eq then holds the
 * item's number plus 1. lo and hi link to alternatives at the same position.
 */
#include <tree_builder.h>

#include "ShippedPaths.h"

#include <gtest/gtest.h>

namespace {

using scrt::archive::kNoLink;
using scrt::archive::Node;

TEST(TreeBuilder, ShippedTreeHas848Nodes) {
  const std::vector<std::u16string> paths = sar_test::ShippedPaths();
  ASSERT_EQ(paths.size(), 84u);
  const std::vector<Node> nodes = sar::BuildTree(paths);
  EXPECT_EQ(nodes.size(), 848u);
  // No shipped path is a prefix of another: end nodes have no siblings.
  for (const Node& node : nodes) {
    if (node.unit == 0) {
      EXPECT_EQ(node.lo, kNoLink);
      EXPECT_EQ(node.hi, kNoLink);
    }
  }
}

TEST(TreeBuilder, NodesAreNumberedInCreationOrder) {
  // "b" first: node 0 'b', 1 end; then "a" hangs off lo of the root, "c" off hi.
  const std::vector<Node> nodes = sar::BuildTree({u"b", u"a", u"c"});
  ASSERT_EQ(nodes.size(), 6u);
  EXPECT_EQ(nodes[0].unit, u'b');
  EXPECT_EQ(nodes[0].eq, 1);
  EXPECT_EQ(nodes[1].unit, 0);
  EXPECT_EQ(nodes[1].eq, 1);  // item 0 plus 1
  EXPECT_EQ(nodes[0].lo, 2);
  EXPECT_EQ(nodes[2].unit, u'a');
  EXPECT_EQ(nodes[2].eq, 3);
  EXPECT_EQ(nodes[3].eq, 2);
  EXPECT_EQ(nodes[0].hi, 4);
  EXPECT_EQ(nodes[5].eq, 3);
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    // An end node's eq is an item number, not a link, so it is left out: node 1 holds 1, which is
    // not above its own index.
    for (const std::int16_t link : {nodes[i].lo, nodes[i].hi, nodes[i].unit != 0 ? nodes[i].eq : kNoLink}) {
      EXPECT_TRUE(link == kNoLink || static_cast<std::size_t>(link) > i);
    }
  }
}

TEST(TreeBuilder, PrefixPathHangsOffTheEndNode) {
  const std::vector<Node> nodes = sar::BuildTree({u"a", u"ab"});
  ASSERT_EQ(nodes.size(), 4u);  // 'a', end, 'b', end
  EXPECT_EQ(nodes[1].unit, 0);
  EXPECT_EQ(nodes[1].hi, 2);
  EXPECT_EQ(nodes[2].unit, u'b');
}

TEST(TreeBuilder, RefusesWhatTheFormatCannotHold) {
  EXPECT_THROW(sar::BuildTree({u"a", u"a"}), std::invalid_argument);
  EXPECT_THROW(sar::BuildTree({std::u16string(u"a\0b", 3)}), std::invalid_argument);
  EXPECT_THROW(sar::BuildTree({std::u16string(40000, u'x')}), std::length_error);
  // The last item's number plus 1 would be 32768, past the int16_t maximum of 32767. The paths are
  // also duplicates, so length_error requires the count to be refused first.
  EXPECT_THROW(sar::BuildTree(std::vector<std::u16string>(32768, u"")), std::length_error);
}

}  // namespace
