/*
 * Ties DOM elements to script objects and runs the scripts of each document. An element owns a
 * peer holding its script object, and that object points back weakly, so neither side keeps the
 * other alive unless KeepAlive asks for it. Parsing a document creates its namespace and runs its
 * scripts there; classes and aspects named by style sheets are later looked up in the same
 * namespace. Events, timers and animations reach script functions through Invoke, which sends
 * failures to the host. Shutdown must run while the runtime still exists, because it releases
 * script values.
 */
#include "view/Binding.h"

#include "dom/Event.h"
#include "view/View.h"

namespace scrt::view {

using script::Args;
using script::Runtime;
using script::Value;

namespace {

// The element's script object lives as long as the element, so that the
// fields scripts store on it persist.
class Peer : public dom::ElementPeer {
public:
  explicit Peer(Value object) : object(std::move(object)) {}
  Value object;
};

// Joins the pieces of a stringizer call with nothing between them: the pieces "#item" and 3 give
// the selector "#item3".
std::u16string Joined(Runtime& rt, const Args& args) {
  std::u16string text;
  for (const Value& v : args) text += rt.ToString(v);
  return text;
}

// Which method of a script class sees an event.
const char16_t* HandlerMethod(const std::string& type) {
  if (type.rfind("mouse", 0) == 0) return u"onMouse";
  if (type.rfind("key", 0) == 0) return u"onKey";
  if (type == dom::events::Focus || type == dom::events::Blur) return u"onFocus";
  return u"onControlEvent";
}

}  // namespace

Binding::Binding(View& view, Runtime& rt, ViewHost& host) : view(view), rt(rt), host(host) {
  // The class is built in the body because its methods capture this Binding by reference and
  // MakeElementClass already calls Rt(). This Binding must therefore outlive any call to those
  // methods.
  elementClass = MakeElementClass(*this);
}

Binding::~Binding() { Shutdown(); }

void Binding::Shutdown() {
  // Strong references hold the elements until the function returns. Otherwise resetting kept could
  // destroy an element, its peer and its ElementObject in the middle of the loop.
  std::vector<std::shared_ptr<dom::Element>> alive;
  for (auto& weak : wrapped)
    if (auto e = weak.lock()) alive.push_back(std::move(e));
  wrapped.clear();
  for (auto& e : alive) {
    if (auto* peer = static_cast<Peer*>(e->Peer())) {
      // A kept element forms a ring: element, peer, script object, kept, element. The ring has to
      // be cut here, or the element would never be freed.
      if (auto object = std::static_pointer_cast<ElementObject>(rt.NativeOf(peer->object))) object->kept.reset();
    }
  }
  for (auto& e : alive) e->SetPeer(nullptr);
  documents.clear();
}

Value Binding::Wrap(dom::Element& element) {
  // One element has one script object for as long as its peer stays, so identity comparison works
  // and fields set by scripts are found again.
  if (auto* peer = static_cast<Peer*>(element.Peer())) return peer->object;
  auto shared = std::static_pointer_cast<dom::Element>(element.shared_from_this());
  Value object = rt.NewNative(std::make_shared<ElementObject>(*this, shared), elementClass);
  element.SetPeer(std::make_unique<Peer>(object));
  wrapped.push_back(shared);
  return object;
}

std::shared_ptr<dom::Element> Binding::ElementOf(const Value& value) const {
  // The cast is dynamic because scripts can pass other native objects, such as colours, which must
  // give null here.
  auto object = std::dynamic_pointer_cast<ElementObject>(rt.NativeOf(value));
  return object ? object->element.lock() : nullptr;
}

void Binding::KeepAlive(const Value& value, bool keep) {
  auto object = std::dynamic_pointer_cast<ElementObject>(rt.NativeOf(value));
  if (!object) return;
  // Keeping makes the element own itself through its peer, so each KeepAlive(true) needs a later
  // false, or Shutdown, to let it go.
  object->kept = keep ? object->element.lock() : nullptr;
}

Value Binding::NamespaceOf(const dom::Document* document) const {
  auto it = documents.find(document);
  return it == documents.end() ? Value() : it->second.ns;
}

Value Binding::EventObject(const dom::Event& event, const dom::Element& at) {
  Value e = rt.NewObject();
  rt.SetProperty(e, u"type", Value::String(event.type));
  rt.SetProperty(e, u"target", Wrap(event.target));
  rt.SetProperty(e, u"keyCode", Value::Integer(event.keyCode));
  rt.SetProperty(e, u"shiftKey", Value::Boolean((event.modifiers & dom::modifiers::Shift) != 0));
  rt.SetProperty(e, u"ctrlKey", Value::Boolean((event.modifiers & dom::modifiers::Control) != 0));
  rt.SetProperty(e, u"altKey", Value::Boolean((event.modifiers & dom::modifiers::Alt) != 0));
  // The mouse is where it is on the element that sees the event: its border
  // box starts at 0, 0, as box(..., #self) measures it.
  bool mouse = event.type.rfind("mouse", 0) == 0;
  // The position is the event's minus the border box's corner in the view: with event.x 130 and a
  // box starting at 100, the handler sees x 30. Other events keep their coordinates, as both
  // offsets are 0.
  int left = mouse ? host.ElementBox(at, "left", "border", "view") : 0;
  int top = mouse ? host.ElementBox(at, "top", "border", "view") : 0;
  rt.SetProperty(e, u"x", Value::Integer(event.x - left));
  rt.SetProperty(e, u"y", Value::Integer(event.y - top));
  return e;
}

Value Binding::Invoke(const Value& fn, const Value& self, const std::vector<Value>& args, bool* ok) {
  script::Result r = rt.CallFunction(fn, self, args);
  // A failed call and a function without a return value both answer undefined; ok tells them apart
  // for callers that care.
  if (ok) *ok = r.ok;
  Report(r);
  return r.ok ? r.value : Value();
}

void Binding::Report(const script::Result& result) {
  if (!result.ok) host.ScriptFailed(result.error.Text());
}

std::uint64_t Binding::StartAnimation(const std::shared_ptr<dom::Element>& element, int durationMs,
                                      const Value& step, const Value& end, const Value& self) {
  return view.Env().Animator().Start(
      element, durationMs,
      [this, step, self](double progress) {
        if (!step.IsFunction()) return true;
        bool ok = true;
        Value answer = Invoke(step, self, {Value::Float(progress)}, &ok);
        // Only a failure or an explicit false stops the animation. A step that returns nothing
        // goes on, which is why ok is needed besides the answer.
        return ok && !(answer.IsBoolean() && !answer.AsBoolean());
      },
      [this, end, self] {
        if (end.IsFunction()) Invoke(end, self, {});
      });
}

void Binding::StartTimer(int ms, const Value& fn, const Value& self) {
  if (!fn.IsFunction()) return;
  view.Timers().Schedule(ms, [this, ms, fn, self] {
    Value answer = Invoke(fn, self, {});
    // The opposite default to an animation step: only true re-arms the timer, so a function that
    // returns nothing or fails runs once. The next wait starts after the run has finished.
    if (answer.IsBoolean() && answer.AsBoolean()) StartTimer(ms, fn, self);
  });
}

void Binding::DocumentParsed(dom::Document& document) {
  // References into a std::map survive insertions, so state stays valid if another document is
  // added while these scripts run.
  DocumentState& state = documents[&document];
  state.ns = rt.NewNamespace(u"document");
  Value root = Wrap(document.Root());
  // The namespace gets self, $ and $$ before any script runs, since top-level code may already use
  // them.
  rt.Define(state.ns, "self", root);
  // The namespace outlives its document in every function of it that someone
  // keeps (a callback stored elsewhere); once the tree is gone, these find nothing.
  std::weak_ptr<dom::Element> tree = std::static_pointer_cast<dom::Element>(document.Root().shared_from_this());
  rt.Define(state.ns, "$", rt.NewFunction(u"$", [this, tree](Runtime& r, const Value&, const Args& args) {
    std::shared_ptr<dom::Element> rootElement = tree.lock();
    return rootElement ? Wrap(rootElement->SelectFirst(script::Utf16ToUtf8(Joined(r, args)))) : Value::Null();
  }));
  rt.Define(state.ns, "$$", rt.NewFunction(u"$$", [this, tree](Runtime& r, const Value&, const Args& args) {
    Value list = r.NewArray();
    if (std::shared_ptr<dom::Element> rootElement = tree.lock())
      for (dom::Element* e : rootElement->SelectAll(script::Utf16ToUtf8(Joined(r, args)))) r.ArrayPush(list, Wrap(*e));
    return list;
  }));
  for (const dom::Script& s : document.Scripts()) {
    // Separate script files are recorded so that ScriptName won't run them again; scripts inside
    // the document carry its own address and are left out. A failing script is reported and the
    // next one still runs.
    if (s.url != document.Url()) state.scripts.insert(s.url);
    Report(rt.Evaluate(s.text, s.url, state.ns));
  }
}

void Binding::DocumentReady(dom::Document&) {}

void Binding::DocumentClosing(dom::Document& document) { documents.erase(&document); }

// A class or aspect named by a style sheet: its file runs once in the
// document's namespace, then the name is looked up there.
Value Binding::ScriptName(const dom::ClassRef& ref, dom::Element& element) {
  auto it = documents.find(element.OwnerDocument());
  if (it == documents.end()) return Value();
  DocumentState& state = it->second;
  // The address is recorded before loading, so a file that can't be loaded isn't requested again
  // for each element that names it.
  if (!ref.url.empty() && state.scripts.insert(ref.url).second) {
    if (std::optional<std::string> text = host.LoadData(ref.url, dom::ResourceKind::Script))
      Report(rt.Evaluate(*text, ref.url, state.ns));
  }
  return rt.Lookup(state.ns, ref.name);
}

void Binding::AttachClass(dom::Element& element, const dom::ClassRef& cls) {
  Value c = ScriptName(cls, element);
  if (!c.IsClass()) {
    host.ScriptFailed("Class '" + cls.name + "' is not defined");
    return;
  }
  Report(rt.AttachClass(Wrap(element), c));
}

void Binding::DetachClass(dom::Element& element, const dom::ClassRef&) {
  if (element.Peer()) Report(rt.DetachClass(Wrap(element)));
}

void Binding::AttachAspect(dom::Element& element, const dom::ClassRef& aspect) {
  Value fn = ScriptName(aspect, element);
  if (!fn.IsFunction()) {
    host.ScriptFailed("Aspect '" + aspect.name + "' is not defined");
    return;
  }
  Invoke(fn, Wrap(element), {});
}

bool Binding::HandleEvent(dom::Element& element, dom::Event& event) {
  // Without a peer no script has touched the element, so no class can be attached; leaving here
  // avoids creating a script object for every element an event passes.
  if (!element.Peer()) return false;
  Value self = Wrap(element);
  if (rt.ClassOf(self).IsUndefined()) return false;
  script::Result method = rt.GetProperty(self, HandlerMethod(event.type));
  if (!method.ok || !method.value.IsFunction()) return false;
  Value object = EventObject(event, element);
  Value answer = Invoke(method.value, self, {object});
  // A class may change the key on its copy (a dropdown's Left becomes Up);
  // the behaviour that sees the event next acts on that key.
  script::Result keyCode = rt.GetProperty(object, u"keyCode");
  if (keyCode.ok && keyCode.value.IsInteger()) event.keyCode = keyCode.value.AsInteger();
  // Only the boolean true counts as handled; a failed handler answers undefined and lets the event
  // go on.
  return answer.IsBoolean() && answer.AsBoolean();
}

}  // namespace scrt::view
