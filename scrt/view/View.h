// A live view: the main document of one window with its frames, the script
// runtime its pages run in, the timers and animations on the window's clock,
// and the user's input. Everything runs on the thread that owns the window.
#pragma once

#include "dom/Document.h"
#include "dom/Input.h"
#include "dom/PendingElements.h"
#include "scrt/script/Host.h"
#include "view/ViewHost.h"

#include <memory>
#include <string>
#include <vector>

namespace scrt::view {

class Binding;

class View {
public:
  struct Config {
    ViewHost* host = nullptr;
    const dom::Clock* clock = nullptr;  // the steady clock, or a virtual one in tests
    double dpi = 96.0;                  // the window's pixels per inch
  };

  explicit View(Config config);
  ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // Loads the main document and runs its scripts; false when the host refused
  // it. A view loads one document in its life.
  bool Load(const std::string& url);
  dom::Document* MainDocument() const { return document.get(); }
  // The script namespace of the main document (undefined before Load).
  script::Value MainNamespace() const;

  // Calls a function of the main document's scripts by its dotted name.
  script::Result Call(std::string_view dottedName, const std::vector<std::u16string>& args);
  // Asks the main document's `closing` handler; true when the window may close.
  bool CanClose(std::string_view reason);

  void SetMediaVariable(const std::string& name, const std::string& value);
  // The window's display scale changed: "1in" follows it and the view's
  // "resolutionchange" handlers run.
  void SetDpi(double dpi);
  double Dpi() const { return dpi; }

  dom::TimerQueue& Timers() { return timers; }
  dom::Environment& Env() { return *environment; }
  void RunTimers();
  dom::Input& GetInput() { return input; }

  // The first element that matches, in the main document or its frames
  // (depth first).
  dom::Element* Find(std::string_view selector) const;

  // Input as a user gives it, for tests: each enters the event path of the
  // real action. False when the element is not there.
  bool Click(std::string_view selector);
  bool SetChecked(std::string_view selector, bool checked);
  bool Choose(std::string_view selector, int index);
  bool PressKey(int keyCode, int modifiers = 0);

  // Scripts ask to draw an element again (`el.update()`, a painter set or
  // removed); the window takes the requests after the script has run.
  void RequestRepaint(dom::Element& element);
  std::vector<std::shared_ptr<dom::Element>> TakeRepaints();

  // The view's own handlers ("resolutionchange"), added by view.on.
  void On(const std::string& name, const script::Value& handler);
  void Off(const script::Value& handler);
  void Fire(const std::string& name);

  script::Runtime& Runtime() { return *runtime; }
  Binding& GetBinding() { return *binding; }
  ViewHost& Host() { return *config.host; }

private:
  class Source;

  Config config;
  double dpi;
  std::unique_ptr<Source> source;
  std::unique_ptr<script::Runtime> runtime;
  std::unique_ptr<Binding> binding;
  // After the runtime: timer callbacks hold script values.
  dom::TimerQueue timers;
  std::unique_ptr<dom::Environment> environment;
  dom::Input input;
  std::vector<std::pair<std::string, script::Value>> handlers;
  // Once per element until the window takes them, however often a script asks.
  dom::PendingElements repaints;
  std::shared_ptr<dom::Document> document;
};

// Installs `view`, `Sciter` and the `Element` class in the runtime's global
// namespace; ViewObject.cpp.
void InstallViewObject(View& view, Binding& binding);

}  // namespace scrt::view
