// The script side of a view's documents: one script namespace per document
// (with its `self`, `$` and `$$`), elements as native objects of the host
// class `Element`, script classes and aspects that style sheets bind, and the
// script handlers of events.
#pragma once

#include "dom/Document.h"
#include "scrt/script/Host.h"
#include "view/ViewHost.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace scrt::view {

class View;

class Binding : public dom::ScriptBinding {
public:
  Binding(View& view, script::Runtime& rt, ViewHost& host);
  ~Binding() override;

  // The element's script object, made on first use and kept with the element.
  script::Value Wrap(dom::Element& element);
  script::Value Wrap(dom::Element* element) { return element ? Wrap(*element) : script::Value::Null(); }
  // The element behind a script object made by Wrap, if it still exists.
  std::shared_ptr<dom::Element> ElementOf(const script::Value& value) const;
  // Scripts keep the elements they detach or create alive until they insert them.
  void KeepAlive(const script::Value& value, bool keep);

  // The namespace of the document's scripts; undefined for an unknown document.
  script::Value NamespaceOf(const dom::Document* document) const;
  // The event as the handler at the element sees it.
  script::Value EventObject(const dom::Event& event, const dom::Element& at);
  // Runs fn with self as this; a failure goes to the host. Answers its value.
  script::Value Invoke(const script::Value& fn, const script::Value& self, const std::vector<script::Value>& args,
                       bool* ok = nullptr);
  void Report(const script::Result& result);
  // An animation of the element on the view's timers: step(progress) answers
  // false to stop, end() runs once however it ends.
  std::uint64_t StartAnimation(const std::shared_ptr<dom::Element>& element, int durationMs,
                               const script::Value& step, const script::Value& end, const script::Value& self);
  // fn runs after ms, and again after each run that answers true.
  void StartTimer(int ms, const script::Value& fn, const script::Value& self);

  View& GetView() { return view; }
  script::Runtime& Rt() { return rt; }
  ViewHost& Host() { return host; }
  const script::Value& ElementClass() const { return elementClass; }

  // A name every document's scripts see (view, Element, Sciter).
  void AddGlobal(std::string_view name, const script::Value& value) { rt.Define(rt.BuiltinNamespace(), name, value); }

  // Ends every binding before the runtime goes, so no element outlives its script object.
  void Shutdown();

  void DocumentParsed(dom::Document& document) override;
  void DocumentReady(dom::Document& document) override;
  void DocumentClosing(dom::Document& document) override;
  void AttachClass(dom::Element& element, const dom::ClassRef& cls) override;
  void DetachClass(dom::Element& element, const dom::ClassRef& cls) override;
  void AttachAspect(dom::Element& element, const dom::ClassRef& aspect) override;
  bool HandleEvent(dom::Element& element, dom::Event& event) override;

private:
  struct DocumentState {
    script::Value ns;
    std::set<std::string> scripts;  // script files already run in the namespace
  };
  script::Value ScriptName(const dom::ClassRef& ref, dom::Element& element);

  View& view;
  script::Runtime& rt;
  ViewHost& host;
  script::Value elementClass;
  std::map<const dom::Document*, DocumentState> documents;
  std::vector<std::weak_ptr<dom::Element>> wrapped;
};

// The host class `Element` with its methods; ElementClass.cpp.
script::Value MakeElementClass(Binding& binding);
// The native object behind an element's script object.
class ElementObject : public script::NativeObject {
public:
  ElementObject(Binding& binding, const std::shared_ptr<dom::Element>& element) : binding(binding), element(element) {}
  bool GetProperty(script::Runtime& rt, std::u16string_view name, script::Value& out) override;
  bool SetProperty(script::Runtime& rt, std::u16string_view name, const script::Value& value) override;

  Binding& binding;
  std::weak_ptr<dom::Element> element;
  std::shared_ptr<dom::Element> kept;  // while the script holds it outside every tree
  std::vector<std::pair<script::Value, int>> handlers;  // script handler and its id, for off()
};

}  // namespace scrt::view
