// The layout engine: from an element tree with its computed styles (frames'
// documents included) to a tree of boxes in a viewport of device pixels.
// Flows: vertical (the default), horizontal and stack; "*" lengths share the
// free space of a flow along its axis and fill it across; margins, borders,
// paddings, min and max sizes, relative and absolute positioning (against
// the nearest positioned box), text broken into lines at spaces with
// inline-blocks among the words and mixed directions in reading order,
// scrolling containers and open popups.
#pragma once

#include "render/Box.h"
#include "render/TextMetrics.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace scrt::render {

struct ImageSize {
  int width = 0, height = 0;
};

// What an anonymous box of text takes from the box that holds it.
BoxStyle AnonymousStyle(const BoxStyle& parent);

// Where content of a free room's width starts: start is the right edge
// right to left.
double AlignOffset(Align align, double free, bool rtl);

class Layout {
public:
  struct Config {
    TextMetrics* metrics = nullptr;
    double dpi = 96;  // px are 1/96 in: the layout scales them by dpi / 96
    // The natural size of a picture (for <img>); none when it does not load.
    std::function<std::optional<ImageSize>(const std::string& url)> imageSize;
  };

  explicit Layout(Config config);

  // Lays out the tree under root to fill width x height.
  std::unique_ptr<Box> Run(dom::Element& root, double width, double height);

private:
  // The box of an element whose style is read and shown.
  std::unique_ptr<Box> Build(dom::Element& element, BoxStyle style, Box* parent);
  // Inline content of node into holder; own is the node's style when it is
  // an element whose style is read already.
  void CollectInline(Box& holder, dom::Node& node, const BoxStyle& style, std::unique_ptr<BoxStyle> own = nullptr);
  // The generated box which of element e into its box: inline content into
  // inlines, a block after ending the inline run (Generated.cpp).
  void Generate(dom::Element& e, dom::PseudoElement which, Box& box, Box& inlines,
                const std::function<void()>& endInlines);
  void ResolveEdges(Box& box, double containerWidth);
  double LineHeight(const BoxStyle& style);

  double MaxContent(Box& box, bool minimum);
  double InlineExtent(const Box& box, bool minimum);
  double UsedWidth(Box& box, double available, bool fill);
  std::optional<double> DefiniteHeight(Box& box, std::optional<double> containerHeight);
  double ClampWidth(const Box& box, double width, double available);
  double ClampHeight(const Box& box, double height, std::optional<double> containerHeight);
  double FlexWeight(const Length& l) const { return l.IsFlex() ? l.value : 0; }

  void LayOut(Box& box, double width, std::optional<double> height);
  double LayOutVertical(Box& box, double cw, std::optional<double> ch);
  double LayOutHorizontal(Box& box, double cw, std::optional<double> ch);
  double LayOutStack(Box& box, double cw, std::optional<double> ch);
  double LayOutLines(Box& box, double cw);
  // Places the absolute boxes that holder contains (and the fixed ones when
  // it is a document's root).
  void LayOutAbsolute(Box& holder);
  void PlaceAbsolute(Box& box, const Box& holder);
  void Offset(Box& box);
  // A dropdown's field, showing the text of its choice, which lives in its
  // list (PopupLayout.cpp).
  void BuildField(dom::Element& e, Box& box);
  // Open popups, over everything else in the viewport (PopupLayout.cpp).
  void LayOutPopups(Box& root, double width, double height);

  // A popup met while building, placed once its owner is laid out.
  struct PendingPopup {
    std::unique_ptr<Box> box;
    const Box* owner = nullptr;
  };

  Config config;
  double scale = 1;
  std::vector<PendingPopup> popups;
};

}  // namespace scrt::render
