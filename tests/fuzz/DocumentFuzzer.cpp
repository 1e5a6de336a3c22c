// Documents as a view loads them, with everything they reference: the input
// holds up to four files, split at NUL bytes, served under the names a page
// refers to (main.htm, a.css, b.htm, c.htm). Scripts are the script
// runtime's harness's concern; here they are only collected.
#include "dom/Document.h"
#include "dom/Timers.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace {

class FileSource : public scrt::dom::DataSource {
public:
  std::map<std::string, std::string> files;
  std::optional<std::string> Fetch(const std::string& url, scrt::dom::ResourceKind) override {
    auto it = files.find(url);
    if (it == files.end()) return std::nullopt;
    return it->second;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const char* const kNames[] = {"main.htm", "a.css", "b.htm", "c.htm"};
  std::string_view input(reinterpret_cast<const char*>(data), size);
  FileSource source;
  for (const char* name : kNames) {
    std::size_t end = std::min(input.find('\0'), input.size());
    source.files[std::string("this://app/") + name] = std::string(input.substr(0, end));
    input.remove_prefix(std::min(end + 1, input.size()));
  }
  scrt::dom::VirtualClock clock;
  scrt::dom::TimerQueue timers(clock);
  scrt::dom::Environment environment(timers, &source);
  if (auto document = scrt::dom::Document::Load(environment, "this://app/main.htm")) document->Close();
  return 0;
}
