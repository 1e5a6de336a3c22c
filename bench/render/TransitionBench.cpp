// Frames per second of every transition of the shipped page frame, in the
// real window under Wine at 96 and at 144 dpi: each frame moves the view's
// virtual clock on by one animation step, runs the step's script, brings
// the window's layout up to date and paints the window. The figure is how
// many such frames the engine makes in a second of wall time. Prints;
// asserts nothing.
#include "../../tests/ui/TransitionFrames.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
using namespace shippedui;

constexpr int kDurationMs = 1000;
constexpr double kGoalFps = 60;

struct Figure {
  int frames = 0;
  double seconds = 0;
  double Fps() const { return seconds > 0 ? frames / seconds : 0; }
};

// The interface started afresh on a display of dpi pixels per inch, as the
// installer starts it, showing one page, then the effect bringing the next.
Figure Measure(int dpi, const wchar_t* effect, SIZE& window) {
  Figure f;
  components::Engine engine;
  HWND hwnd = StartUi(engine, dpi, L"install/welcome.htm");
  if (!hwnd || !engine.Call(L"LoadPage", {L"Back", L"install/options.htm"}).empty()) return f;
  RECT client{};
  GetClientRect(hwnd, &client);
  window = {client.right, client.bottom};
  {
    Transition transition(engine, hwnd, effect, kDurationMs);
    while (!transition.Ended()) {
      auto start = Clock::now();
      transition.Frame();
      f.seconds += std::chrono::duration<double>(Clock::now() - start).count();
      ++f.frames;
    }
  }
  engine.Reset();
  return f;
}

bool RunAt(int dpi) {
  for (const wchar_t* effect : kEffects) {
    SIZE window{};
    Figure f = Measure(dpi, effect, window);
    std::string name(effect, effect + wcslen(effect));
    if (f.frames == 0) {
      std::printf("%s at %d dpi did not run\n", name.c_str(), dpi);
      return false;
    }
    std::printf("%s at %d dpi, window %ldx%ld: %d frames in %.3f s, %.1f fps\n", name.c_str(), dpi, window.cx,
                window.cy, f.frames, f.seconds, f.Fps());
    std::printf("BENCH|%s transition at %d dpi|%.1f fps|>= %.0f fps|%s\n", name.c_str(), dpi, f.Fps(), kGoalFps,
                f.Fps() >= kGoalFps ? "yes" : "no");
  }
  return true;
}

}  // namespace

int main() {
  // The runtime's set-up and tear-down, as the test programs have them.
  testing::Environment* runtime = const_cast<testing::Environment*>(testRuntime);
  runtime->SetUp();
  bool ran = RunAt(96) && RunAt(144);
  runtime->TearDown();
  return ran ? 0 : 1;
}
