// Dispatch of an event: at each element from the target upwards, first the
// element's script class (through the binding), then its built-in
// behaviour, then the handlers declared on it, in declaration order; a
// selector handler runs for the nearest element between the target and the
// declaring element that matches its selector.
#pragma once

#include "dom/Event.h"

namespace scrt::dom {

class Element;

// Sends the event from target; answers whether some handler handled it.
bool Dispatch(Element& target, Event& event);
// The handlers of one element only.
bool DispatchAt(Element& element, Event& event);

}  // namespace scrt::dom
