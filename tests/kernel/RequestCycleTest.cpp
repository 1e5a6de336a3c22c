// The request cycle: one answer per command, only for the installer's source
// marker, page events answer what waits and are dropped otherwise.
#include "KernelFixture.h"

namespace lumora::kernel::test {
namespace {

TEST_F(KernelTest, InitAnswersOnceWithAnEmptyList) {
  Command("Init");
  EXPECT_EQ(TakeAnswers(), (std::vector<Answer>{{}}));
  EXPECT_EQ(Eval("Lumora.IsSyscallInProgress()"), "boolean:false");
}

}  // namespace
}  // namespace lumora::kernel::test
