/*
 * Decides which popups are open, builds the field that shows a dropdown's choice, and lays open
 * popups out above the page. LayOutPopups takes the pending boxes, measures each, lets PlacePopup
 * choose its rectangle and hands the box to the root. It reads the owners' absolute positions, so
 * the normal flow must be laid out first.
 */
#include "render/Layout.h"
#include "render/Popup.h"
#include "render/Scrolling.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace scrt::render {
namespace {

// A "size" on the owner names how many entries the open list shows at most.
int Rows(const dom::Element& owner) {
  const std::string* size = owner.FindAttribute("size");
  if (!size || size->empty()) return 0;
  char* end = nullptr;
  long rows = std::strtol(size->c_str(), &end, 10);
  // The whole attribute must be a positive number: "5" gives 5, while "5px" and "-1" give 0, which
  // LayOutPopups takes as no limit.
  return *end == '\0' && rows > 0 && rows < INT_MAX ? static_cast<int>(rows) : 0;
}

}  // namespace

bool IsPopup(const dom::Element& element) { return element.Tag() == "popup" && element.ParentInDocument(); }

bool PopupOpen(const dom::Element& popup) {
  const dom::Element* owner = popup.ParentInDocument();
  return owner && owner->HasState(dom::State::Expanded);
}

bool ShowsChoice(const dom::Element& owner) {
  if (owner.BehaviorName() != "dropdown-select") return false;
  bool popup = false;
  for (const dom::Element* c : owner.ChildElements()) {
    // A caption after the popup counts too, so the loop cannot stop at the first popup.
    if (c->Tag() == "caption") return false;
    popup = popup || IsPopup(*c);
  }
  return popup;
}

const dom::Element* ShownChoice(dom::Element& owner) {
  if (!ShowsChoice(owner)) return nullptr;
  for (const dom::Element* o : owner.SelectAll("popup option"))
    if (o->HasState(dom::State::Current)) return o;
  return nullptr;
}

void Layout::BuildField(dom::Element& e, Box& box) {
  if (!ShowsChoice(e)) return;
  // The field's text takes the room its buttons leave, in a row that runs
  // from the leading edge.
  box.style.flow = Flow::Horizontal;
  // Its text stands in the middle of the field's height, as in a system dropdown.
  if (!box.style.verticalAlign) box.style.verticalAlign = Align::Center;
  auto field = std::make_unique<Box>();
  field->style = AnonymousStyle(box.style);
  field->style.width = Length{Length::Flex, 1};
  field->parent = &box;
  if (const dom::Element* chosen = ShownChoice(e)) {
    dom::TextNode shown(dom::NodeType::Text, chosen->Text());
    CollectInline(*field, shown, field->style);
  }
  // Added even when no option is current, so the row keeps its flexible part.
  box.children.push_back(std::move(field));
}

Rect PlacePopup(const Rect& owner, double width, double height, double viewWidth, double viewHeight, bool rtl) {
  Rect r;
  r.w = std::min(std::max(width, owner.w), std::max(0.0, viewWidth));
  r.x = rtl ? owner.Right() - r.w : owner.x;
  // An owner at x 250, 100 wide, in a viewport of 300 gets a popup 100 wide moved back to x 200.
  r.x = std::clamp(r.x, 0.0, std::max(0.0, viewWidth - r.w));
  double below = std::max(0.0, viewHeight - owner.Bottom()), above = std::max(0.0, owner.y);
  r.h = height;
  if (height <= below) {
    r.y = owner.Bottom();
  } else if (height <= above) {
    r.y = owner.y - height;
  } else if (below >= above) {
    r.y = owner.Bottom();
    r.h = below;
  } else {
    r.y = 0;
    r.h = above;
  }
  return r;
}

void Layout::LayOutPopups(Box& root, double width, double height) {
  // The loop runs over a local list, so the member can change during LayOut without disturbing it.
  std::vector<PendingPopup> open = std::move(popups);
  popups.clear();
  for (PendingPopup& p : open) {
    Box& box = *p.box;
    const Rect owner = p.owner->Absolute();
    double natural = MaxContent(box, false);
    ResolveEdges(box, width);
    // This first pass leaves the height open to learn the natural one; the second, below, fixes
    // both sides to the placed size.
    LayOut(box, std::min(std::max(natural, owner.w), width), std::nullopt);
    double h = box.rect.h;
    const std::vector<Box*> rows = box.InFlowChildren();
    int limit = p.owner->element ? Rows(*p.owner->element) : 0;
    if (limit > 0 && static_cast<std::size_t>(limit) < rows.size())
      h = std::min(h, rows[limit - 1]->rect.Bottom() + rows[limit - 1]->margin.bottom + box.padding.bottom +
                          box.border.bottom);
    const Rect at = PlacePopup(owner, box.rect.w, h, width, height, p.owner->style.rtl);
    LayOut(box, at.w, at.h);
    // A child's rectangle is relative to its parent, so the root's own position comes off.
    box.rect.x = at.x - root.rect.x;
    box.rect.y = at.y - root.rect.y;
    // Painted last and hit first among the root's children.
    box.style.zIndex = INT_MAX;
    box.parent = &root;
    root.children.push_back(std::move(p.box));
  }
}

}  // namespace scrt::render
