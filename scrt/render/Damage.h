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
  // The area a box and all below it paint, as far as the boxes that clip
  // their content let them.
  static Rect SubtreeArea(const Box& box);
  // The box moved or faded as laid out (its transform or opacity changed):
  // the entries of the box and all below it in shown are brought up to
  // date, for the next comparison.
  static void Refresh(const Box& box, Snapshot& shown);
};

}  // namespace scrt::render
