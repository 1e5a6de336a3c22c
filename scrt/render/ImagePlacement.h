// Where a picture layer goes in its box: the area it belongs to, and its
// rectangle there from the style's size and position.
#pragma once

#include "render/Box.h"

#include <optional>

namespace scrt::render {

// The area of a box in its own coordinates.
Rect AreaOf(const Box& box, Area area);

// The rectangle of the layer's picture, in the box's coordinates. natural is
// the picture's own size in device pixels; without one an auto size fills
// the area. One auto length keeps the natural proportion.
Rect PlaceImage(const ImageLayer& layer, const Box& box, std::optional<Point> natural);

}  // namespace scrt::render
