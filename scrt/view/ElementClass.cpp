// Elements as scripts see them: properties served by ElementObject, methods
// of the host class `Element`.
#include "dom/Document.h"
#include "dom/Element.h"
#include "view/Binding.h"
#include "view/ScriptText.h"
#include "view/View.h"

#include <map>

namespace scrt::view {

using script::Args;
using script::Runtime;
using script::ScriptError;
using script::Value;

namespace {

using view::Utf8;
// Overload for property names, which arrive as views. The using declaration above is needed
// because this function would otherwise hide view::Utf8 for script values inside this namespace.
std::string Utf8(std::u16string_view s) { return script::Utf16ToUtf8(s); }

const std::map<std::u16string_view, dom::State>& StateNames() {
  // The keys are views of string literals, which live as long as the program; a key built from a
  // temporary string would dangle.
  static const std::map<std::u16string_view, dom::State> names = {
      {u"checked", dom::State::Checked}, {u"disabled", dom::State::Disabled}, {u"current", dom::State::Current},
      {u"active", dom::State::Active},   {u"focus", dom::State::Focus},       {u"tabfocus", dom::State::TabFocus},
      {u"hover", dom::State::Hover},     {u"expanded", dom::State::Expanded}};
  return names;
}

Value FromDom(const dom::Value& v) {
  if (auto* b = std::get_if<bool>(&v)) return Value::Boolean(*b);
  if (auto* i = std::get_if<int>(&v)) return Value::Integer(*i);
  if (auto* s = std::get_if<std::string>(&v)) return Value::String(*s);
  // An empty DOM value reads as undefined, and so does any kind not tested above.
  return Value();
}

dom::Value ToDom(Runtime& rt, const Value& v) {
  if (v.IsBoolean()) return v.AsBoolean();
  if (v.IsInteger()) return static_cast<int>(v.AsInteger());
  // The fraction is dropped towards zero, so 2.9 is stored as 2 and reads back as an integer.
  if (v.IsFloat()) return static_cast<int>(v.AsFloat());
  if (v.IsUndefinedOrNull()) return std::monostate();
  return Utf8(rt, v);
}

// The parts of a stringizer call (`$(...)`) or a plain argument list, joined.
std::string Joined(Runtime& rt, const Args& args) {
  std::string text;
  for (const Value& v : args) text += Utf8(rt, v);
  return text;
}

// An element's attributes and class list: `el.attributes["name"]`,
// `el.attributes.addClass(...)`.
class AttributesObject : public script::NativeObject {
public:
  // The reference is weak so that a script holding on to el.attributes doesn't keep the element
  // alive.
  explicit AttributesObject(std::weak_ptr<dom::Element> e) : element(std::move(e)) {}
  bool GetProperty(Runtime& rt, std::u16string_view name, Value& out) override {
    auto e = element.lock();
    if (!e) return false;
    auto method = [&](auto body) {
      // The function holds its own weak reference instead of this object, because a script can
      // store it and call it after the attributes object is gone. It stays bound to this element
      // whatever its this is, and answers undefined once the element no longer exists.
      std::weak_ptr<dom::Element> weak = element;
      out = rt.NewFunction(name, [weak, body](Runtime& r, const Value&, const Args& args) {
        auto el = weak.lock();
        return el ? body(r, *el, args) : Value();
      });
      return true;
    };
    if (name == u"addClass")
      return method([](Runtime& r, dom::Element& el, const Args& a) { el.AddClass(Utf8(r, a[0])); return Value(); });
    if (name == u"removeClass")
      return method([](Runtime& r, dom::Element& el, const Args& a) { el.RemoveClass(Utf8(r, a[0])); return Value(); });
    if (name == u"toggleClass")
      return method([](Runtime& r, dom::Element& el, const Args& a) {
        std::string c = Utf8(r, a[0]);
        // With one argument the class is flipped. With a second argument only the boolean true
        // means on; 1 or a string means off.
        el.ToggleClass(c, a.size() > 1 ? a[1].IsBoolean() && a[1].AsBoolean() : !el.HasClass(c));
        return Value();
      });
    if (name == u"hasClass")
      return method([](Runtime& r, dom::Element& el, const Args& a) { return Value::Boolean(el.HasClass(Utf8(r, a[0]))); });
    // The fixed names are tested before the attributes, so an attribute called "length" can't be
    // read through this object.
    if (name == u"length") {
      out = Value::Integer(static_cast<int>(e->Attributes().size()));
      return true;
    }
    // A missing attribute gives undefined, while one that is present but empty gives an empty
    // string.
    const std::string* v = e->FindAttribute(Utf8(name));
    out = v ? Value::String(*v) : Value();
    return true;
  }
  bool SetProperty(Runtime& rt, std::u16string_view name, const Value& value) override {
    auto e = element.lock();
    // A write to an element that is gone is accepted and dropped, so the script gets no error for
    // it.
    if (!e) return true;
    if (value.IsUndefinedOrNull()) e->RemoveAttribute(Utf8(name));
    else e->SetAttribute(Utf8(name), Utf8(rt, value));
    return true;
  }

private:
  std::weak_ptr<dom::Element> element;
};

// `el.state.checked` and the other states.
class StateObject : public script::NativeObject {
public:
  StateObject(Binding& binding, std::weak_ptr<dom::Element> e) : binding(binding), element(std::move(e)) {}
  bool GetProperty(Runtime&, std::u16string_view name, Value& out) override {
    auto e = element.lock();
    auto it = StateNames().find(name);
    // An unknown state name is refused rather than answered with false, which would look like a
    // state that is off.
    if (!e || it == StateNames().end()) return false;
    out = Value::Boolean(e->HasState(it->second));
    return true;
  }
  bool SetProperty(Runtime&, std::u16string_view name, const Value& value) override {
    auto e = element.lock();
    auto it = StateNames().find(name);
    if (!e || it == StateNames().end()) return false;
    // Any value that isn't a boolean turns the state on, 0 and the empty string included; only
    // undefined, null and false turn it off.
    bool on = value.IsBoolean() ? value.AsBoolean() : !value.IsUndefinedOrNull();
    // Focus moves through the input, so that the other element loses it.
    if (it->second == dom::State::Focus) binding.GetView().GetInput().SetFocus(on ? e.get() : nullptr);
    else e->SetState(it->second, on);
    return true;
  }

private:
  Binding& binding;
  std::weak_ptr<dom::Element> element;
};

// `el.style["margin-top"]` reads the cascaded value; writing sets the inline
// style, undefined clears it.
class StyleObject : public script::NativeObject {
public:
  explicit StyleObject(std::weak_ptr<dom::Element> e) : element(std::move(e)) {}
  bool GetProperty(Runtime&, std::u16string_view name, Value& out) override {
    auto e = element.lock();
    if (!e) return false;
    std::string value = e->StyleValue(Utf8(name));
    // A style property without a value comes out as undefined, matching the undefined that clears
    // it when written.
    out = value.empty() ? Value() : Value::String(value);
    return true;
  }
  bool SetProperty(Runtime& rt, std::u16string_view name, const Value& value) override {
    auto e = element.lock();
    if (!e) return true;
    if (value.IsUndefinedOrNull()) e->ClearStyle(Utf8(name));
    else e->SetStyle(Utf8(name), Utf8(rt, value));
    return true;
  }

private:
  std::weak_ptr<dom::Element> element;
};

// Gives a strong reference, so the caller decides how long the element is held. The thrown error
// is what a script sees when it calls a method on an object whose element has been destroyed.
std::shared_ptr<dom::Element> Self(Binding& b, const Value& self) {
  auto e = b.ElementOf(self);
  if (!e) throw ScriptError("The element is gone");
  return e;
}

// The node an argument stands for: an element, or markup to parse.
std::vector<std::shared_ptr<dom::Node>> NodesOf(Binding& b, Runtime& rt, const Value& v) {
  if (auto e = b.ElementOf(v)) {
    // The element is about to enter a tree that will own it, so the script's hold is dropped. The
    // shared pointer e, and then the returned vector, carry it until the caller inserts it.
    b.KeepAlive(v, false);
    return {e};
  }
  auto holder = dom::Element::Create("div");
  holder->SetInnerHtml(Utf8(rt, v));
  // The children are copied out before the holder is cleared, which takes them from their
  // temporary parent without destroying them. Markup with two top-level elements gives two nodes,
  // in source order.
  std::vector<std::shared_ptr<dom::Node>> nodes(holder->Children().begin(), holder->Children().end());
  holder->Clear();
  return nodes;
}

// Numbers are cut towards zero, so 2.7 gives 2; anything else, undefined included, gives the
// fallback.
int IndexArg(const Value& v, int fallback) {
  if (v.IsInteger()) return v.AsInteger();
  if (v.IsFloat()) return static_cast<int>(v.AsFloat());
  return fallback;
}

}  // namespace

bool ElementObject::GetProperty(Runtime& rt, std::u16string_view name, Value& out) {
  // The strong reference holds the element for the whole read, and once it is gone no property is
  // served, not even a cached one.
  auto e = element.lock();
  if (!e) return false;
  if (name == u"id") out = Value::String(e->Id());
  else if (name == u"tag") out = Value::String(e->Tag());
  else if (name == u"text") out = Value::String(e->Text());
  else if (name == u"html") out = Value::String(e->InnerHtml());
  else if (name == u"outerHtml") out = Value::String(e->OuterHtml());
  else if (name == u"value") out = FromDom(e->GetValue());
  else if (name == u"attributes" || name == u"@") out = rt.NewNative(std::make_shared<AttributesObject>(e));
  else if (name == u"state") out = rt.NewNative(std::make_shared<StateObject>(binding, e));
  else if (name == u"style") out = rt.NewNative(std::make_shared<StyleObject>(e));
  else if (name == u"parent") out = binding.Wrap(e->Parent());
  else if (name == u"first") out = binding.Wrap(e->FirstChildElement());
  else if (name == u"last") {
    auto children = e->ChildElements();
    // Binding::Wrap turns a null pointer into null, so an element without children, siblings or a
    // parent reads as null, not undefined.
    out = binding.Wrap(children.empty() ? nullptr : children.back());
  } else if (name == u"next") out = binding.Wrap(e->NextSiblingElement());
  else if (name == u"prior") out = binding.Wrap(e->PreviousSiblingElement());
  else if (name == u"index") {
    // Counts the element siblings before this one, so the third child element has index 2. Text
    // between them isn't counted, and an element without a parent has no index.
    int i = 0;
    for (dom::Element* p = e->PreviousSiblingElement(); p; p = p->PreviousSiblingElement()) ++i;
    out = e->Parent() ? Value::Integer(i) : Value();
  } else if (name == u"length") out = Value::Integer(static_cast<int>(e->ChildElements().size()));
  else if (name == u"ns") out = binding.NamespaceOf(e->FrameDocument() ? e->FrameDocument() : e->OwnerDocument());
  else if (name == u"document") {
    // For a frame this is the document loaded into it, for other elements the one they belong to.
    // An element outside every document gives null.
    dom::Document* d = e->FrameDocument() ? e->FrameDocument() : e->OwnerDocument();
    out = binding.Wrap(d ? &d->Root() : nullptr);
  } else if (name == u"url") {
    dom::Document* d = e->FrameDocument() ? e->FrameDocument() : e->OwnerDocument();
    out = d ? Value::String(d->Url()) : Value();
  } else return false;
  return true;
}

bool ElementObject::SetProperty(Runtime& rt, std::u16string_view name, const Value& value) {
  auto e = element.lock();
  if (!e) return false;
  if (name == u"text") e->SetText(Utf8(rt, value));
  else if (name == u"html") e->SetInnerHtml(Utf8(rt, value));
  else if (name == u"value") e->SetValue(ToDom(rt, value));
  else if (name == u"id") e->SetAttribute("id", Utf8(rt, value));
  else {
    // A painter set or taken away changes the look; the field itself stays a plain one.
    if (name == u"paintBackground" || name == u"paintContent" || name == u"paintForeground" || name == u"paintOutline")
      binding.GetView().RequestRepaint(*e);
    // False tells the runtime that this object didn't take the write. The names above are consumed
    // here and never become fields.
    return false;
  }
  return true;
}

// Builds the class once for its Binding. Every closure refers to that Binding, and the methods
// made with the local helper find their element anew on each call, so the class itself holds no
// elements.
Value MakeElementClass(Binding& b) {
  Runtime& rt = b.Rt();
  // new Element(tag, text) and Element.create(tag, text): an element outside
  // every tree until it is inserted.
  auto create = [&b](Runtime& r, const Value&, const Args& a) {
    auto e = dom::Element::Create(Utf8(r, a[0]));
    if (a.size() > 1 && !a[1].IsUndefinedOrNull()) e->SetText(Utf8(r, a[1]));
    Value object = b.Wrap(*e);
    // Until now the local pointer e is the only owner. Without this hold the element would be
    // destroyed on return, leaving the script an object with nothing behind it.
    b.KeepAlive(object, true);
    return object;
  };
  Value cls = rt.NewClass(u"Element", Value(), create);
  rt.DefineMethod(cls, u"create", create);
  auto method = [&](std::u16string_view name, auto body) {
    rt.DefineMethod(cls, name, [&b, body](Runtime& r, const Value& self, const Args& args) -> Value {
      // The temporary from Self lives until this whole statement ends, so the element stays valid
      // throughout the body even if the script code it runs drops the last other reference.
      return body(r, self, *Self(b, self), args);
    });
  };
  auto select = [&b](Runtime& r, const Value&, dom::Element& e, const Args& a) {
    return b.Wrap(e.SelectFirst(Joined(r, a)));
  };
  auto selectAll = [&b](Runtime& r, const Value&, dom::Element& e, const Args& a) {
    // The result is a new array of the matches at this moment; later changes to the tree don't
    // alter it.
    Value list = r.NewArray();
    for (dom::Element* x : e.SelectAll(Joined(r, a))) r.ArrayPush(list, b.Wrap(*x));
    return list;
  };
  method(u"$", select);
  method(u"select", select);
  method(u"$$", selectAll);
  method(u"selectAll", selectAll);
  method(u"closest", [&b](Runtime& r, const Value&, dom::Element& e, const Args& a) {
    return b.Wrap(e.Closest(Joined(r, a)));
  });
  method(u"selectParent", [&b](Runtime& r, const Value&, dom::Element& e, const Args& a) {
    return b.Wrap(e.Closest(Joined(r, a)));
  });
  method(u"matches", [](Runtime& r, const Value&, dom::Element& e, const Args& a) {
    return Value::Boolean(e.Matches(Joined(r, a)));
  });

  // on(type, handler) or on(type, selector, handler); the handler runs with
  // the element (or the matching one) as this and answers true when it
  // handled the event.
  method(u"on", [&b](Runtime& r, const Value& self, dom::Element& e, const Args& a) {
    bool withSelector = a.size() > 2;
    // The number of arguments decides the form: on("click", fn) takes the second as the handler,
    // on("click", "li", fn) the third.
    Value fn = withSelector ? a[2] : a[1];
    if (!fn.IsFunction()) throw ScriptError("on() needs a function");
    std::string type = Utf8(r, a[0]);
    int id = e.On(type, withSelector ? Utf8(r, a[1]) : std::string(), [&b, fn](dom::Element& at, dom::Event& event) {
      // Each call gets a fresh event object that is thrown away afterwards, so a keyCode changed
      // by this handler doesn't reach the event, unlike in Binding::HandleEvent.
      Value answer = b.Invoke(fn, b.Wrap(at), {b.EventObject(event, at)});
      return answer.IsBoolean() && answer.AsBoolean();
    });
    // The id is stored next to the function because off() is given only the function, while the
    // element removes handlers by id.
    if (auto object = std::static_pointer_cast<ElementObject>(r.NativeOf(self))) object->handlers.emplace_back(fn, id);
    return self;
  });
  // off(handler) removes every registration of that function.
  method(u"off", [](Runtime& r, const Value& self, dom::Element& e, const Args& a) {
    auto object = std::static_pointer_cast<ElementObject>(r.NativeOf(self));
    auto& list = object->handlers;
    for (auto it = list.begin(); it != list.end();) {
      // Functions compare by identity, so the script must pass the same function object it gave to
      // on(); an equal-looking literal matches nothing. If it was registered for two event types,
      // one call removes both.
      if (it->first.StrictEquals(a[0])) {
        e.Off(it->second);
        it = list.erase(it);
      } else {
        ++it;
      }
    }
    return self;
  });
  method(u"append", [&b](Runtime& r, const Value& self, dom::Element& e, const Args& a) {
    for (auto& node : NodesOf(b, r, a[0])) e.Append(node);
    return self;
  });
  method(u"prepend", [&b](Runtime& r, const Value& self, dom::Element& e, const Args& a) {
    std::size_t at = 0;
    // The position moves on with each node so that markup keeps its order: three nodes land at 0,
    // 1 and 2 instead of reversed.
    for (auto& node : NodesOf(b, r, a[0])) e.Insert(node, at++);
    return self;
  });
  method(u"insert", [&b](Runtime& r, const Value& self, dom::Element& e, const Args& a) {
    // The index counts all child nodes, not just elements as the index property does. A value that
    // isn't a number means the end, and others are clamped: with 3 children, -1 becomes 0 and 9
    // becomes 3.
    int index = IndexArg(a[1], static_cast<int>(e.Children().size()));
    if (index < 0) index = 0;
    std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(index), e.Children().size());
    for (auto& node : NodesOf(b, r, a[0])) e.Insert(node, at++);
    return self;
  });
  auto detach = [&b](Runtime&, const Value& self, dom::Element& e, const Args&) {
    // The hold is taken only if the element really left a tree. Between the two calls it survives
    // through the reference held by the method wrapper.
    if (e.Detach()) b.KeepAlive(self, true);
    return self;
  };
  method(u"detach", detach);
  method(u"remove", detach);
  method(u"clear", [](Runtime&, const Value& self, dom::Element& e, const Args&) {
    e.Clear();
    return self;
  });
  method(u"toString", [](Runtime&, const Value&, dom::Element& e, const Args&) { return Value::String(e.OuterHtml()); });

  // A frame's document: load(url) replaces it synchronously.
  method(u"load", [&b](Runtime& r, const Value&, dom::Element& e, const Args& a) {
    dom::Document* owner = e.OwnerDocument();
    // Only a frame that belongs to a document can load; anything else answers false, as does a
    // load that yields no document. The address is resolved against the owner, not against the
    // document now in the frame.
    if (!owner || e.Tag() != "frame") return Value::Boolean(false);
    return Value::Boolean(owner->LoadFrame(e, owner->Resolve(Utf8(r, a[0]))) != nullptr);
  });

  // animate(step, end, durationMs): step(progress) answers false to stop.
  method(u"animate", [&b](Runtime&, const Value& self, dom::Element& e, const Args& a) {
    Value step = a[0], end = a[1];
    // A duration that isn't a number counts as 0.
    int duration = IndexArg(a[2], 0);
    auto shared = std::static_pointer_cast<dom::Element>(e.shared_from_this());
    return Value::Integer(static_cast<int>(b.StartAnimation(shared, duration, step, end, self)));
  });
  // timer(ms, fn): fn runs after ms, again while it answers true.
  method(u"timer", [&b](Runtime&, const Value& self, dom::Element&, const Args& a) {
    // The timer holds the script object but not its element, so it can fire after the element is
    // gone; methods called on this then throw.
    b.StartTimer(IndexArg(a[0], 0), a[1], self);
    return self;
  });

  // box(part, edge, relativeTo): the element's box as the window laid it out.
  method(u"box", [&b](Runtime& r, const Value&, dom::Element& e, const Args& a) {
    // With just a part given, the border box is measured relative to the element itself.
    const std::string edge = a.size() > 1 ? SymbolText(r, a[1]) : "border";
    const std::string relativeTo = a.size() > 2 ? SymbolText(r, a[2]) : "self";
    return Value::Integer(b.Host().ElementBox(e, SymbolText(r, a[0]), edge, relativeTo));
  });
  // The next layout moves the scrolling ancestors; an element without a box
  // (an option of a closed list) is shown once it gets one.
  method(u"scrollToView", [&b](Runtime&, const Value& self, dom::Element& e, const Args&) {
    // The flag must be set before UpdateLayout, since it is the layout that acts on it.
    e.Scroll().reveal = true;
    if (dom::Document* doc = e.OwnerDocument()) doc->Env().ContentChanged();
    b.Host().UpdateLayout();
    return self;
  });
  method(u"update", [&b](Runtime&, const Value& self, dom::Element& e, const Args&) {
    // Asks for a repaint only and starts no layout, unlike scrollToView.
    b.GetView().RequestRepaint(e);
    return self;
  });

  return cls;
}

}  // namespace scrt::view
