// Runs the pages in a live view as the plug-in would: the test application's
// main document (a minimal page frame and the generated kernel) and the
// interface tree's pages and controls, with a fake host object that records
// the kernel's answers and window calls. Installer commands go in as the
// native side sends them; the user's input through the view.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "dom/Timers.h"
#include "view/View.h"

namespace lumora::ui::test {

using Answer = std::vector<std::string>;

// Every page of the interface.
extern const std::vector<std::string> kEveryPage;

class PageHost;

class PageTest : public ::testing::Test {
 protected:
  PageTest();
  ~PageTest() override;

  // A new view for the brand at the display resolution, started with Init.
  void Start(const std::string& brand = "tirvo", double dpi = 96.0);
  // An installer command, Syscall.<name> with string arguments.
  void Command(const std::string& name, const std::vector<std::string>& args = {});
  // LoadPage into the back buffer and a swap, answers dropped.
  void Show(const std::string& htmlFile);
  // A page in a new view after a language was set, as the reference asks: the
  // welcome page's links exist only then.
  void ShowInNewView(const std::string& htmlFile);
  // A function of the test application with one string argument; its string result.
  std::string CallMain(const std::string& function, const std::string& argument);
  // The properties that a page registers, as the test application lists them.
  std::vector<std::string> PropertyNamesOf(const std::string& htmlFile);
  // WaitForSingleEvent, then the user's action; gives the event's answer.
  template <typename Action>
  Answer EventOf(Action action) {
    Command("WaitForSingleEvent");
    TakeAnswers();
    action();
    std::vector<Answer> all = TakeAnswers();
    return all.empty() ? Answer{"<no answer>"} : all.back();
  }

  // An element of the current page or the main document; fails the test when absent.
  scrt::dom::Element& Get(const std::string& selector);
  bool Exists(const std::string& selector) const;

  // The label of the button the user presses in every message box.
  void AnswerMessageBoxesWith(const std::string& label);
  std::vector<Answer> TakeAnswers();
  std::vector<std::string> TakeWindowCalls();
  std::vector<std::string> ScriptErrors() const;
  void Advance(int ms);

  std::unique_ptr<PageHost> host;
  scrt::dom::VirtualClock clock;
  std::unique_ptr<scrt::view::View> view;
};

}  // namespace lumora::ui::test
