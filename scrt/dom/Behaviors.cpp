#include "dom/Behavior.h"

#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/Events.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace scrt::dom {
namespace {

bool IsDisabled(const Element& e) { return e.HasState(State::Disabled); }

void Fire(Element& element, const char* type) {
  Event e;
  e.type = type;
  Dispatch(element, e);
}

std::optional<int> ToInt(const Value& v) {
  if (const int* i = std::get_if<int>(&v)) return *i;
  if (const bool* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  if (const auto* s = std::get_if<std::string>(&v)) {
    char* end = nullptr;
    long x = std::strtol(s->c_str(), &end, 10);
    if (!s->empty() && *end == '\0') return static_cast<int>(x);
  }
  return std::nullopt;
}

// Press and release inside the element, or Enter or Space, activate it.
class Pressable : public Behavior {
public:
  void Attached(Element& e) override {
    if (e.HasAttribute("disabled")) e.SetState(State::Disabled, true);
  }

  bool OnEvent(Element& e, Event& ev) override {
    if (IsDisabled(e)) return false;
    if (ev.type == events::MouseDown) {
      e.SetState(State::Active, true);
      return true;
    }
    if (ev.type == events::MouseUp) {
      if (!e.HasState(State::Active)) return false;
      e.SetState(State::Active, false);
      if (e.HasState(State::Hover)) Activate(e);
      return true;
    }
    if (ev.type == events::KeyDown && ev.target == &e && (ev.keyCode == keys::Enter || ev.keyCode == keys::Space)) {
      Activate(e);
      return true;
    }
    return false;
  }

protected:
  virtual void Activate(Element& e) { Fire(e, events::Click); }
};

class Check : public Pressable {
public:
  void Attached(Element& e) override {
    Pressable::Attached(e);
    if (e.HasAttribute("checked")) e.SetState(State::Checked, true);
  }
  std::optional<Value> GetValue(const Element& e) const override { return Value(e.HasState(State::Checked)); }
  bool SetValue(Element& e, const Value& v) override {
    if (const bool* b = std::get_if<bool>(&v)) {
      e.SetState(State::Checked, *b);
      return true;
    }
    return false;
  }

protected:
  void Activate(Element& e) override {
    e.SetState(State::Checked, !e.HasState(State::Checked));
    Fire(e, events::Click);
    Fire(e, events::Change);
  }
};

// A dropdown's choice is its current option; the value is the option's
// "value" attribute when that is a number, else its position.
class DropdownSelect : public Behavior {
public:
  void Attached(Element& e) override {
    if (e.HasAttribute("disabled")) e.SetState(State::Disabled, true);
    // The arrow button at the field's trailing end, which the style sheets
    // draw. It is part of the control: without a behaviour of its own it
    // takes no focus, and a press on it opens the list as one on the field.
    if (!Child(e, "button")) {
      std::shared_ptr<Element> button = Element::Create("button");
      button->SetStyle("behavior", "none");
      e.Append(std::move(button));
    }
    for (Element* o : e.SelectAll("option"))
      if (o->HasAttribute("selected")) return Choose(e, o);
  }

  std::optional<Value> GetValue(const Element& e) const override {
    std::vector<Element*> options = Options(e);
    for (std::size_t i = 0; i < options.size(); ++i) {
      if (!options[i]->HasState(State::Current)) continue;
      if (std::optional<int> v = ToInt(options[i]->GetAttribute("value"))) return Value(*v);
      return Value(static_cast<int>(i));
    }
    return Value();
  }

  bool SetValue(Element& e, const Value& v) override {
    std::optional<int> n = ToInt(v);
    std::vector<Element*> options = Options(e);
    Element* chosen = nullptr;
    if (n) {
      for (Element* o : options)
        if (o->GetAttribute("value") == std::to_string(*n)) chosen = o;
      if (!chosen && *n >= 0 && static_cast<std::size_t>(*n) < options.size()) chosen = options[*n];
    }
    Choose(e, chosen);
    return true;
  }

  bool OnEvent(Element& e, Event& ev) override {
    if (IsDisabled(e)) return false;
    // While the list is open its popup sees the keys first, as the element
    // that has them; what it leaves unhandled the dropdown handles.
    bool key = ev.type == events::KeyDown || ev.type == events::KeyUp;
    if (key && ev.target == &e && e.HasState(State::Expanded)) {
      if (Element* popup = Popup(e)) {
        Event copy = ev;
        copy.target = popup;
        Element* before = Current(e);
        for (Element* p = popup; p && p != &e; p = p->Parent())
          if (DispatchAt(*p, copy)) {
            // The list's own keys move the choice as the user's do.
            if (Element* now = Current(e); now != before) {
              if (now) now->Scroll().reveal = true;
              Fire(e, events::Change);
            }
            return true;
          }
        ev.keyCode = copy.keyCode;
      }
    }
    if (ev.type == events::KeyDown) return Key(e, ev);
    if (ev.type == events::MouseDown) {
      Element* option = ev.target ? ev.target->Closest("option") : nullptr;
      Element* popup = Popup(e);
      if (option && option != &e && Contains(e, *option)) {
        UserChoose(e, option);
        Expand(e, false);
      } else if (!popup || !ev.target || !Contains(*popup, *ev.target)) {
        // A press on the list between its options (its border, the scroll
        // bar) leaves it open.
        Expand(e, !e.HasState(State::Expanded));
      }
      return true;
    }
    return false;
  }

private:
  static bool Contains(const Element& e, const Element& d) {
    for (const Element* p = &d; p; p = p->ParentInDocument())
      if (p == &e) return true;
    return false;
  }

  static Element* Child(const Element& e, std::string_view tag) {
    for (Element* c : e.ChildElements())
      if (c->Tag() == tag) return c;
    return nullptr;
  }
  static Element* Popup(const Element& e) { return Child(e, "popup"); }

  static std::vector<Element*> Options(const Element& e) { return const_cast<Element&>(e).SelectAll("option"); }

  static Element* Current(const Element& e) {
    for (Element* o : Options(e))
      if (o->HasState(State::Current)) return o;
    return nullptr;
  }

  // An opening list shows its current option.
  static void Expand(Element& e, bool on) {
    if (on && !e.HasState(State::Expanded))
      if (Element* current = Current(e)) current->Scroll().reveal = true;
    e.SetState(State::Expanded, on);
  }

  bool Key(Element& e, Event& ev) {
    std::vector<Element*> options = Options(e);
    auto current = std::find_if(options.begin(), options.end(), [](Element* o) { return o->HasState(State::Current); });
    int index = current == options.end() ? -1 : static_cast<int>(current - options.begin());
    switch (ev.keyCode) {
      case keys::Up:
        if (index > 0) UserChoose(e, options[index - 1]);
        return true;
      case keys::Down:
        if (index + 1 < static_cast<int>(options.size())) UserChoose(e, options[index + 1]);
        return true;
      case keys::Enter:
      case keys::Space: Expand(e, !e.HasState(State::Expanded)); return true;
      case keys::Escape:
        if (!e.HasState(State::Expanded)) return false;
        Expand(e, false);
        return true;
    }
    return false;
  }

  void Choose(Element& e, Element* chosen) {
    for (Element* o : Options(e)) o->SetState(State::Current, o == chosen);
  }

  void UserChoose(Element& e, Element* chosen) {
    if (chosen->HasState(State::Current)) return;
    Choose(e, chosen);
    chosen->Scroll().reveal = true;
    Fire(e, events::Change);
  }
};

// A progress bar holds an integer between 0 and its "max" attribute.
class Progress : public Behavior {
public:
  void Attached(Element& e) override { value = Clamp(e, ToInt(e.GetAttribute("value")).value_or(0)); }
  bool OnEvent(Element&, Event&) override { return false; }
  bool Focusable() const override { return false; }
  std::optional<Value> GetValue(const Element&) const override { return Value(value); }
  bool SetValue(Element& e, const Value& v) override {
    std::optional<int> n = ToInt(v);
    if (!n) return true;
    const int clamped = Clamp(e, *n);
    if (clamped == value) return true;
    value = clamped;
    // The fill shows the value without a style of its own.
    if (Document* doc = e.OwnerDocument()) doc->Env().ContentChanged();
    return true;
  }

private:
  static int Clamp(const Element& e, int v) {
    int max = ToInt(e.GetAttribute("max")).value_or(100);
    return std::clamp(v, 0, std::max(max, 0));
  }
  int value = 0;
};

}  // namespace

std::unique_ptr<Behavior> CreateBehavior(std::string_view name) {
  if (name == "button" || name == "hyperlink" || name == "clickable") return std::make_unique<Pressable>();
  if (name == "check") return std::make_unique<Check>();
  if (name == "dropdown-select") return std::make_unique<DropdownSelect>();
  if (name == "progress") return std::make_unique<Progress>();
  return nullptr;
}

}  // namespace scrt::dom
