// Runs gen/kernel.js as the main document would, with a fake host object, a
// fake view and root element and a fake page frame whose pages are script
// objects, so that the kernel's answers and effects can be checked as tables.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scrt/script/Host.h"

namespace lumora::kernel::test {

using Answer = std::vector<std::string>;

class KernelTest : public ::testing::Test {
 protected:
  KernelTest();

  // Evaluates a snippet in the main document and gives "type:text" of its value
  // (the body of a function when it says return, else one expression), or
  // "error:" and the message.
  std::string Eval(const std::string& snippet);
  // Runs statements in the main document; fails the test on a script error.
  void Run(const std::string& statements);
  // Sends an installer command the way the native side does: Syscall.<name>
  // with string arguments. Fails the test on a script error.
  void Command(const std::string& name, const std::vector<std::string>& args = {});
  // Init, then a page loaded into the front buffer, with the answers cleared.
  void StartWithPage(const std::string& htmlFile = "install/options.htm");
  // The answers given to the host so far, taken away.
  std::vector<Answer> TakeAnswers();
  // The host's command functions called so far, taken away.
  std::vector<std::string> TakeHostCalls();

  scrt::script::Runtime rt;
  std::vector<Answer> answers;
  std::vector<std::string> hostCalls;
  bool shuttingDown = false;
  std::string messageBoxResult = "Yes";
};

}  // namespace lumora::kernel::test
