// The test variant's input: what a user does, by selector, each through the
// path the real action takes. Views of this variant run on a virtual clock
// that only the test moves.
#include "dom/Timers.h"
#include "scrt_api.h"
#include "window/WindowEngine.h"

#include <string>

namespace {

scrt::dom::VirtualClock testClock;

struct UseTestClock {
  UseTestClock() { scrt::window::WindowEngine::UseClock(&testClock); }
} useTestClock;

std::string Utf8(SC_LPCWSTR s) {
  return s ? scrt::script::Utf16ToUtf8(reinterpret_cast<const char16_t*>(s)) : std::string();
}

}  // namespace

extern "C" SC_BOOL SC_CDECL ScrtTestInput(SC_HWND hwnd, SC_LPCSTR action, SC_LPCWSTR argument, SC_INT number) {
  using scrt::window::WindowEngine;
  WindowEngine* engine = WindowEngine::Find(hwnd);
  if (!engine || !engine->GetView() || action == nullptr) return 0;
  scrt::view::View& view = *engine->GetView();
  const std::string what = action;
  const std::string text = Utf8(argument);
  try {
    if (what == "find") return view.Find(text) ? 1 : 0;
    if (what == "click") return view.Click(text) ? 1 : 0;
    if (what == "check") return view.SetChecked(text, number != 0) ? 1 : 0;
    if (what == "choose") return view.Choose(text, number) ? 1 : 0;
    // Keys and the close box arrive as the window's messages, through the host's window procedure.
    if (what == "key") {
      SendMessageW(hwnd, WM_KEYDOWN, static_cast<WPARAM>(number), 1);
      SendMessageW(hwnd, WM_KEYUP, static_cast<WPARAM>(number), static_cast<LPARAM>(0xC0000001u));
      return 1;
    }
    if (what == "close") {
      if (text == "by-chrome") SendMessageW(hwnd, WM_CLOSE, 0, 0);
      else engine->Close(text.c_str());
      return 1;
    }
    if (what == "advance") {
      scrt::dom::AdvanceVirtualTime(testClock, view.Timers(), number);
      // As after the window's own timers: what the timers changed is drawn.
      engine->UpdateLayout();
      return 1;
    }
  } catch (...) {
  }
  return 0;
}
