/*
 * Searches the box tree front to back, mapping the point into each box's own coordinates on the
 * way down; the first element found wins.
 */
#include "render/HitTest.h"

#include <cmath>

namespace scrt::render {
namespace {

dom::Element* Hit(const Box& box, Point p) {
  Point q = ToLocal(box, p);
  Rect own{0, 0, box.rect.w, box.rect.h};
  if (!box.style.clips || box.PaddingBox().Contains(q)) {
    std::vector<const Box*> order = PaintOrder(box);
    for (auto it = order.rbegin(); it != order.rend(); ++it)
      if (dom::Element* e = Hit(**it, q)) return e;
  }
  // Tested after the children, since a visible child may overflow this box or sit in an invisible
  // one.
  if (!box.style.visible || !own.Contains(q)) return nullptr;
  for (auto it = box.text.rbegin(); it != box.text.rend(); ++it)
    if (it->rect.Contains(q) && it->element) return it->element;
  return box.element;
}

}  // namespace

Point ToLocal(const Box& box, Point p) {
  Point q{p.x - box.rect.x, p.y - box.rect.y};
  const Transform& t = box.style.transform;
  if (t.Identity()) return q;
  q.x -= t.dx;
  q.y -= t.dy;
  // The turn is undone about the box's centre, after the shift: at 90 degrees in a 100 x 50 box,
  // (50, 0) becomes (25, 25).
  if (t.degrees != 0) {
    double cx = box.rect.w / 2, cy = box.rect.h / 2;
    double a = -t.degrees * kPi / 180.0;
    double x = q.x - cx, y = q.y - cy;
    q.x = cx + x * std::cos(a) - y * std::sin(a);
    q.y = cy + x * std::sin(a) + y * std::cos(a);
  }
  return q;
}

dom::Element* HitTest(const Box& root, Point p) { return Hit(root, p); }

}  // namespace scrt::render
