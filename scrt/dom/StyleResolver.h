// The cascade. An element's computed style comes from, lowest first: the
// engine's master sheet, the rules of the style set it lives in, the
// document's rules, its inline style; important declarations rise above all
// normal ones. Within a level the more specific and then the later
// declaration wins. Inherited properties and custom properties pass from
// the parent (from a frame to its page as well); var() references are then
// resolved against the element's own values.
//
// A style set applies to the element that names it with `style-set` and to
// its descendants; inside the set ":root" is that element.
#pragma once

#include "dom/ComputedStyle.h"
#include "dom/Selector.h"

#include <optional>

namespace scrt::dom {

class Document;
class Element;

// The engine's own sheet, below every document's, gives the display of the
// common elements and the built-in behaviours of links, buttons, check
// boxes, dropdowns and progress bars.
ComputedStyle ComputeStyle(const Element& element, const Document* document);

// The style of the element's generated box which, inheriting from the
// element; nothing when no rule gives it content (nor "none" or "normal").
std::optional<ComputedStyle> ComputePseudoStyle(const Element& element, const Document& document, PseudoElement which);

}  // namespace scrt::dom
