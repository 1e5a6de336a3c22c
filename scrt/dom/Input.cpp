#include "dom/Input.h"

#include "dom/Events.h"

#include <algorithm>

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

// An element takes the focus when it says so with "tabindex" or when it has
// a behaviour (buttons, check boxes, dropdowns, links).
Element* Focusable(Element* e) {
  for (; e; e = e->Parent())
    if (e->HasAttribute("tabindex") || e->GetBehavior()) return e;
  return nullptr;
}

}  // namespace

bool Input::Send(Element* target, const char* type, int keyCode, int x, int y) {
  if (!target) return false;
  auto keep = Share(target);
  Event ev;
  ev.type = type;
  ev.keyCode = keyCode;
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
  return Send(target, events::MouseDown, 0, x, y);
}

bool Input::MouseUp(int x, int y) {
  auto target = pressed.lock();
  pressed.reset();
  if (!target) target = Share(Hovered());
  return Send(target.get(), events::MouseUp, 0, x, y);
}

bool Input::KeyDown(int keyCode) { return Send(Focused(), events::KeyDown, keyCode, lastX, lastY); }

bool Input::KeyUp(int keyCode) { return Send(Focused(), events::KeyUp, keyCode, lastX, lastY); }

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
