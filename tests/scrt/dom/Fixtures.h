// A data source serving a map of URLs, and a script binding that records
// what the documents ask of it.
#pragma once

#include "dom/Document.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace scrt::dom::testing {

class MapSource : public DataSource {
public:
  std::map<std::string, std::string> files;
  // What a file answers from its second fetch on, where that differs.
  std::map<std::string, std::string> later;
  std::vector<std::string> fetched;

  std::optional<std::string> Fetch(const std::string& url, ResourceKind) override {
    const bool again = std::find(fetched.begin(), fetched.end(), url) != fetched.end();
    fetched.push_back(url);
    if (auto it = later.find(url); again && it != later.end()) return it->second;
    auto it = files.find(url);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
};

class RecordingBinding : public ScriptBinding {
public:
  std::vector<std::string> log;
  // Called for events at elements with a script class, before the behaviour.
  std::function<bool(Element&, Event&)> onEvent;

  void DocumentParsed(Document& d) override { log.push_back("scripts " + d.Url()); }
  void DocumentReady(Document& d) override { log.push_back("ready " + d.Url()); }
  void DocumentClosing(Document& d) override { log.push_back("closing " + d.Url()); }
  void AttachClass(Element& e, const ClassRef& c) override {
    log.push_back("attach " + c.name + " " + c.url + " #" + e.Id());
  }
  void DetachClass(Element& e, const ClassRef& c) override { log.push_back("detach " + c.name + " #" + e.Id()); }
  void AttachAspect(Element& e, const ClassRef& a) override {
    log.push_back("aspect " + a.name + " " + a.url + " #" + e.Id());
  }
  bool HandleEvent(Element& e, Event& ev) override { return onEvent && onEvent(e, ev); }
};

// An environment on a virtual clock, with the binding a test needs.
template <class Binding>
struct BasicTestView {
  VirtualClock clock;
  TimerQueue timers{clock};
  MapSource source;
  Binding binding;
  Environment env{timers, &source, &binding};
};
using TestView = BasicTestView<RecordingBinding>;

}  // namespace scrt::dom::testing
