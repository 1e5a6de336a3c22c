/*
 * Keeps three things in step: the element's wanted offset, the box's scrollTop and the positions
 * of its children and text. ApplyScroll starts from freshly laid out, unshifted children;
 * afterwards ScrollTo moves them by the difference from scrollTop. RevealRequested and ScrollAt
 * pick boxes by the scrollRange ApplyScroll set, so they belong after layout.
 */
#include "render/Scrolling.h"

#include "dom/Scroll.h"
#include "render/HitTest.h"

#include <algorithm>
#include <vector>

namespace scrt::render {
namespace {

void Shift(Box& box, double dy) {
  for (auto& c : box.children) c->rect.y -= dy;
  for (TextFragment& f : box.text) f.rect.y -= dy;
}

void Waiting(Box& box, std::vector<Box*>& out) {
  if (box.element && box.element->Scroll().reveal) out.push_back(&box);
  for (auto& c : box.children) Waiting(*c, out);
}

// The box's top in the coordinates of its ancestor's border box.
double TopIn(const Box& box, const Box& ancestor) {
  double y = 0;
  // Child positions already include scrolling, so the sum is where the box stands now, not its
  // unscrolled place.
  for (const Box* b = &box; b && b != &ancestor; b = b->parent) y += b->rect.y;
  return y;
}

double Viewport(const Box& box) { return box.PaddingBox().h; }

}  // namespace

void ApplyScroll(Box& box, double content) {
  box.scrollTop = 0;
  box.scrollRange = 0;
  if (!box.element || !dom::Scrolls(*box.element)) return;
  box.style.clips = true;
  // Content 500 high in a box of 200 with 10 of borders and padding leaves a range of 310.
  box.scrollRange = std::max(0.0, content - (box.rect.h - box.border.Vertical() - box.padding.Vertical()));
  double top = std::clamp(box.element->Scroll().top, 0.0, box.scrollRange);
  Shift(box, top);
  box.scrollTop = top;
}

void ScrollTo(Box& box, double top) {
  top = std::clamp(top, 0.0, box.scrollRange);
  Shift(box, top - box.scrollTop);
  box.scrollTop = top;
  if (box.element) box.element->Scroll().top = top;
}

void RevealRequested(Box& root) {
  std::vector<Box*> waiting;
  Waiting(root, waiting);
  for (Box* box : waiting) {
    box->element->Scroll().reveal = false;
    // Goes from the inside out, so each outer box sees the position the inner ones have just
    // produced.
    for (Box* p = box->parent; p; p = p->parent) {
      if (p->scrollRange <= 0) continue;
      double top = dom::RevealOffset(p->scrollTop, p->border.top, Viewport(*p), TopIn(*box, *p), box->rect.h);
      ScrollTo(*p, top);
    }
  }
}

bool ScrollAt(Box& root, Point p, double notches) {
  dom::Element* under = HitTest(root, p);
  Box* box = nullptr;
  // The element hit may have no box of its own; then the nearest ancestor with one is used.
  for (dom::Element* e = under; e && !box; e = e->Parent()) box = FindBox(root, *e);
  for (; box; box = box->parent) {
    if (box->scrollRange <= 0) continue;
    double step = 3 * 1.2 * box->style.font.size;
    double top = std::clamp(box->scrollTop - notches * step, 0.0, box->scrollRange);
    // A box already at its end passes the wheel on to the next scrolling box outside it.
    if (top == box->scrollTop) continue;
    ScrollTo(*box, top);
    return true;
  }
  return false;
}

Rect ScrollThumb(const Box& box) {
  if (box.scrollRange <= 0) return {};
  Rect view = box.PaddingBox();
  if (view.Empty()) return {};
  double w = std::clamp(box.style.font.size * 0.4, 3.0, 8.0);
  // A view 100 high with a range of 300 gets a thumb of 25, unless twice its width is more.
  double h = std::min(view.h, std::max(2 * w, view.h * view.h / (view.h + box.scrollRange)));
  double y = view.y + (view.h - h) * box.scrollTop / box.scrollRange;
  double x = box.style.rtl ? view.x + 1 : view.Right() - w - 1;
  return {x, y, w, h};
}

}  // namespace scrt::render
