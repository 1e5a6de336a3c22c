// The engine library as a host sees it: scrt.dll loaded from the test's own
// folder and its API table.
#pragma once

#include <scrt_api.h>

#include "../../ProgramFolder.h"

#include <gtest/gtest.h>

#include <string>

class EngineLibrary : public testing::Test {
public:
  // For callbacks that the engine makes into the test.
  static ISciterAPI* Api() { return api; }

protected:
  static void SetUpTestSuite() {
    module = LoadLibraryW(testsupport::BesideTheProgram(L"scrt.dll").c_str());
    ASSERT_NE(module, nullptr) << "scrt.dll not loaded: " << GetLastError();
    const auto entry = Export<SciterAPI_ptr>("SciterAPI");
    ASSERT_NE(entry, nullptr);
    api = entry();
    recordedOption = Export<ScrtGetRecordedOption_ptr>("ScrtGetRecordedOption");
  }
  static void TearDownTestSuite() {
    if (module != nullptr) {
      FreeLibrary(module);
    }
    module = nullptr;
    api = nullptr;
  }

  void SetUp() override { ASSERT_NE(api, nullptr); }

  template <class Function>
  static Function Export(const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  }

  static inline HMODULE module = nullptr;
  static inline ISciterAPI* api = nullptr;
  static inline ScrtGetRecordedOption_ptr recordedOption = nullptr;
};
