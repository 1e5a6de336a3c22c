// A real UI thread with its window for tests: the engine loaded once per
// process, and an Engine configuration that serves the small test page packed
// next to the test program.
#pragma once

#include <engine/components>

#include "../ProgramFolder.h"
#include "BoxPress.h"
#include "UiWindow.h"

#include "embedded_data.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace uitest {

using components::Engine;
using StringList = std::vector<std::wstring>;

inline const std::set<std::wstring>& PagePaths() {
  static const std::set<std::wstring> paths{L"main.htm"};
  return paths;
}

// The test page's archive, packed by the build next to this program.
inline const components::ByteVector& PageArchive() {
  static const components::ByteVector bytes = testsupport::ReadBytes(testsupport::BesideTheProgram(L"page.sar"));
  return bytes;
}

inline Engine::Config TestConfig(std::uint32_t timeoutMs = 20000) {
  Engine::Config config;
  config.name = "Engine";
  config.module = GetModuleHandleW(nullptr);
  config.bufferSize = 0x10000;
  config.timeoutMs = timeoutMs;
  config.taskQueueSize = 16;
  auto& ui = config.ui;
  ui.name = "Lumora";
  ui.windowStyle = 0x00CA0000;
  ui.archive = {PageArchive().data(), static_cast<std::uint32_t>(PageArchive().size())};
  ui.isValidResource = [](const std::wstring_view& path) { return PagePaths().count(std::wstring(path)) > 0; };
  ui.isValidResourceUrl = [](const std::wstring_view& url) {
    return url.rfind(L"this://app/", 0) == 0 && PagePaths().count(std::wstring(url.substr(11))) > 0;
  };
  ui.getResourceUrl = [](const std::wstring_view& path) -> std::wstring_view {
    static const std::wstring url = L"this://app/main.htm";
    if (path != L"main.htm") qiv::error::Raise({"test", 1}, qiv::error::NotFound);
    return url;
  };
  ui.startUrl = L"this://app/main.htm";
  ui.brand = L"tirvo";
  return config;
}

inline std::string ErrorOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const qiv::error::Exception& e) {
    return e.what();
  }
  return "no error";
}

// The engine is loaded once per process, as the plug-in loads it.
class LoadedEngine : public testing::Environment {
public:
  void SetUp() override { components::ScrtLdr::Instance().Init({"SciterRuntimeLoader", lumora::PackedRuntime()}); }
  void TearDown() override { components::ScrtLdr::Instance().Reset(); }
};
inline const auto* const loadedEngine = testing::AddGlobalTestEnvironment(new LoadedEngine);

}  // namespace uitest
