// Open popups (a dropdown's list): laid out apart from the flow, over
// everything else in the viewport, next to the element that owns them. A
// `popup` child shows only while its owner is expanded.
#pragma once

#include "dom/Element.h"
#include "render/Geometry.h"

namespace scrt::render {

// Whether element is a popup, and whether it is open now.
bool IsPopup(const dom::Element& element);
bool PopupOpen(const dom::Element& popup);

// Whether owner is a dropdown whose field shows the choice of its popup
// list: it has a popup and no caption of its own.
bool ShowsChoice(const dom::Element& owner);
// The option whose text a dropdown's field shows: the current one of its
// popup; none for other elements.
const dom::Element* ShownChoice(dom::Element& owner);

// Where an open popup goes, given its owner's border box and its own natural
// size in a viewport of viewWidth x viewHeight: under the owner when it fits
// there, else above it when it fits there, else on the side with more room,
// cut to that room. It is as wide as the owner at least and no wider than
// the viewport, starts at the owner's start edge (the right one right to
// left) and stays inside the viewport.
Rect PlacePopup(const Rect& owner, double width, double height, double viewWidth, double viewHeight, bool rtl);

}  // namespace scrt::render
