// An event travelling from its target up through the element's ancestors,
// across frame boundaries into the documents that hold them. The first
// handler that reports it handled ends the trip.
#pragma once

#include <functional>
#include <string>

namespace scrt::dom {

class Element;

// Event names as the pages' handlers use them.
namespace events {
inline constexpr const char* Click = "click";
inline constexpr const char* Change = "change";
inline constexpr const char* KeyDown = "keydown";
inline constexpr const char* KeyUp = "keyup";
inline constexpr const char* MouseDown = "mousedown";
inline constexpr const char* MouseUp = "mouseup";
inline constexpr const char* MouseEnter = "mouseenter";
inline constexpr const char* MouseLeave = "mouseleave";
inline constexpr const char* Focus = "focus";
inline constexpr const char* Blur = "blur";
}  // namespace events

// Virtual key codes of the keys the controls handle.
namespace keys {
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
}  // namespace keys

// Keys held while a key or mouse event happened.
namespace modifiers {
inline constexpr int Shift = 1;
inline constexpr int Control = 2;
inline constexpr int Alt = 4;
}  // namespace modifiers

struct Event {
  std::string type;
  Element* target = nullptr;
  int keyCode = 0;
  int modifiers = 0;
  // Mouse position in the view's client coordinates.
  int x = 0;
  int y = 0;
  bool handled = false;
};

// A handler gets the element it was declared for (or, for a selector handler,
// the element that matched) and answers whether it handled the event.
using EventHandler = std::function<bool(Element& self, Event& event)>;

}  // namespace scrt::dom
