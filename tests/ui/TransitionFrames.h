// The shipped page frame's transitions in the real window, a frame at a
// time: the installer's AnimateBuffers waits on a thread of its own, as the
// installer does, while the caller moves the view's virtual clock on by one
// frame and has the frame drawn before the next.
#pragma once

#include "ShippedUi.h"
#include "WindowPicture.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace shippedui {

// Every effect of the page frame.
inline const wchar_t* const kEffects[] = {
    L"Fade",          L"SlideOn-Up",    L"SlideOn-Right",  L"SlideOn-Down", L"SlideOn-Left",
    L"SlideOff-Up",   L"SlideOff-Right", L"SlideOff-Down", L"SlideOff-Left", L"Scroll-Up",
    L"Scroll-Right",  L"Scroll-Down",   L"Scroll-Left"};

// The pause between two frames of an animation, as the engine steps them.
constexpr int kFrameMs = 16;

// The UI opened on a display of dpi pixels per inch, showing page; null when it failed.
inline HWND StartUi(components::Engine& engine, int dpi, const wchar_t* page) {
  HWND window = OpenUi(engine, dpi);
  if (!window) return nullptr;
  if (!engine.Call(L"ChangeLanguage", {L"en_US"}).empty()) return nullptr;
  if (!engine.Call(L"LoadPage", {L"Back", page}).empty() || !engine.Call(L"SwapBuffers", {}).empty()) return nullptr;
  return window;
}

// On the engine's virtual clock: the page's own fades end.
inline void Settle(HWND window) { Do(window, {"advance", nullptr, 2000}); }

// The window lays everything out again and paints it all, as after a resize.
inline void LayOutAgain(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  SendMessageW(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
}

// One AnimateBuffers of the page waiting in the back buffer.
class Transition {
public:
  Transition(components::Engine& engine, HWND window, const wchar_t* effect, int durationMs)
      : window(window),
        waiting([this, &engine, effect, durationMs] {
          answer = engine.Call(L"AnimateBuffers", {effect, std::to_wstring(durationMs), L"Linear"});
          ended = true;
        }) {
    // The page frame puts its overlay up as the animation starts.
    while (!ended && !Do(window, {"find", L"lu-overlay", 0})) Sleep(1);
  }
  ~Transition() {
    while (!ended) Frame();
    waiting.join();
  }
  Transition(const Transition&) = delete;
  Transition& operator=(const Transition&) = delete;

  // The clock moves on by one frame, whose picture is drawn into the window.
  void Frame(int ms = kFrameMs) {
    Do(window, {"advance", nullptr, ms});
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW);
  }
  bool Ended() const { return ended; }
  // The installer's answer, once ended.
  const std::vector<std::wstring>& Answer() const { return answer; }

private:
  HWND window;
  std::vector<std::wstring> answer;
  std::atomic<bool> ended{false};
  std::thread waiting;
};

}  // namespace shippedui
