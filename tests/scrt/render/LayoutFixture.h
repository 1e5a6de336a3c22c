// Small documents laid out with the fixed text metric (characters half the
// font size wide) in a viewport of 400 x 300 device pixels.
#pragma once

#include "dom/Document.h"
#include "dom/Timers.h"
#include "render/Layout.h"

#include <memory>
#include <string>

namespace scrt::render::testing {

// Parses a body and an optional style sheet into a document and keeps its box tree, so that a test
// can ask for an element's box by selector. Members stand in order of dependence: timers is built
// on clock and env on timers, and destruction runs backwards, so boxes and document go before the
// environment.
struct Laid {
  dom::VirtualClock clock;
  dom::TimerQueue timers{clock};
  dom::Environment env{timers};
  FixedTextMetrics metrics;
  std::shared_ptr<dom::Document> doc;
  std::unique_ptr<Box> root;

  Laid(const std::string& body, const std::string& css = "", double dpi = 96, double w = 400, double h = 300) {
    env.SetResolution(dpi);
    doc = dom::Document::FromHtml(env, "this://app/test.htm",
                                  "<html><head><style>html, body { margin: 0; } " + css + "</style></head><body>" +
                                      body + "</body></html>");
    Layout layout({&metrics, dpi, {}});
    root = layout.Run(doc->Root(), w, h);
  }

  dom::Element* Element(const std::string& selector) const { return doc->SelectFirst(selector); }
  const Box* BoxOf(const std::string& selector) const {
    dom::Element* e = Element(selector);
    return e && root ? FindBox(*root, *e) : nullptr;
  }
  // An element that is missing or has no box gives -1 in every field, which a test can expect as a
  // result.
  Rect At(const std::string& selector) const {
    const Box* b = BoxOf(selector);
    return b ? b->Absolute() : Rect{-1, -1, -1, -1};
  }
};

}  // namespace scrt::render::testing
