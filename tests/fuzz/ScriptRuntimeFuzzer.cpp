// A script as a page runs it: parsed and run in a document's namespace of a
// runtime configured as the view configures it, with includes of itself.
// The step budget and the heap limit are smaller than a page's, so that a
// runaway loop ends in a moment; the call depth is the page's.
#include "scrt/script/Host.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  scrt::script::Runtime::Config config;
  config.maxSteps = 20'000;
  config.maxHeapBytes = 4 << 20;
  config.loader = [&text](const std::string& url, std::string& out) {
    if (url != "this://app/self.js") return false;
    out = text;
    return true;
  };
  scrt::script::Runtime rt(config);
  rt.Evaluate(text, "this://app/self.js", rt.NewNamespace(u"page"));
  return 0;
}
