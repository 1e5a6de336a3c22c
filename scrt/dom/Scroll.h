// Scrolling containers: which elements scroll their content, how far they
// stand scrolled, and the movement that brings an item into view.
#pragma once

namespace scrt::dom {

class Element;

// Kept on every element; only scrolling containers and the elements that
// want to be shown use it.
struct ScrollState {
  // How far the content is scrolled up, in device pixels; the layout keeps it
  // within what the content allows.
  double top = 0;
  // The element asked to be brought into view; the next layout that gives it
  // a box moves its scrolling ancestors and clears the request. An element
  // without a box (a closed list's option) keeps it until it is shown.
  bool reveal = false;
};

// overflow (or overflow-y) "auto", "scroll" or "scroll-indicator", and the
// popups, which scroll when they hold more than the room they are given.
bool Scrolls(const Element& element);

// The scroll offset that shows an item in a viewport with the least
// movement: unchanged when the item is inside, its top at the viewport's top
// when it lies above or is taller than the viewport, its bottom at the
// viewport's bottom when it lies below. Positions are as shown now, at
// offset; the answer is not limited to the content's range.
double RevealOffset(double offset, double viewTop, double viewHeight, double itemTop, double itemHeight);

}  // namespace scrt::dom
