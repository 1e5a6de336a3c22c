// The layout's result: one box per shown element (and one per run of text
// between block boxes), each with its border box relative to its parent's,
// its edges, its text in lines of fragments and its typed style.
#pragma once

#include "dom/Element.h"
#include "render/BoxStyle.h"
#include "render/Geometry.h"

#include <memory>
#include <string>
#include <vector>

namespace scrt::render {

struct Box;

// A word or a run of words of one element on one line.
struct TextFragment {
  std::string text;  // UTF-8
  Rect rect;         // relative to the box's border box
  dom::Element* element = nullptr;  // the element whose text it is
  Font font;
  dom::Color color;
  bool underline = false;
  bool rtl = false;  // the run reads right to left: its text is in reading order
  Border outline;  // an inline element's (a focused anchor's), around its words
};

// What inline content a box holds before it is broken into lines.
struct InlineItem {
  std::string text;  // a word, spaces, or nothing for a hard break
  bool space = false;
  bool hardBreak = false;
  dom::Element* element = nullptr;
  const BoxStyle* style = nullptr;  // of element, owned by its box or the holder
  Box* atom = nullptr;  // an inline-block, which the line holds as one unit
};

struct Box {
  dom::Element* element = nullptr;  // null for an anonymous box of text
  Box* parent = nullptr;
  BoxStyle style;
  Rect rect;  // the border box, relative to the parent's border box
  Edges margin, border, padding;
  std::vector<std::unique_ptr<Box>> children;  // document order
  std::vector<TextFragment> text;
  // Layout's input: inline content, and the styles of inline elements in it.
  std::vector<InlineItem> items;
  std::vector<std::unique_ptr<BoxStyle>> inlineStyles;
  bool fillsContainer = false;  // a document's root or body: auto sizes fill
  bool atom = false;            // placed by its parent's lines, not by a flow
  double baseline = -1;         // of the last line of text, from the top; -1 without text
  std::string image;            // the picture of an <img>, absolute URL
  double naturalWidth = 0, naturalHeight = 0;  // of that picture, device pixels
  // A scrolling box: how far its children are moved up, and how far they could be.
  double scrollTop = 0, scrollRange = 0;

  bool OutOfFlow() const { return style.position == Position::Absolute || style.position == Position::Fixed; }
  bool InFlow() const { return !OutOfFlow() && !atom; }
  // The children that this box's flow places, in document order.
  std::vector<Box*> InFlowChildren() const {
    std::vector<Box*> flow;
    for (const auto& c : children)
      if (c->InFlow()) flow.push_back(c.get());
    return flow;
  }
  // The padding box, relative to this box's border box.
  Rect PaddingBox() const {
    return {border.left, border.top, rect.w - border.Horizontal(), rect.h - border.Vertical()};
  }
  Rect ContentBox() const {
    return {border.left + padding.left, border.top + padding.top,
            rect.w - border.Horizontal() - padding.Horizontal(), rect.h - border.Vertical() - padding.Vertical()};
  }
  // The border box in the root's coordinates, transforms not counted.
  Rect Absolute() const {
    Rect r = rect;
    for (const Box* p = parent; p; p = p->parent) r = r.Moved(p->rect.x, p->rect.y);
    return r;
  }
};

// Children in painting order: by z-index, document order among equals.
std::vector<const Box*> PaintOrder(const Box& box);

// The box of an element, searching the tree below root.
const Box* FindBox(const Box& root, const dom::Element& element);
Box* FindBox(Box& root, const dom::Element& element);

}  // namespace scrt::render
