// A script as a page runs it: parsed and run in a document's namespace of a
// runtime configured as the view configures it. It may include one small
// script ("part.js"), which includes itself a few levels deep; serving the
// input itself would parse the whole input once per level of nesting.
// The step budget and the heap limit are smaller than a page's, so that a
// runaway loop ends in a moment; the call depth is the page's.
#include "scrt/script/Host.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  scrt::script::Runtime::Config config;
  config.maxSteps = 2'000;
  config.maxHeapBytes = 4 << 20;
  config.loader = [](const std::string& url, std::string& out) {
    if (url != "this://app/part.js") return false;
    out = "var part = (typeof part == #undefined) ? 1 : part + 1; if (part < 3) include \"part.js\";";
    return true;
  };
  scrt::script::Runtime rt(config);
  rt.Evaluate(std::string_view(reinterpret_cast<const char*>(data), size), "this://app/page.js", rt.NewNamespace(u"page"));
  return 0;
}
