// A host that serves a document and what it references from a map of files
// by URL, and has no native methods: what a view needs to run in a test.
#pragma once

#include "view/ViewHost.h"

#include <map>
#include <optional>
#include <string>

namespace scrt::view::testing {

class MemoryHost : public ViewHost {
public:
  std::map<std::string, std::string> files;

  std::optional<std::string> LoadData(const std::string& url, dom::ResourceKind) override {
    auto it = files.find(url);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
  bool CallHostMethod(script::Runtime&, const std::string&, const script::Args&, script::Value&) override {
    return false;
  }
};

}  // namespace scrt::view::testing
