// The shipped pages of one brand driven in the real window as an installer
// and a person drive them: the installer waits for the page's next event
// while the person, on a thread of its own, clicks, checks, chooses and closes
// the window through the engine's test input, and answers the cancel question.
#include "../../engine/BoxPress.h"
#include "../../engine/Raises.h"
#include "../ShippedUi.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

using components::Engine;
using StringList = std::vector<std::wstring>;

// One thing the person does; a close that asks the cancel question is
// answered with `box` (IDYES or IDNO).
struct Act {
  const char* action;
  const wchar_t* argument;
  int number = 0;
  int box = 0;
};

// One installer command and what the person does while it waits. A step
// without a command is the person acting while the installer waits for
// nothing: the window must still be there afterwards.
struct Step {
  StringList command;
  std::vector<Act> person;
  StringList answer;
};

struct Case {
  const char* name;
  const wchar_t* page;
  std::vector<Step> steps;  // the last one ends with the person closing the window
};

void Perform(HWND window, const std::vector<Act>& acts) {
  for (const Act& act : acts) {
    // The only box these pages ask is the cancel question, a Yes/No box.
    uitest::BoxPress press{act.box, {IDYES, IDNO}};
    std::thread answering;
    if (act.box) answering = std::thread([&] { press.Run(window); });
    const bool done = shippedui::Do(window, {act.action, act.argument, act.number});
    // Whether a close went through is what the steps check, not the input's result.
    if (std::string(act.action) != "close") {
      EXPECT_TRUE(done) << act.action;
    }
    if (answering.joinable()) {
      answering.join();
      EXPECT_TRUE(press.found) << "no message box to answer";
      EXPECT_FALSE(press.texts[IDYES].empty() || press.texts[IDNO].empty()) << "not a Yes/No box";
    }
  }
}

// The installer's start: Init, its usual preparation (a language, so the
// welcome page's legal notice has its links, and the browsers to import from)
// and the first page shown. Gives the window, ready for the person.
HWND Start(Engine& engine, const wchar_t* page) {
  const HWND window = shippedui::OpenUi(engine, 96);
  EXPECT_NE(window, nullptr);
  EXPECT_EQ(engine.Call(L"ChangeLanguage", {L"en_US"}), StringList{});
  EXPECT_EQ(engine.Call(L"AppendValue", {L"importDropdown.options", L"chrome", L"IDS_QUAYHOLD_AND_CHROME"}),
            StringList{});
  EXPECT_EQ(engine.Call(L"AppendValue", {L"importDropdown.options", L"edge", L"IDS_QUAYHOLD_AND_EDGE"}),
            StringList{});
  EXPECT_EQ(engine.Call(L"LoadPage", {L"Back", page}), StringList{});
  EXPECT_EQ(engine.Call(L"SwapBuffers", {}), StringList{});
  return window;
}

class DrivenPages : public testing::TestWithParam<Case> {};

TEST_P(DrivenPages, AnswerTheInstallerAsThePersonActs) {
  const Case& c = GetParam();
  Engine engine;
  const HWND window = Start(engine, c.page);
  ASSERT_NE(window, nullptr);

  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    const Step& step = c.steps[i];
    if (step.command.empty()) {
      Perform(window, step.person);
      EXPECT_TRUE(IsWindow(window)) << "step " << i;
      continue;
    }
    std::thread person;
    if (!step.person.empty())
      person = std::thread([&] {
        // The person acts once the command has reached the page: an event
        // while nothing waits would be lost.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        Perform(window, step.person);
      });
    const StringList args(step.command.begin() + 1, step.command.end());
    EXPECT_EQ(engine.Call(step.command.front(), args), step.answer) << "step " << i;
    if (person.joinable()) person.join();
  }

  // The person's close ended the interface: the very next command finds it stopped.
  EXPECT_TRUE(Raises([&] { engine.Call(L"SwapBuffers", {}); }, "engine/engine", 86, qiv::error::OperationFailed));
  for (int tries = 0; tries < 200 && IsWindow(window); ++tries) Sleep(10);
  EXPECT_FALSE(IsWindow(window)) << "the window did not close";
  engine.Reset();
}

const StringList kWait{L"WaitForSingleEvent"};
const Act kCloseButton{"close", L"by-chrome"};

Step Wait(std::vector<Act> person, StringList answer) { return {kWait, std::move(person), std::move(answer)}; }
Step Command(StringList command) { return {std::move(command), {}, {}}; }

const StringList kChosen{L"BrowserLanguage:sq", L"ImportDataFrom:edge",  L"LaunchAfterSetup:No",
                         L"DesktopToWeb:Yes",      L"DesktopShortcut:Yes",  L"TaskbarShortcut:No",
                         L"StartMenuShortcut:Yes"};
StringList Event(const wchar_t* name, StringList items) {
  items.insert(items.begin(), std::wstring(L"Event:") + name);
  return items;
}

Step Show(const wchar_t* page) {
  return {{L"LoadPage", L"Back", page}, {}, {}};
}
const Step kSwap{{L"SwapBuffers"}, {}, {}};

const Case kCases[] = {
    // The cancel question: "No" keeps the window and reports nothing, so the
    // installer still waits; "Yes" reports the close with the state item.
    {"InstallWelcome",
     L"install/welcome.htm",
     {Wait({{"click", L"#install-button"}}, {L"Event:InstallButtonClick", L"DefaultBrowser:Yes"}),
      Wait({{"check", L"#default-browser-checkbox", 0}, {"click", L"#install-button"}},
           {L"Event:InstallButtonClick", L"DefaultBrowser:No"}),
      Wait({{"check", L"#default-browser-checkbox", 1}, {"click", L"#options-link"}},
           {L"Event:OptionsLinkClick", L"DefaultBrowser:Yes"}),
      Wait({{"check", L"#default-browser-checkbox", 0},
            {"close", L"by-chrome", 0, IDNO},
            {"click", L"#options-link"}},
           {L"Event:OptionsLinkClick", L"DefaultBrowser:No"}),
      Wait({{"close", L"by-chrome", 0, IDYES}}, {L"Event:WindowCloseButtonClick", L"DefaultBrowser:No"})}},
    {"InstallOptionsKeepTheChoicesAcrossReloads",
     L"install/options.htm",
     {Wait({{"click", L"#install-button"}},
           {L"Event:InstallButtonClick", L"BrowserLanguage:Undefined", L"ImportDataFrom:Undefined",
            L"LaunchAfterSetup:Yes", L"DesktopToWeb:Yes", L"DesktopShortcut:Yes", L"TaskbarShortcut:Yes",
            L"StartMenuShortcut:Yes"}),
      // The second entry of the shipped language list is Albanian.
      Wait({{"choose", L"#language-dropdown", 1},
            {"choose", L"#import-dropdown", 1},
            {"check", L"#launch-after-setup-checkbox", 0},
            {"check", L"#taskbar-shortcut-checkbox", 0},
            {"click", L"#back-link"}},
           Event(L"BackLinkClick", kChosen)),
      Show(L"install/welcome.htm"), kSwap,
      Show(L"install/options.htm"), kSwap,
      Wait({{"click", L"#install-button"}}, Event(L"InstallButtonClick", kChosen)),
      Wait({{"close", L"by-chrome", 0, IDNO}, {"click", L"#back-link"}}, Event(L"BackLinkClick", kChosen)),
      Wait({{"close", L"by-chrome", 0, IDYES}}, Event(L"WindowCloseButtonClick", kChosen))}},
    // No question here: the close is reported at once.
    {"UninstallWelcome",
     L"uninstall/welcome.htm",
     {Wait({{"click", L"#uninstall-button"}}, {L"Event:UninstallButtonClick", L"DeleteBrowsingData:Yes"}),
      Wait({{"check", L"#delete-browsing-data-checkbox", 0}, {"click", L"#uninstall-button"}},
           {L"Event:UninstallButtonClick", L"DeleteBrowsingData:No"}),
      Wait({{"click", L"#cancel-button"}}, {L"Event:CancelButtonClick", L"DeleteBrowsingData:No"}),
      Command({L"ChangeValue", L"repairButton.visibility", L"visible"}),
      Wait({{"check", L"#delete-browsing-data-checkbox", 1}, {"click", L"#repair-button"}},
           {L"Event:RepairButtonClick", L"DeleteBrowsingData:Yes"}),
      Wait({{"check", L"#delete-browsing-data-checkbox", 0}, kCloseButton},
           {L"Event:WindowCloseButtonClick", L"DeleteBrowsingData:No"})}},
    {"UninstallFinish",
     L"uninstall/finish.htm",
     {Wait({{"click", L"#ok-button"}}, {L"Event:OKButtonClick"}),
      Wait({kCloseButton}, {L"Event:WindowCloseButtonClick"})}},
    // The pages with a greyed close button refuse a close; the last one
    // reports it once the installer has enabled the button.
    {"PagesWithoutCloseButton",
     L"splash.htm",
     {{{}, {kCloseButton}, {}},
      Show(L"common/background.htm"), kSwap, {{}, {kCloseButton}, {}},
      Show(L"install/progress.htm"), kSwap, {{}, {kCloseButton}, {}},
      Show(L"uninstall/progress.htm"), kSwap, {{}, {kCloseButton}, {}},
      Command({L"ChangeValue", L"view.closeButton.disabled", L"false"}),
      Wait({kCloseButton}, {L"Event:WindowCloseButtonClick"})}},
};

INSTANTIATE_TEST_SUITE_P(Tirvo, DrivenPages, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The page's visible boxes owned by the window, other than `known`.
HWND OtherBox(HWND window, HWND known) {
  for (int tries = 0; tries < 500; ++tries) {
    HWND candidate = nullptr;
    while ((candidate = FindWindowExW(nullptr, candidate, L"#32770", nullptr)) != nullptr)
      if (candidate != known && GetWindow(candidate, GW_OWNER) == window && IsWindowVisible(candidate))
        return candidate;
    Sleep(10);
  }
  return nullptr;
}

void Press(HWND box, int id) {
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, id)));
}

// A second close while the cancel question is open (the taskbar's close,
// or a second Alt+F4 that reaches the window) asks again; the answer Yes
// there closes the window, the waiting command gets the close once, and the
// first question goes with the window.
TEST(DrivenClose, ASecondCloseDuringTheQuestionIsAnsweredByTheClosingRules) {
  Engine engine;
  const HWND window = Start(engine, L"install/welcome.htm");
  ASSERT_NE(window, nullptr);

  std::thread first, second;
  std::thread person([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    first = std::thread([&] { shippedui::Do(window, {"close", L"by-chrome", 0}); });
    const HWND question = OtherBox(window, nullptr);
    second = std::thread([&] { SendMessageW(window, WM_CLOSE, 0, 0); });
    const HWND again = OtherBox(window, question);
    EXPECT_NE(again, nullptr) << "no second question";
    if (again) Press(again, IDYES);
  });
  EXPECT_EQ(engine.Call(L"WaitForSingleEvent", {}), (StringList{L"Event:WindowCloseButtonClick", L"DefaultBrowser:Yes"}));
  person.join();
  second.join();
  first.join();
  EXPECT_TRUE(Raises([&] { engine.Call(L"SwapBuffers", {}); }, "engine/engine", 86, qiv::error::OperationFailed));
  for (int tries = 0; tries < 200 && IsWindow(window); ++tries) Sleep(10);
  EXPECT_FALSE(IsWindow(window));
  engine.Reset();
}

}  // namespace
