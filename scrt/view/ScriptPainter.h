// Script painters: an element's `paintBackground`, `paintContent`,
// `paintForeground` and `paintOutline` fields. While the window paints the
// element, each that is a function runs with the element as this and a
// `gfx` object; answering true means it drew that layer, and the engine's
// own drawing of it is left out.
#pragma once

#include "dom/Element.h"
#include "view/Graphics.h"

namespace scrt::view {

class View;

enum class PaintLayer { Background, Content, Foreground, Outline };

// True when the element's painter of the layer drew it.
bool RunScriptPainter(View& view, dom::Element& element, PaintLayer layer, Graphics& graphics);

}  // namespace scrt::view
