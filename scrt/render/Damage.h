// What changed between two layouts, as the area to paint again: boxes that
// moved or resized, changed their look (a style value or their text),
// appeared or went. Areas reach as far as the box paints:
// shadows, outlines and transforms included.
#pragma once

#include "render/Box.h"

#include <cstddef>
#include <map>
#include <utility>

namespace scrt::render {

class Damage {
public:
  struct Item {
    Rect area;
    std::size_t look = 0;
  };
  using Snapshot = std::map<std::pair<const void*, int>, Item>;

  static Snapshot Take(const Box& root);
  // The union of the areas that differ; empty when nothing does.
  static Rect Between(const Snapshot& before, const Snapshot& after);
  // The area a box paints, in the root's coordinates.
  static Rect PaintedArea(const Box& box);
};

}  // namespace scrt::render
