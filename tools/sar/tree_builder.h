// The path tree of an archive: a ternary search tree over the item paths,
// built so that a node's index is the order of its creation.
#pragma once

#include <scrt/archive/format.h>

#include <string>
#include <vector>

namespace sar {

// Inserts the paths one after the other, path i as item i, each as its code
// units followed by a 0. The paths must be distinct and free of 0 units; the
// tree must fit the 16-bit links (std::length_error otherwise).
std::vector<scrt::archive::Node> BuildTree(const std::vector<std::u16string>& paths);

}  // namespace sar
