#include "render/Damage.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <variant>

namespace scrt::render {
namespace {

// The box's own painted area in its parent's coordinates.
Rect OwnArea(const Box& box) {
  Rect r{0, 0, box.rect.w, box.rect.h};
  for (const Shadow& s : box.style.shadows) {
    double reach = s.blur + std::abs(s.spread);
    r = r.United(Rect{s.x - reach, s.y - reach, box.rect.w + 2 * reach, box.rect.h + 2 * reach});
  }
  if (box.style.outline.width > 0) {
    double o = box.style.outline.width + box.style.outlineOffset;
    r = r.United(Rect{-o, -o, box.rect.w + 2 * o, box.rect.h + 2 * o});
  }
  for (const TextFragment& f : box.text) {
    double o = f.outline.width;
    r = r.United(Rect{f.rect.x - o, f.rect.y - o, f.rect.w + 2 * o, f.rect.h + 2 * o});
  }
  return r;
}

// Maps a rectangle of a box's own coordinates into its parent's.
Rect ToParent(const Box& box, Rect r) {
  const Transform& t = box.style.transform;
  r = r.Moved(box.rect.x + t.dx, box.rect.y + t.dy);
  if (t.degrees == 0) return r;
  double cx = box.rect.x + t.dx + box.rect.w / 2, cy = box.rect.y + t.dy + box.rect.h / 2;
  double a = t.degrees * kPi / 180.0, c = std::cos(a), s = std::sin(a);
  double xs[4] = {r.x, r.Right(), r.Right(), r.x}, ys[4] = {r.y, r.y, r.Bottom(), r.Bottom()};
  double l = 1e300, tp = 1e300, rt = -1e300, bt = -1e300;
  for (int i = 0; i < 4; ++i) {
    double x = cx + (xs[i] - cx) * c - (ys[i] - cy) * s;
    double y = cy + (xs[i] - cx) * s + (ys[i] - cy) * c;
    l = std::min(l, x), tp = std::min(tp, y), rt = std::max(rt, x), bt = std::max(bt, y);
  }
  return {l, tp, rt - l, bt - tp};
}

Rect ToRoot(const Box& box, Rect r) {
  for (const Box* b = &box; b; b = b->parent) r = ToParent(*b, r);
  return r;
}

// States (hover, focus) count through the style they give; an ancestor's
// look counts only through what moves its children, which their areas show.
std::size_t LookOf(const Box& box) {
  std::string key;
  if (box.element) {
    for (const auto& [name, value] : box.element->Style().Values()) key += name + ':' + value + ';';
    // A behaviour's value shows without a style of its own (a progress bar's fill).
    if (box.element->GetBehavior()) {
      dom::Value v = box.element->GetValue();
      if (const int* n = std::get_if<int>(&v)) key += '=' + std::to_string(*n);
    }
  }
  for (const TextFragment& f : box.text)
    key += '|' + f.text + '@' + std::to_string(f.rect.x) + ',' + std::to_string(f.rect.y) + '/' +
           f.color.ToString() + '/' + std::to_string(f.outline.width) + f.outline.color.ToString();
  return std::hash<std::string>()(key);
}

Damage::Snapshot::key_type KeyOf(const Box& box, int index) {
  if (box.element) return {box.element, 0};
  return {box.parent, index + 1};
}

// Visits the box and all below it with their keys.
template <typename Visit>
void Walk(const Box& box, int index, const Visit& visit) {
  visit(box, KeyOf(box, index));
  int i = 0;
  for (const auto& c : box.children) Walk(*c, i++, visit);
}

int IndexOf(const Box& box) {
  if (!box.parent) return 0;
  const auto& siblings = box.parent->children;
  for (std::size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == &box) return static_cast<int>(i);
  return 0;
}

}  // namespace

Damage::Snapshot Damage::Take(const Box& root) {
  Snapshot s;
  Walk(root, 0, [&](const Box& b, const Snapshot::key_type& key) { s[key] = {PaintedArea(b), LookOf(b)}; });
  return s;
}

Rect Damage::PaintedArea(const Box& box) { return ToRoot(box, OwnArea(box)); }

Rect Damage::SubtreeArea(const Box& box) {
  Rect children;
  for (const auto& c : box.children) children = children.United(SubtreeArea(*c));
  if (box.style.clips && !children.Empty()) {
    // What the children paint beyond the padding box is cut off; the box's
    // own painting (its shadows, its outline) is not.
    Rect inside = ToRoot(box, box.PaddingBox());
    double l = std::max(children.x, inside.x), t = std::max(children.y, inside.y);
    double r = std::min(children.Right(), inside.Right()), b = std::min(children.Bottom(), inside.Bottom());
    children = r > l && b > t ? Rect{l, t, r - l, b - t} : Rect{};
  }
  return PaintedArea(box).United(children);
}

void Damage::Refresh(const Box& box, Snapshot& shown) {
  const int index = IndexOf(box);
  Walk(box, index, [&](const Box& b, const Snapshot::key_type& key) { shown[key].area = PaintedArea(b); });
  // Only the box's own look changed (its style holds the new transform or
  // opacity); the looks below it are as they were.
  shown[KeyOf(box, index)].look = LookOf(box);
}

Rect Damage::Between(const Snapshot& before, const Snapshot& after) {
  Rect area;
  for (const auto& [key, item] : after) {
    auto old = before.find(key);
    if (old == before.end()) {
      area = area.United(item.area);
    } else if (old->second.look != item.look || old->second.area != item.area) {
      area = area.United(item.area).United(old->second.area);
    }
  }
  for (const auto& [key, item] : before)
    if (after.find(key) == after.end()) area = area.United(item.area);
  return area;
}

}  // namespace scrt::render
