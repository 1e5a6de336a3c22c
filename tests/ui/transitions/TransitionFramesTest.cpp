// Every transition of the shipped page frame, at 96 and at 144 dpi: a frame
// composed from the pages' kept pictures is the frame that painting every
// box gives, at several moments, and a transition's end leaves the window
// as a full painting of the new page does.
#include "../TransitionFrames.h"

#include <string>

namespace {

using namespace shippedui;
using StringList = std::vector<std::wstring>;

// How many pixels differ, and where the first one is.
std::string Differences(const Picture& a, const Picture& b) {
  if (a.width != b.width || a.height != b.height)
    return std::to_string(a.width) + "x" + std::to_string(a.height) + " and " + std::to_string(b.width) + "x" +
           std::to_string(b.height);
  std::size_t count = 0, first = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i)
    if (a.pixels[i] != b.pixels[i] && count++ == 0) first = i;
  if (count == 0) return "none";
  return std::to_string(count) + " pixels, the first at " + std::to_string(first % a.width) + "," +
         std::to_string(first / a.width);
}

class TransitionFramesTest : public testing::TestWithParam<int> {};

TEST_P(TransitionFramesTest, ComposedFramesAreThePaintedFrames) {
  for (const wchar_t* effect : kEffects) {
    SCOPED_TRACE(std::string(effect, effect + wcslen(effect)));
    components::Engine engine;
    HWND window = StartUi(engine, GetParam(), L"install/welcome.htm");
    ASSERT_NE(window, nullptr);
    Settle(window);
    ASSERT_EQ(engine.Call(L"LoadPage", {L"Back", L"install/options.htm"}), StringList{});
    {
      Transition transition(engine, window, effect, 20 * kFrameMs);
      for (int frame = 1; !transition.Ended(); ++frame) {
        transition.Frame();
        if (frame % 6 != 0 || transition.Ended()) continue;
        Picture composed = Capture(window);
        LayOutAgain(window);
        EXPECT_EQ(Differences(composed, Capture(window)), "none") << "frame " << frame;
      }
      EXPECT_EQ(transition.Answer(), StringList{});
    }
    Picture end = Capture(window);
    LayOutAgain(window);
    EXPECT_EQ(Differences(end, Capture(window)), "none") << "at the end";
    engine.Reset();
  }
}

INSTANTIATE_TEST_SUITE_P(Scales, TransitionFramesTest, testing::Values(96, 144));

}  // namespace
