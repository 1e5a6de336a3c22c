// Built-in behaviours that style sheets bind with `behavior: name`: they
// turn input into the events and values of buttons, check boxes, dropdowns
// and progress bars. They see an event after the element's script class.
#pragma once

#include "dom/Event.h"
#include "dom/Value.h"

#include <memory>
#include <optional>
#include <string_view>

namespace scrt::dom {

class Element;

class Behavior {
public:
  virtual ~Behavior() = default;
  virtual void Attached(Element&) {}
  virtual void Detached(Element&) {}
  virtual bool OnEvent(Element& element, Event& event) = 0;
  // Whether the element takes the input focus (controls the user operates).
  virtual bool Focusable() const { return true; }
  // The element's value, when the behaviour defines one.
  virtual std::optional<Value> GetValue(const Element&) const { return std::nullopt; }
  // Whether the behaviour took the value.
  virtual bool SetValue(Element&, const Value&) { return false; }
};

// "button", "check", "dropdown-select", "progress", "hyperlink"; nothing for
// other names, which then bind no behaviour.
std::unique_ptr<Behavior> CreateBehavior(std::string_view name);

}  // namespace scrt::dom
