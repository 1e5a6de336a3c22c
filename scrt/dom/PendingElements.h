// Elements that wait for the window to take them (to be drawn again, or
// moved as laid out): each once, however often it is added, and held
// weakly, so an element that goes meanwhile is not taken.
#pragma once

#include "dom/Element.h"

#include <memory>
#include <vector>

namespace scrt::dom {

class PendingElements {
public:
  void Add(Element& element) {
    for (const auto& weak : elements)
      if (weak.lock().get() == &element) return;
    elements.push_back(std::static_pointer_cast<Element>(element.shared_from_this()));
  }

  // The elements still alive, in the order they came; the list is empty after.
  std::vector<std::shared_ptr<Element>> Take() {
    std::vector<std::shared_ptr<Element>> out;
    for (auto& weak : elements)
      if (auto e = weak.lock()) out.push_back(std::move(e));
    elements.clear();
    return out;
  }

private:
  std::vector<std::weak_ptr<Element>> elements;
};

}  // namespace scrt::dom
