// What the documents of one view share, and the seams through which the
// window layer and the script binding attach: the data source that answers
// every URL, the binding that runs scripts and script classes, the media
// variables and resolution, the timers and the animations.
#pragma once

#include "dom/Animations.h"
#include "dom/Element.h"
#include "dom/MediaQuery.h"
#include "dom/PendingElements.h"
#include "dom/Timers.h"

#include <cstdint>
#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace scrt::dom {

class Document;
struct Event;

enum class ResourceKind { Document, StyleSheet, Script, Image, Other };

// Answers a URL with its bytes, synchronously; nothing when the host refuses.
class DataSource {
public:
  virtual ~DataSource() = default;
  virtual std::optional<std::string> Fetch(const std::string& url, ResourceKind kind) = 0;
};

// The script side of the documents. Every call comes on the UI thread.
class ScriptBinding {
public:
  virtual ~ScriptBinding() = default;
  // The document is parsed with its sheets; its scripts (Document::Scripts)
  // are to run now, in a namespace of the document's own, before any of its
  // elements binds to a script class.
  virtual void DocumentParsed(Document& document) = 0;
  // Every element of the document is bound and its frames are loaded.
  virtual void DocumentReady(Document& document) = 0;
  // The document is about to be destroyed (its frame was detached or replaced).
  virtual void DocumentClosing(Document& document) = 0;
  // A style sheet bound a script class to the element (`prototype`), or took
  // it away; the binding makes the element an instance and runs "attached",
  // or runs "detached".
  virtual void AttachClass(Element& element, const ClassRef& cls) = 0;
  virtual void DetachClass(Element& element, const ClassRef& cls) = 0;
  // An `aspect` function named by a style sheet, run once when it binds.
  virtual void AttachAspect(Element& element, const ClassRef& aspect) = 0;
  // The handlers of the element's script class, before its built-in behaviour.
  virtual bool HandleEvent(Element& element, Event& event) = 0;
};

class Environment {
public:
  Environment(TimerQueue& timers, DataSource* source = nullptr, ScriptBinding* binding = nullptr)
      : timers(timers), animations(timers), source(source), binding(binding) {}
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

  DataSource* Source() const { return source; }
  ScriptBinding* Binding() const { return binding; }
  TimerQueue& Timers() { return timers; }
  Animations& Animator() { return animations; }

  const MediaContext& Media() const { return media; }
  // Media variables must be set before the sheets that test them in
  // constants load; rules are tested again at every restyle.
  void SetMediaVariable(const std::string& name, const std::string& value);
  void SetResolution(double dpi);

  // Every change that can alter a computed style moves the generation on;
  // cached styles of an older generation are computed again.
  std::uint64_t StyleGeneration() const { return generation; }
  void InvalidateStyles() {
    ++generation;
    ++changes;
  }

  // What a layout of the documents shows may differ from the last one: the
  // count moves on with every style generation and with the changes that
  // reach the layout without a style (a progress bar's value, a request to
  // scroll an element into view). A window lays the documents out again
  // only when it moved.
  std::uint64_t Changes() const { return changes; }
  void ContentChanged() { ++changes; }

  // An element's transform or opacity changed and nothing else did: its
  // style is current already, and the window moves or fades the element's
  // box as it was laid out. Taking the elements empties the list.
  void Composited(Element& element);
  std::vector<std::shared_ptr<Element>> TakeComposited();

private:
  TimerQueue& timers;
  Animations animations;
  DataSource* source;
  ScriptBinding* binding;
  MediaContext media;
  std::uint64_t generation = 1;
  std::uint64_t changes = 1;
  PendingElements composited;
};

}  // namespace scrt::dom
