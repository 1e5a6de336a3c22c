// The shipped interface of one brand in the real window of the engine's test
// variant: the variant loaded once for the process as the plug-in loads the
// real one, an Engine configuration serving the brand's archive, and the
// variant's test input, done on the UI thread where the view lives.
#pragma once

#include <engine/components>

#include "../ProgramFolder.h"
#include "../engine/UiWindow.h"
#include "engine_configuration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0  // declared only for Windows 8.1 and later
#endif

namespace shippedui {

// The engine's test variant, loaded once for the process.
class TestRuntime : public testing::Environment {
public:
  void SetUp() override {
    static const std::vector<std::uint8_t> packed = testsupport::ReadBytes(testsupport::BesideTheProgram(L"scrt-test.pack"));
    ASSERT_FALSE(packed.empty()) << "scrt-test.pack is missing beside the program";
    components::ScrtLdr::Instance().Init(
        {"SciterRuntimeLoader", {packed.data(), static_cast<std::uint32_t>(packed.size())}});
    input = reinterpret_cast<ScrtTestInput_ptr>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"scrt.dll"), "ScrtTestInput")));
    ASSERT_NE(input, nullptr) << "the loaded engine is not the test variant";
  }
  void TearDown() override { components::ScrtLdr::Instance().Reset(); }

  static inline ScrtTestInput_ptr input = nullptr;
};
inline const auto* const testRuntime = testing::AddGlobalTestEnvironment(new TestRuntime);

// The plug-in's own configuration, owned by this program and with a time-out
// that ends a hanging test in minutes.
inline components::Engine::Config ShippedConfig() {
  components::Engine::Config config = lumora::EngineConfiguration(GetModuleHandleW(nullptr));
  config.timeoutMs = 60000;
  return config;
}

// One action of the test input, carried to the UI thread by a message.
struct Input {
  const char* action;
  const wchar_t* argument;
  int number;
};

// The view belongs to the UI thread: the window is subclassed so that a
// message sent to it does the action there, from whichever thread sent it.
inline const UINT kInputMessage = RegisterWindowMessageW(L"LumoraShippedUiInput");
inline WNDPROC originalProc = nullptr;

inline LRESULT CALLBACK InputProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kInputMessage) {
    const Input& in = *reinterpret_cast<const Input*>(lParam);
    return TestRuntime::input(window, in.action, in.argument, in.number);
  }
  return CallWindowProcW(originalProc, window, message, wParam, lParam);
}

// The window of the UI thread just started, ready for Do.
inline HWND TakeWindow() {
  HWND window = uitest::FindUiWindow();
  if (window)
    originalProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&InputProc)));
  return window;
}

// True when the action found its element and was done; returns when it is.
inline bool Do(HWND window, const Input& in) {
  return SendMessageW(window, kInputMessage, 0, reinterpret_cast<LPARAM>(&in)) != 0;
}

// The UI started as an installer starts it, with the engine the process
// loaded, on a display of dpi pixels per inch (announced to the window as the
// system does); its window, ready for Do, or null when it failed.
inline HWND OpenUi(components::Engine& engine, int dpi) {
  engine.Init(ShippedConfig());
  if (!engine.Call(L"Init", {}).empty()) return nullptr;
  HWND window = TakeWindow();
  if (window && dpi != 96) {
    RECT suggested{};
    GetWindowRect(window, &suggested);
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
  }
  return window;
}

}  // namespace shippedui
