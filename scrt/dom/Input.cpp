#include "dom/Input.h"

#include "dom/Behavior.h"
#include "dom/Document.h"
#include "dom/Events.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>

namespace scrt::dom {
namespace {

std::shared_ptr<Element> Share(Element* e) {
  return e ? std::static_pointer_cast<Element>(e->shared_from_this()) : nullptr;
}

void SendAt(Element& e, const char* type, int x, int y) {
  Event ev;
  ev.type = type;
  ev.target = &e;
  ev.x = x;
  ev.y = y;
  DispatchAt(e, ev);
}

bool HasFocusableBehavior(const Element& e) { return e.GetBehavior() && e.GetBehavior()->Focusable(); }

// An element takes the focus when it says so with "tabindex" or when its
// behaviour does (buttons, check boxes, dropdowns, links).
Element* Focusable(Element* e) {
  for (; e; e = e->Parent())
    if (e->HasAttribute("tabindex") || HasFocusableBehavior(*e)) return e;
  return nullptr;
}

// The element's place in the tab order: its "tabindex", else 0 for an
// element with a behaviour; nothing for one that takes no focus.
std::optional<int> TabIndex(const Element& e) {
  if (const std::string* t = e.FindAttribute("tabindex")) {
    char* end = nullptr;
    long v = std::strtol(t->c_str(), &end, 10);
    if (!t->empty() && *end == '\0') return static_cast<int>(v);
  }
  if (HasFocusableBehavior(e)) return 0;
  return std::nullopt;
}

bool IsShown(const Element& e) {
  if (e.Style().Visibility() != "visible") return false;
  for (const Element* p = &e; p; p = p->Parent())
    if (p->Style().Display() == "none") return false;
  return true;
}

}  // namespace

bool Input::Send(Element* target, const char* type, int keyCode, int mods, int x, int y) {
  if (!target) return false;
  auto keep = Share(target);
  Event ev;
  ev.type = type;
  ev.keyCode = keyCode;
  ev.modifiers = mods;
  ev.x = x;
  ev.y = y;
  return Dispatch(*target, ev);
}

void Input::MouseMove(Element* element, int x, int y) {
  lastX = x, lastY = y;
  std::vector<std::shared_ptr<Element>> now;
  for (Element* e = element; e; e = e->Parent()) now.push_back(Share(e));
  std::vector<std::shared_ptr<Element>> before;
  for (const auto& w : hover)
    if (auto e = w.lock()) before.push_back(e);
  auto contains = [](const std::vector<std::shared_ptr<Element>>& v, const std::shared_ptr<Element>& e) {
    return std::find(v.begin(), v.end(), e) != v.end();
  };
  hover.assign(now.begin(), now.end());
  for (const auto& e : before) {
    if (contains(now, e)) continue;
    e->SetState(State::Hover, false);
    SendAt(*e, events::MouseLeave, x, y);
  }
  for (const auto& e : now) {
    if (contains(before, e)) continue;
    e->SetState(State::Hover, true);
    SendAt(*e, events::MouseEnter, x, y);
  }
}

bool Input::MouseDown(int x, int y) {
  Element* target = Hovered();
  if (!target) return false;
  auto keep = Share(target);
  pressed = keep;
  if (Element* f = Focusable(target)) SetFocus(f);
  return Send(target, events::MouseDown, 0, 0, x, y);
}

bool Input::MouseUp(int x, int y) {
  auto target = pressed.lock();
  pressed.reset();
  if (!target) target = Share(Hovered());
  return Send(target.get(), events::MouseUp, 0, 0, x, y);
}

bool Input::KeyDown(int keyCode, int mods) {
  if (Send(Focused(), events::KeyDown, keyCode, mods, lastX, lastY)) return true;
  return keyCode == keys::Tab && MoveFocus((mods & modifiers::Shift) == 0);
}

bool Input::KeyUp(int keyCode, int mods) { return Send(Focused(), events::KeyUp, keyCode, mods, lastX, lastY); }

bool Input::MoveFocus(bool forward) {
  Element* current = Focused();
  Document* doc = current ? current->OwnerDocument() : nullptr;
  if (!doc) return false;
  std::vector<std::pair<int, Element*>> order;  // (tab index, element), stable in document order
  for (Element* e : doc->SelectAll("*")) {
    std::optional<int> index = TabIndex(*e);
    if (index && *index >= 0 && IsShown(*e) && !e->HasState(State::Disabled)) order.emplace_back(*index, e);
  }
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    return (a.first == 0 ? INT_MAX : a.first) < (b.first == 0 ? INT_MAX : b.first);
  });
  if (order.empty()) return false;
  auto at = std::find_if(order.begin(), order.end(), [&](const auto& p) { return p.second == current; });
  std::size_t next;
  if (at == order.end())
    next = forward ? 0 : order.size() - 1;
  else
    next = (static_cast<std::size_t>(at - order.begin()) + (forward ? 1 : order.size() - 1)) % order.size();
  SetFocus(order[next].second, true);
  return true;
}

void Input::SetFocus(Element* element, bool byKeyboard) {
  auto old = focus.lock();
  if (old.get() == element) {
    if (element) element->SetState(State::TabFocus, byKeyboard);
    return;
  }
  auto next = Share(element);
  focus = next;
  if (old) {
    old->SetState(State::Focus, false);
    old->SetState(State::TabFocus, false);
    SendAt(*old, events::Blur, lastX, lastY);
  }
  if (next) {
    next->SetState(State::Focus, true);
    next->SetState(State::TabFocus, byKeyboard);
    SendAt(*next, events::Focus, lastX, lastY);
  }
}

bool Input::Click(Element& element) {
  MouseMove(&element, lastX, lastY);
  bool down = MouseDown(lastX, lastY);
  bool up = MouseUp(lastX, lastY);
  return down || up;
}

}  // namespace scrt::dom
