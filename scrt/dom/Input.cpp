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

// Inside a control the behaviour decides about clicks (a disabled one makes
// none); so does a disabled element.
bool MakesOwnClick(const Element& e) {
  for (const Element* p = &e; p; p = p->Parent())
    if (p->GetBehavior() || p->HasState(State::Disabled)) return true;
  return false;
}

// Whether inner is outer or lies below it, frames included.
bool Holds(const Element& outer, const Element* inner) {
  for (const Element* p = inner; p; p = p->Parent())
    if (p == &outer) return true;
  return false;
}

// The elements that take part in the tab order, as (tab index, element) in
// document order; deep also walks into the documents of frames, in place.
void CollectTabOrder(const Document& doc, bool deep, std::vector<std::pair<int, Element*>>& order) {
  for (Element* e : doc.SelectAll("*")) {
    std::optional<int> index = TabIndex(*e);
    if (index && *index >= 0 && IsShown(*e) && !e->HasState(State::Disabled)) order.emplace_back(*index, e);
    if (deep && e->FrameDocument()) CollectTabOrder(*e->FrameDocument(), deep, order);
  }
}

// Positive tab indices first, in their order; then the rest as they stand.
void SortTabOrder(std::vector<std::pair<int, Element*>>& order) {
  std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    return (a.first == 0 ? INT_MAX : a.first) < (b.first == 0 ? INT_MAX : b.first);
  });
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
  auto keep = Share(Hovered());
  Dismiss(keep.get());
  Element* target = keep.get();
  if (!target) return false;
  pressed = keep;
  if (Element* f = Focusable(target)) SetFocus(f);
  bool handled = Send(target, events::MouseDown, 0, 0, x, y);
  NoteOpen(target);
  return handled;
}

bool Input::MouseUp(int x, int y) {
  auto target = pressed.lock();
  pressed.reset();
  if (!target) return Send(Hovered(), events::MouseUp, 0, 0, x, y);
  if (Send(target.get(), events::MouseUp, 0, 0, x, y)) return true;
  auto over = std::find_if(hover.begin(), hover.end(), [&](const auto& w) { return w.lock() == target; });
  return over != hover.end() && !MakesOwnClick(*target) && Send(target.get(), events::Click, 0, 0, x, y);
}

bool Input::KeyDown(int keyCode, int mods) {
  Element* focused = Focused();
  bool handled = Send(focused, events::KeyDown, keyCode, mods, lastX, lastY);
  NoteOpen(Focused());
  if (handled) return true;
  if (keyCode != keys::Tab) return false;
  bool forward = (mods & modifiers::Shift) == 0;
  return focused ? MoveFocus(forward) : FocusEdge(forward);
}

bool Input::KeyUp(int keyCode, int mods) { return Send(Focused(), events::KeyUp, keyCode, mods, lastX, lastY); }

bool Input::MoveFocus(bool forward) {
  Element* current = Focused();
  Document* doc = current ? current->OwnerDocument() : nullptr;
  // A focused frame (a press on an empty part of its page gives it the focus)
  // hands the keyboard on to the page it shows, which it is not part of: the
  // move goes to an end of that page's tab order.
  if (current && current->FrameDocument()) doc = current->FrameDocument();
  if (!doc) return false;
  std::vector<std::pair<int, Element*>> order;
  CollectTabOrder(*doc, false, order);
  SortTabOrder(order);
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
  Dismiss(element);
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

bool Input::FocusEdge(bool first) {
  auto top = root.lock();
  const Document* doc = top ? top->OwnerDocument() : nullptr;
  if (!doc) return false;
  std::vector<std::pair<int, Element*>> order;
  CollectTabOrder(*doc, true, order);
  SortTabOrder(order);
  if (order.empty()) return false;
  SetFocus(first ? order.front().second : order.back().second, true);
  return true;
}

void Input::SetRoot(Element* element) { root = Share(element); }

void Input::NoteOpen(Element* target) {
  open.erase(std::remove_if(open.begin(), open.end(),
                            [](const auto& w) {
                              auto e = w.lock();
                              return !e || !e->HasState(State::Expanded);
                            }),
             open.end());
  for (Element* e = target; e; e = e->Parent()) {
    if (!e->HasState(State::Expanded)) continue;
    auto shared = Share(e);
    bool known = std::any_of(open.begin(), open.end(), [&](const auto& w) { return w.lock() == shared; });
    if (!known) open.push_back(shared);
  }
}

void Input::Dismiss(const Element* keep) {
  std::vector<std::shared_ptr<Element>> closing;
  for (const auto& w : open)
    if (auto e = w.lock())
      if (e->HasState(State::Expanded) && !Holds(*e, keep)) closing.push_back(e);
  // The owner closes as on Escape, so that its script lets go of the list
  // too; an owner that ignores the key is closed all the same.
  for (const auto& e : closing) {
    Event ev;
    ev.type = events::KeyDown;
    ev.target = e.get();
    ev.keyCode = keys::Escape;
    DispatchAt(*e, ev);
    e->SetState(State::Expanded, false);
  }
  NoteOpen(nullptr);
}

bool Input::Click(Element& element) {
  MouseMove(&element, lastX, lastY);
  bool down = MouseDown(lastX, lastY);
  bool up = MouseUp(lastX, lastY);
  return down || up;
}

}  // namespace scrt::dom
