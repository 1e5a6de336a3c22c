// The vector pictures that style sheets write inline as "path:" URLs
// (`url(path:M 0 0 L 4 5 L 8 0)`): the path data's commands M, L, H, V, Z,
// C, S, Q and T, absolute and relative, with curves flattened into lines. The
// picture is drawn scaled from the bounds of its points to the size the style
// gives it, with the element's stroke and fill.
#pragma once

#include "render/Geometry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scrt::render {

struct VectorPath {
  struct Figure {
    std::vector<Point> points;
    bool closed = false;
  };
  std::vector<Figure> figures;

  // The smallest rectangle holding every point; empty for no points.
  Rect Bounds() const;
  // The path scaled and moved so that its bounds fill target; in a direction
  // where the path has no extent (a straight line) it sits in the middle.
  VectorPath FittedTo(const Rect& target) const;
};

// The path data after "path:"; nothing when the URL is not a path or its
// data does not parse (a picture that shows nothing, as a broken picture).
std::optional<VectorPath> ParsePathUrl(std::string_view url);
std::optional<VectorPath> ParsePathData(std::string_view data);

}  // namespace scrt::render
