// Loading pages into the two buffers, swapping them and the animated
// transitions, each answering the installer exactly once.
#include "UiFixture.h"

namespace lumora::ui::test {
namespace {

using FrameTest = UiTest;

TEST_F(FrameTest, Smoke) {
  Command("Init");
  EXPECT_EQ(TakeAnswers(), kEmptyAnswer);
  EXPECT_EQ(FrameState(), "front=empty back=none frames=1 overlays=0");
  Command("LoadPage", {"Front", "install/options.htm"});
  EXPECT_EQ(TakeAnswers(), kEmptyAnswer);
  EXPECT_EQ(FrameState(), "front=install/options.htm back=none frames=1 overlays=0");
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{});
}

}  // namespace
}  // namespace lumora::ui::test
