/*
 * Decides from the tag or the computed overflow whether an element scrolls, and computes the
 * offset that reveals an item.
 */
#include "dom/Scroll.h"

#include "dom/Element.h"
#include "dom/Strings.h"

namespace scrt::dom {
namespace {

bool ScrollingValue(const std::string& value) {
  std::string v = ToLower(value);
  return v == "auto" || v == "scroll" || v == "scroll-indicator";
}

}  // namespace

bool Scrolls(const Element& e) {
  if (e.Tag() == "popup") return true;
  const ComputedStyle& s = e.Style();
  return ScrollingValue(s.Get("overflow")) || ScrollingValue(s.Get("overflow-y"));
}

double RevealOffset(double offset, double viewTop, double viewHeight, double itemTop, double itemHeight) {
  double viewBottom = viewTop + viewHeight, itemBottom = itemTop + itemHeight;
  // With the view at 100 to 300 and offset 50, an item at 80 gives 50 - 20 = 30, and one ending at
  // 320 gives 70.
  if (itemTop < viewTop || itemHeight > viewHeight) return offset - (viewTop - itemTop);
  if (itemBottom > viewBottom) return offset + (itemBottom - viewBottom);
  return offset;
}

}  // namespace scrt::dom
