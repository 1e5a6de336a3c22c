/*
 * Looks up the painter function for one layer on the element's script object, runs it with a
 * temporary graphics object, and reports whether it replaced the engine's drawing.
 */
#include "view/ScriptPainter.h"

#include "view/Binding.h"
#include "view/GraphicsObject.h"
#include "view/View.h"

namespace scrt::view {

namespace {

const char16_t* FieldOf(PaintLayer layer) {
  switch (layer) {
    case PaintLayer::Background: return u"paintBackground";
    case PaintLayer::Content: return u"paintContent";
    case PaintLayer::Foreground: return u"paintForeground";
    case PaintLayer::Outline: return u"paintOutline";
  }
  return u"";
}

}  // namespace

bool RunScriptPainter(View& view, dom::Element& element, PaintLayer layer, Graphics& graphics) {
  // An element that no script has touched has no painters.
  if (!element.Peer()) return false;
  Binding& binding = view.GetBinding();
  script::Value self = binding.Wrap(element);
  script::Result painter = binding.Rt().GetProperty(self, FieldOf(layer));
  if (!painter.ok || !painter.value.IsFunction()) return false;
  auto gfx = std::make_shared<GraphicsObject>(graphics);
  bool ok = true;
  script::Value answer = binding.Invoke(painter.value, self, {binding.Rt().NewNative(gfx)}, &ok);
  // Scripts may still hold gfx or its functions, so the pointer to the surface is cleared before
  // the caller takes the surface back.
  gfx->End();
  // A painter that fails, or answers something other than the boolean true, counts as not having
  // drawn the layer.
  return ok && answer.IsBoolean() && answer.AsBoolean();
}

}  // namespace scrt::view
