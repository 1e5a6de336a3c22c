/*
 * Ties a window's document, script runtime, timers and input together. The constructor builds the
 * parts in order of dependence, Load fills in the document, and the host supplies the data behind
 * URLs. Calls, key presses, clicks, timers and fired handlers can run scripts that set timers, so
 * those paths finish by telling the host that the earliest timer may have changed. Repaint
 * requests only collect here until the window takes them.
 */
#include "view/View.h"

#include "dom/Event.h"
#include "view/Binding.h"


namespace scrt::view {

using script::Value;

// Every URL the documents reference goes to the host.
class View::Source : public dom::DataSource {
public:
  explicit Source(ViewHost& host) : host(host) {}
  std::optional<std::string> Fetch(const std::string& url, dom::ResourceKind kind) override {
    return host.LoadData(url, kind);
  }

private:
  ViewHost& host;
};

namespace {

script::Runtime::Config RuntimeConfig(ViewHost& host, double dpi) {
  script::Runtime::Config config;
  config.pixelsPerInch = dpi;
  // The loader holds the host by reference, so the host must outlive the runtime. On refusal text
  // is left untouched.
  config.loader = [&host](const std::string& url, std::string& text) {
    std::optional<std::string> data = host.LoadData(url, dom::ResourceKind::Script);
    if (!data) return false;
    text = std::move(*data);
    return true;
  };
  return config;
}

}  // namespace

// Members are initialised in the order the class declares them, and later ones take pointers or
// references to earlier ones: the binding needs the runtime, the environment needs the timers,
// source and binding. Config's host and clock are dereferenced here and must not be null.
View::View(Config c)
    : config(c),
      dpi(c.dpi),
      source(std::make_unique<Source>(*c.host)),
      runtime(std::make_unique<script::Runtime>(RuntimeConfig(*c.host, c.dpi))),
      binding(std::make_unique<Binding>(*this, *runtime, *c.host)),
      timers(*c.clock),
      environment(std::make_unique<dom::Environment>(timers, source.get(), binding.get())) {
  environment->SetResolution(dpi);
  InstallViewObject(*this, *binding);
}

// The document closes while the runtime and binding still work. The handlers hold script values,
// so they are dropped before the binding shuts down and the runtime is destroyed.
View::~View() {
  if (document) document->Close();
  document.reset();
  handlers.clear();
  binding->Shutdown();
}

// A second call after a successful load is refused, but a failed load leaves document null, so
// another may be tried.
bool View::Load(const std::string& url) {
  if (document) return false;
  document = dom::Document::Load(*environment, url);
  if (document) input.SetRoot(&document->Root());
  config.host->TimersChanged();
  return document != nullptr;
}

Value View::MainNamespace() const { return binding->NamespaceOf(document.get()); }

script::Result View::Call(std::string_view dottedName, const std::vector<std::u16string>& args) {
  script::Result result;
  Value ns = MainNamespace();
  if (ns.IsUndefined()) {
    result.ok = false;
    result.error.message = "No document is loaded";
    return result;
  }
  result = runtime->Call(ns, dottedName, args);
  config.host->TimersChanged();
  return result;
}

void View::RequestRepaint(dom::Element& element) { repaints.Add(element); }

std::vector<std::shared_ptr<dom::Element>> View::TakeRepaints() { return repaints.Take(); }

bool View::CanClose(std::string_view reason) {
  if (!document) return true;
  Value self = binding->Wrap(document->Root());
  // The handler is a field of the root element's script object. Only the boolean false keeps the
  // window open; answers such as 0, null or undefined let it close.
  script::Result handler = runtime->GetProperty(self, u"closing");
  if (!handler.ok || !handler.value.IsFunction()) return true;
  bool ok = true;
  Value answer = binding->Invoke(handler.value, self, {Value::Symbol(script::Utf8ToUtf16(reason))}, &ok);
  config.host->TimersChanged();
  // A handler that fails cannot keep the window open.
  return !ok || !(answer.IsBoolean() && !answer.AsBoolean());
}

void View::SetMediaVariable(const std::string& name, const std::string& value) {
  environment->SetMediaVariable(name, value);
  if (document) document->Refresh();
}

// Zero, negative and unchanged values do nothing. The runtime and the environment get the new
// scale before the document refreshes and the handlers run, so both work with the new value.
void View::SetDpi(double newDpi) {
  if (newDpi <= 0 || newDpi == dpi) return;
  dpi = newDpi;
  runtime->SetPixelsPerInch(dpi);
  environment->SetResolution(dpi);
  if (document) document->Refresh();
  Fire("resolutionchange");
}

void View::RunTimers() {
  timers.RunDue();
  config.host->TimersChanged();
}

namespace {

// A match in the document itself wins over one in a frame, even if the frame comes earlier on the
// page. Frames without a document are skipped.
dom::Element* FindIn(dom::Document& document, std::string_view selector) {
  if (dom::Element* e = document.SelectFirst(selector)) return e;
  for (dom::Element* frame : document.SelectAll("frame"))
    if (dom::Document* inner = frame->FrameDocument())
      if (dom::Element* e = FindIn(*inner, selector)) return e;
  return nullptr;
}

}  // namespace

dom::Element* View::Find(std::string_view selector) const {
  return document ? FindIn(*document, selector) : nullptr;
}

bool View::Click(std::string_view selector) {
  dom::Element* e = Find(selector);
  if (!e) return false;
  input.Click(*e);
  config.host->TimersChanged();
  return true;
}

// The answer is read from the box after the click, so it is false when the click did not bring the
// wanted state.
bool View::SetChecked(std::string_view selector, bool checked) {
  dom::Element* e = Find(selector);
  if (!e) return false;
  // The user checks a box by clicking it, and only when it is not as wanted.
  if (e->HasState(dom::State::Checked) != checked) input.Click(*e);
  config.host->TimersChanged();
  return e->HasState(dom::State::Checked) == checked;
}

// The index counts from 0 over the element's options: with three options, 3 or -1 returns false
// before anything is clicked.
bool View::Choose(std::string_view selector, int index) {
  dom::Element* e = Find(selector);
  if (!e || index < 0) return false;
  std::vector<dom::Element*> options = e->SelectAll("option");
  if (static_cast<std::size_t>(index) >= options.size()) return false;
  // Open the list, then click the entry, as with the mouse.
  if (!e->HasState(dom::State::Expanded)) input.Click(*e);
  input.Click(*options[index]);
  config.host->TimersChanged();
  return options[index]->HasState(dom::State::Current);
}

// The key is released whether or not the press was handled; only the press decides the answer.
bool View::PressKey(int keyCode, int modifiers) {
  bool handled = input.KeyDown(keyCode, modifiers);
  input.KeyUp(keyCode, modifiers);
  config.host->TimersChanged();
  return handled;
}

// Values that are not functions are ignored. Adding the same function twice makes it run twice.
void View::On(const std::string& name, const Value& handler) {
  if (handler.IsFunction()) handlers.emplace_back(name, handler);
}

// Removes each entry with this function, whatever event name it was added under.
void View::Off(const Value& handler) {
  for (auto it = handlers.begin(); it != handlers.end();)
    it = it->second.StrictEquals(handler) ? handlers.erase(it) : it + 1;
}

void View::Fire(const std::string& name) {
  Value self = binding->Wrap(document ? &document->Root() : nullptr);
  // Handlers may call on or off while they run, which would upset a loop over the live list. With
  // the copy, one removed during the round still runs in it, and one added waits for the next.
  auto copy = handlers;
  for (auto& [type, fn] : copy)
    if (type == name) binding->Invoke(fn, self, {});
  config.host->TimersChanged();
}

}  // namespace scrt::view
