#include "dom/Events.h"

#include "dom/Behavior.h"
#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/Selector.h"

#include <memory>
#include <vector>

namespace scrt::dom {

bool Dispatch(Element& target, Event& event) {
  event.target = &target;
  event.handled = false;
  // Handlers may detach elements on the way; the path keeps them alive.
  std::vector<std::shared_ptr<Element>> path;
  for (Element* e = &target; e; e = e->Parent())
    path.push_back(std::static_pointer_cast<Element>(e->shared_from_this()));
  for (const auto& e : path) {
    if (DispatchAt(*e, event)) {
      event.handled = true;
      return true;
    }
  }
  return false;
}

bool DispatchAt(Element& element, Event& event) {
  Document* doc = element.OwnerDocument();
  if (doc && doc->Env().Binding() && (element.prototype || !element.aspects.empty()))
    if (doc->Env().Binding()->HandleEvent(element, event)) return true;
  if (element.behavior && element.behavior->OnEvent(element, event)) return true;

  // A copy: a handler may declare or remove handlers.
  std::vector<Element::Handler> handlers = element.handlers;
  for (const auto& h : handlers) {
    if (h.type != event.type || !h.valid) continue;
    if (!h.selector) {
      if (h.function(element, event)) return true;
      continue;
    }
    // Only elements of the declaring element's document can match: an event
    // from a frame's page is seen here as coming from the frame element.
    for (Element* e = event.target; e && e != &element; e = e->Parent()) {
      if (e->OwnerDocument() == doc && h.selector->Matches(*e)) {
        if (h.function(*e, event)) return true;
        break;
      }
    }
  }
  return false;
}

}  // namespace scrt::dom
