// Which element is under a point: the topmost box that holds it, in painting
// order (z-index), skipping boxes that are not visible, the parts of
// children that their clipping ancestors cut away, and following each box's
// transform. Text answers with the element whose text it is (an anchor in a
// paragraph).
#pragma once

#include "render/Box.h"

namespace scrt::render {

// p in the coordinates the root box is placed in (the window's client area).
dom::Element* HitTest(const Box& root, Point p);

// A point in the coordinates of a box's parent, mapped into the box's own
// (its border box's origin), undoing its transform.
Point ToLocal(const Box& box, Point p);

}  // namespace scrt::render
