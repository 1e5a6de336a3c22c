// Scrolling boxes. The layout moves a scrolling box's children up by the
// element's offset and serves the elements that asked to be brought into
// view; the window turns the mouse wheel into offsets and paints the thumb
// of the scroll bar. Only the vertical axis scrolls.
#pragma once

#include "render/Box.h"

namespace scrt::render {

// Called once a box is laid out, with the height of its content: a box whose
// element scrolls clips its children, and they move up by the element's
// offset, limited to what the content allows. The element keeps the offset
// it asked for, so that a layout of another size does not lose it.
void ApplyScroll(Box& box, double content);

// Moves what a scrolling box holds to offset top, limited to its range, and
// records the offset on its element.
void ScrollTo(Box& box, double top);

// Every element laid out below root that asked to be shown: each scrolling
// box above it moves as little as brings it into that box's view.
void RevealRequested(Box& root);

// The wheel turned by notches over p (root's coordinates; positive: away
// from the user, which moves the content down). The nearest scrolling box
// under p that can move that way takes three lines a notch. Answers whether
// one moved.
bool ScrollAt(Box& root, Point p, double notches);

// The thumb of a scrolling box's bar, in its border box's coordinates, at
// the end edge of its padding box; empty when the content fits.
Rect ScrollThumb(const Box& box);

}  // namespace scrt::render
