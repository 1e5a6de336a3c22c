// The user's input as the window layer (or a test) feeds it: the element
// under the mouse, buttons, keys and the focus. It keeps the hover, active
// and focus states and sends the events the controls handle.
#pragma once

#include "dom/Element.h"

#include <memory>
#include <vector>

namespace scrt::dom {

class Input {
public:
  // The mouse is now over element (null: outside every element). The
  // elements it leaves get "mouseleave", those it enters "mouseenter",
  // innermost first, and the hover state follows.
  void MouseMove(Element* element, int x = 0, int y = 0);
  // Buttons act on the element under the mouse; the release goes to the
  // element that took the press, even when the mouse has left it. A press
  // outside an open popup's owner closes the popup first. A release that no
  // handler takes, over the element that took the press, clicks it: plain
  // elements get their "click" that way, controls make their own.
  bool MouseDown(int x = 0, int y = 0);
  bool MouseUp(int x = 0, int y = 0);
  // Keys go to the focused element. A Tab that no handler takes moves the
  // focus along the tab order of the focused element's document (backwards
  // with Shift); with nothing focused it focuses the first element of the
  // whole view's tab order (the last with Shift).
  bool KeyDown(int keyCode, int modifiers = 0);
  bool KeyUp(int keyCode, int modifiers = 0);
  // The next element in the tab order after the focused one: elements with a
  // positive "tabindex" in its order, then those with "tabindex" 0 or a
  // behaviour in document order; "tabindex" -1, disabled and hidden elements
  // take no part. From a focused frame it goes into the frame's page, to the
  // first element of its order (the last backwards). Answers whether the
  // focus moved.
  bool MoveFocus(bool forward);
  // Moves the focus, with "blur" and "focus" events; keyboard focus also
  // sets the tab-focus state.
  void SetFocus(Element* element, bool byKeyboard = false);
  Element* Focused() const { return focus.lock().get(); }
  Element* Hovered() const { return hover.empty() ? nullptr : hover.front().lock().get(); }

  // A whole click on the element: move over it, press and release.
  bool Click(Element& element);

  // The main document's root: where the tab order starts when nothing has
  // the focus.
  void SetRoot(Element* root);

private:
  bool Send(Element* target, const char* type, int keyCode, int modifiers, int x, int y);
  bool FocusEdge(bool first);
  // Owners of popups (open dropdowns) on the path of an input event.
  void NoteOpen(Element* target);
  // Closes the open popups whose owner does not hold keep (none: all).
  void Dismiss(const Element* keep);

  std::vector<std::weak_ptr<Element>> hover;  // innermost first
  std::weak_ptr<Element> pressed;
  std::weak_ptr<Element> focus;
  std::weak_ptr<Element> root;
  std::vector<std::weak_ptr<Element>> open;
  int lastX = 0, lastY = 0;
};

}  // namespace scrt::dom
