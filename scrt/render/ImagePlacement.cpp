/*
 * Sizes a picture layer against one area of its box, then positions it by the room that size
 * leaves over.
 */
#include "render/ImagePlacement.h"

namespace scrt::render {

Rect AreaOf(const Box& box, Area area) {
  switch (area) {
    case Area::Padding: return box.PaddingBox();
    case Area::Content: return box.ContentBox();
    case Area::Border: break;
  }
  return {0, 0, box.rect.w, box.rect.h};
}

Rect PlaceImage(const ImageLayer& layer, const Box& box, std::optional<Point> natural) {
  const Rect area = AreaOf(box, layer.area);
  const double scale = box.style.scale, em = box.style.font.size;
  double w = 0, h = 0;
  bool hasW = layer.width.Resolve(scale, em, &area.w, w), hasH = layer.height.Resolve(scale, em, &area.h, h);
  Point own = natural.value_or(Point{area.w, area.h});
  // A 200 x 100 picture given only a height of 50 becomes 100 wide; a zero natural height falls
  // back to the area's width.
  if (!hasW && !hasH) w = own.x, h = own.y;
  else if (!hasW) w = own.y > 0 ? h * own.x / own.y : area.w;
  else if (!hasH) h = own.x > 0 ? w * own.y / own.x : area.h;
  // A percentage places the picture's point of that share on the area's.
  double roomX = area.w - w, roomY = area.h - h, x = 0, y = 0;
  // The room turns negative when the picture is larger than its area: 140 wide in 100, 50% gives x
  // = -20.
  layer.x.Resolve(scale, em, &roomX, x);
  layer.y.Resolve(scale, em, &roomY, y);
  return {area.x + x, area.y + y, w, h};
}

}  // namespace scrt::render
