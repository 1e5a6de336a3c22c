// The request cycle: one answer per command and only for the installer's source
// marker; page events answer what waits and are dropped otherwise.
#include "KernelFixture.h"

namespace lumora::kernel::test {
namespace {

const Answer kEmpty = {};

TEST_F(KernelTest, InitAnswersOnceWithAnEmptyList) {
  Command("Init");
  EXPECT_EQ(TakeAnswers(), (std::vector<Answer>{kEmpty}));
  EXPECT_EQ(Eval("Lumora.IsSyscallInProgress()"), "boolean:false");
}

struct CommandCase {
  const char* name;
  std::vector<std::string> args;
  Answer answer;
};

// Every command answers exactly once, at once, also when its arguments name
// nothing usable.
TEST_F(KernelTest, EveryCommandAnswersOnce) {
  const CommandCase cases[] = {
      {"LoadPage", {"Back", "install/welcome.htm"}, kEmpty},
      {"LoadPage", {"Front", "install/welcome.htm"}, kEmpty},  // refused: a back buffer exists
      {"LoadPage", {"Middle", "install/options.htm"}, kEmpty},
      {"LoadPage", {"Back", "nowhere.htm"}, kEmpty},
      {"SwapBuffers", {}, kEmpty},
      {"AnimateBuffers", {"Fade", "abc", "Linear"}, kEmpty},
      {"AnimateBuffers", {"Fade", "0", "Linear"}, kEmpty},
      {"ChangeLanguage", {"de_DE"}, kEmpty},
      {"ChangeLanguage", {"xx"}, kEmpty},
      {"ChangeDefaultValue", {"box.checked", "no"}, kEmpty},
      {"ChangeOverrideValue", {"box.checked", "yes"}, kEmpty},
      {"ChangeValue", {"box.checked", "no"}, kEmpty},
      {"ChangeValue", {"no.such.property", "no"}, kEmpty},
      {"AppendValue", {"importDropdown.options", "a", "A"}, kEmpty},
      {"TriggerUpdate", {"box.checked"}, kEmpty},
      {"TriggerUpdate", {"no.such.property"}, kEmpty},
      {"CenterWindowOnPrimaryDisplay", {}, kEmpty},
      {"ShowWindow", {}, kEmpty},
      {"HideWindow", {}, kEmpty},
      {"MinimizeWindow", {}, kEmpty},
      {"RestoreWindow", {}, kEmpty},
      {"ShowWindowBorder", {}, kEmpty},
      {"HideWindowBorder", {"Y"}, kEmpty},
      {"MessageBox", {"IDS_OPTIONS", "Caption", "YesNo", "Question"}, {"Event:YesButtonClick"}},
      {"MessageBox", {"Text", "Caption", "yesno", "Question"}, kEmpty},
  };
  StartWithPage();
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.name);
    Command(c.name, c.args);
    EXPECT_EQ(TakeAnswers(), (std::vector<Answer>{c.answer}));
    EXPECT_EQ(Eval("Lumora.IsSyscallInProgress()"), "boolean:false");
  }
}

TEST_F(KernelTest, WaitForSingleEventBeforeAnyPageAnswersAtOnce) {
  Command("Init");
  TakeAnswers();
  Command("WaitForSingleEvent");
  EXPECT_EQ(TakeAnswers(), (std::vector<Answer>{kEmpty}));
}

TEST_F(KernelTest, WaitForSingleEventIsAnsweredByTheNextPageEvent) {
  StartWithPage();
  Command("WaitForSingleEvent");
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(Eval("Lumora.IsSyscallInProgress()"), "boolean:true");
  Run("frame.CurrentBuffer.page.report(\"InstallButtonClick\");");
  EXPECT_EQ(TakeAnswers(),
            (std::vector<Answer>{{"Event:InstallButtonClick", "Box:Yes", "Language:Undefined"}}));
  EXPECT_EQ(Eval("Lumora.IsSyscallInProgress()"), "boolean:false");
  // A second event has nothing left to answer.
  Run("frame.CurrentBuffer.page.report(\"InstallButtonClick\");");
  EXPECT_TRUE(answers.empty());
}

TEST_F(KernelTest, AnEventWhileNoCommandWaitsIsDropped) {
  StartWithPage();
  Run("frame.CurrentBuffer.page.report(\"OptionsLinkClick\");");
  EXPECT_TRUE(answers.empty());
  Command("WaitForSingleEvent");
  EXPECT_TRUE(answers.empty());
  Run("frame.CurrentBuffer.page.report(\"InstallButtonClick\");");
  EXPECT_EQ(TakeAnswers(),
            (std::vector<Answer>{{"Event:InstallButtonClick", "Box:Yes", "Language:Undefined"}}));
}

// Only the exact marker answers; the pages and the kernel call the same
// functions without one, also while a command waits.
TEST_F(KernelTest, OnlyTheExactSourceMarkerAnswers) {
  StartWithPage();
  const char* calls[] = {
      "Lumora.ChangeDefaultValue(\"box.checked\", \"no\", \"Syscall\")",
      "Lumora.ChangeOverrideValue(\"box.checked\", \"no\", \"SYSCALL\")",
      "Lumora.TriggerUpdate(\"box.checked\", \"syscall \")",
      "Lumora.ShowWindow(undefined)",
      "Lumora.HideWindowBorder(\"y\", \"Syscall\")",
      "Lumora.SwapBuffers(\"Syscall\")",
      "Lumora.MessageBox(\"a\", \"b\", \"OK\", \"\", \"Syscall\")",
      "Lumora.WaitForSingleEvent(\"Syscall\")",
      "Lumora.ChangeLanguage(\"de_DE\")",
  };
  for (const char* call : calls) {
    SCOPED_TRACE(call);
    Run(std::string(call) + ";");
    EXPECT_TRUE(TakeAnswers().empty());
    EXPECT_EQ(Eval("Lumora.IsSyscallInProgress()"), "boolean:false");
  }
  // The "Syscall" wait set nothing, so the event finds no command.
  Run("frame.CurrentBuffer.page.report(\"InstallButtonClick\");");
  EXPECT_TRUE(answers.empty());

  Command("WaitForSingleEvent");
  for (const char* call : calls) Run(std::string(call) + ";");
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(Eval("Lumora.IsSyscallInProgress()"), "boolean:true");
}

// A value that is not a list of strings still answers the waiting command.
TEST_F(KernelTest, ResolveSyscallWithoutAStringListAnswersAnEmptyList) {
  StartWithPage();
  for (const char* value : {"\"text\"", "[\"a\", 1]", "undefined", "{}"}) {
    SCOPED_TRACE(value);
    Command("WaitForSingleEvent");
    Run(std::string("Lumora.ResolveSyscall(") + value + ");");
    EXPECT_EQ(TakeAnswers(), (std::vector<Answer>{kEmpty}));
    EXPECT_EQ(Eval("Lumora.IsSyscallInProgress()"), "boolean:false");
  }
  // Without a waiting command nothing is sent.
  Run("Lumora.ResolveSyscall([\"a\"]);");
  EXPECT_TRUE(answers.empty());
}

TEST_F(KernelTest, AnimateBuffersAnswersWhenTheAnimationEnds) {
  StartWithPage();
  Command("LoadPage", {"Back", "install/welcome.htm"});
  TakeAnswers();
  Command("AnimateBuffers", {"Fade", "250", "Linear"});
  EXPECT_EQ(Eval("frame.log[frame.log.length - 1]"), "string:animate 250");
  EXPECT_TRUE(answers.empty());
  Run("frame.EndAnimation();");
  EXPECT_EQ(TakeAnswers(), (std::vector<Answer>{kEmpty}));
}

// A page event answers the running animation; the animation's own answer at
// its end then belongs to no command and must not answer the next one.
TEST_F(KernelTest, ALateAnswerDoesNotAnswerTheNextCommand) {
  StartWithPage();
  Command("LoadPage", {"Back", "install/welcome.htm"});
  TakeAnswers();
  Command("AnimateBuffers", {"Fade", "250", "Linear"});
  Run("frame.CurrentBuffer.page.report(\"WindowCloseButtonClick\");");
  EXPECT_EQ(TakeAnswers(),
            (std::vector<Answer>{{"Event:WindowCloseButtonClick", "Box:Yes", "Language:Undefined"}}));

  Command("WaitForSingleEvent");
  Run("frame.EndAnimation();");
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(Eval("Lumora.IsSyscallInProgress()"), "boolean:true");
  Run("frame.CurrentBuffer.page.report(\"InstallButtonClick\");");
  EXPECT_EQ(TakeAnswers(),
            (std::vector<Answer>{{"Event:InstallButtonClick", "Box:Yes", "Language:Undefined"}}));
}

}  // namespace
}  // namespace lumora::kernel::test
