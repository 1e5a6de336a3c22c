// Frames per second of every transition of the shipped page frame, in the
// real window under Wine at 96 and at 144 dpi, as a person watches them:
// the plug-in's own engine on its own clock and timers, an installer
// waiting for AnimateBuffers, and the frames the window paints from the
// first to the last. The engine steps an animation every 16 ms, so 62.5 is
// the most there can be. Besides the rate, the time the window spent
// painting and running the steps. Prints; asserts nothing.
#include "../../tests/ui/TransitionFrames.h"
#include "embedded_data.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
using namespace shippedui;

constexpr int kDurationMs = 1000;
constexpr double kGoalFps = 60;
const wchar_t* const kFirst = L"install/welcome.htm";
const wchar_t* const kNext = L"install/options.htm";

struct Figure {
  int frames = 0;
  double seconds = 0;  // from the first frame painted to the last
  double paintMs = 0, stepMs = 0;  // the window's painting and its timers' steps
  double Fps() const { return frames > 1 && seconds > 0 ? (frames - 1) / seconds : 0; }
};

std::string Narrow(const wchar_t* w) { return std::string(w, w + wcslen(w)); }

// Frames the window paints, counted on the UI thread.
std::atomic<int> paints{0};
WNDPROC counted = nullptr;
// On the UI thread, read once the answer came.
double paintSeconds = 0, timerSeconds = 0;
Clock::time_point firstPaint, lastPaint;
LRESULT CALLBACK CountPaints(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto start = Clock::now();
  if (message == WM_PAINT) {
    if (paints++ == 0) firstPaint = start;
    lastPaint = start;
  }
  LRESULT r = CallWindowProcW(counted, window, message, wParam, lParam);
  double took = std::chrono::duration<double>(Clock::now() - start).count();
  if (message == WM_PAINT) paintSeconds += took;
  if (message == WM_TIMER) timerSeconds += took;
  return r;
}

Figure Watch(int dpi, const wchar_t* effect) {
  Figure f;
  components::Engine engine;
  HWND window = StartUi(engine, dpi, kFirst);
  if (!window) return f;
  Sleep(500);  // the page's own fades end
  if (engine.Call(L"LoadPage", {L"Back", kNext}).empty()) {
    counted = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountPaints)));
    paints = 0;
    firstPaint = lastPaint = {};  // no time from the effect before
    paintSeconds = timerSeconds = 0;
    bool answered = engine.Call(L"AnimateBuffers", {effect, std::to_wstring(kDurationMs), L"Linear"}).empty();
    f.seconds = std::chrono::duration<double>(lastPaint - firstPaint).count();
    f.frames = answered ? paints.load() : 0;
    f.paintMs = paintSeconds * 1000, f.stepMs = timerSeconds * 1000;
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(counted));
  }
  engine.Reset();
  return f;
}

void Print(const wchar_t* effect, int dpi, const Figure& f) {
  std::printf("%-14s at %d dpi: %d frames in %.3f s, %.1f fps (painting %.1f ms, steps %.1f ms)\n",
              Narrow(effect).c_str(), dpi, f.frames, f.seconds, f.Fps(), f.paintMs, f.stepMs);
}

}  // namespace

int main() {
  const int scales[] = {96, 144};
  // The plug-in's own engine, as an installer loads it.
  components::ScrtLdr::Instance().Init({"SciterRuntimeLoader", lumora::PackedRuntime()});
  for (int dpi : scales) {
    for (const wchar_t* effect : kEffects) {
      Figure f = Watch(dpi, effect);
      Print(effect, dpi, f);
      std::printf("BENCH|%s transition at %d dpi|%.1f fps|>= %.0f fps|%s\n", Narrow(effect).c_str(), dpi, f.Fps(),
                  kGoalFps, f.Fps() >= kGoalFps ? "yes" : "no");
    }
  }
  components::ScrtLdr::Instance().Reset();
  return 0;
}
