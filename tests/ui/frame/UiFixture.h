// Loads the real main document (ui/main.htm with the generated kernel,
// languages and strings) into a live view on a virtual clock. The window and
// the host object are fakes that record what the page asks of them; a few
// pages of the product are replaced by small test pages, so that the tests
// do not depend on their content.
#pragma once

#include "dom/Clock.h"
#include "view/View.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace lumora::ui::test {

using Answer = std::vector<std::string>;

class UiHost : public scrt::view::ViewHost {
public:
  std::optional<std::string> LoadData(const std::string& url, scrt::dom::ResourceKind kind) override;
  bool CallHostMethod(scrt::script::Runtime& rt, const std::string& name, const scrt::script::Args& args,
                      scrt::script::Value& result) override;
  void SetWindowMinSize(int w, int h) override { calls.push_back("min " + Size(w, h)); }
  void SetWindowMaxSize(int w, int h) override { calls.push_back("max " + Size(w, h)); }
  void MoveWindow(int x, int y, int w, int h, bool client) override;
  void SetWindowCaption(const std::u16string& caption) override;
  bool Launch(const std::string& url) override;
  void ScriptFailed(const std::string& text) override { errors.push_back(text); }

  static std::string Size(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

  // Test pages served in place of the product's, by URL.
  std::map<std::string, std::string> pages;
  std::vector<Answer> answers;        // what ResolveSyscall was given
  std::vector<std::string> calls;     // host functions and window calls, in order
  std::vector<std::string> errors;    // script failures nobody could catch
  std::string messageBoxResult = "OK";
  bool shuttingDown = false;
  // Seen by the message-box functions while the box is open.
  std::function<std::string()> whileBoxIsOpen;
};

class UiTest : public ::testing::Test {
protected:
  UiTest();
  ~UiTest() override;

  // Sends an installer command as the native side does; fails the test on a script error.
  void Command(const std::string& name, const std::vector<std::string>& args = {});
  // The answers so far, taken away.
  std::vector<Answer> TakeAnswers();
  std::vector<std::string> TakeCalls();
  // Runs a snippet in the main document's namespace ("return ..." or one
  // expression) and gives its value as text, or "error: " and the message.
  std::string Eval(const std::string& snippet);
  double EvalNumber(const std::string& snippet);
  // "front=<page> back=<page, empty or none> frames=<n> overlays=<n>".
  std::string FrameState();
  // Moves the virtual clock on, running the timers and animations due.
  void Advance(int ms);
  // Init, then a page loaded into the front buffer, with the records cleared.
  void StartWithPage(const std::string& htmlFile = "install/options.htm");

  UiHost host;
  scrt::dom::VirtualClock clock;
  std::unique_ptr<scrt::view::View> view;
};

// The empty answer of most commands.
inline const std::vector<Answer> kEmptyAnswer = {Answer{}};

}  // namespace lumora::ui::test
