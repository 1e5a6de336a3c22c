// The shipped plug-in in an installer host built for long strings (8192
// characters per stack entry), which makensis's own stubs cannot make: this
// program stands in for the installer, with its stack, its unload
// notification and its temporary folder.
#include "../ProgramFolder.h"
#include "../engine/BoxPress.h"
#include "../engine/UiWindow.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <api.h>
#include <pluginapi.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kStringSize = 8192;

NSISPLUGINCALLBACK Registered = nullptr;

int NSISCALL RegisterPluginCallback(HMODULE, NSISPLUGINCALLBACK callback) {
  Registered = callback;
  return 0;
}

class LongStringInstaller : public ::testing::Test {
 protected:
  void SetUp() override {
    temp = testsupport::BesideTheProgram(L"large-strings-temp");
    std::filesystem::remove_all(temp);
    std::filesystem::create_directories(temp);
    SetEnvironmentVariableW(L"TMP", temp.c_str());
    SetEnvironmentVariableW(L"TEMP", temp.c_str());
    plugin = LoadLibraryW(testsupport::BesideTheProgram(L"lumora.dll").c_str());
    ASSERT_NE(plugin, nullptr);
  }

  // What the installer does as it ends: the notification, then the unload.
  void TearDown() override {
    Drain();
    if (Registered) Registered(NSPIM_UNLOAD);
    Registered = nullptr;
    if (plugin) FreeLibrary(plugin);
    EXPECT_TRUE(std::filesystem::is_empty(temp));
    std::filesystem::remove_all(temp);
  }

  void Push(const std::wstring& text) {
    auto* entry = static_cast<stack_t*>(GlobalAlloc(GPTR, sizeof(stack_t) + kStringSize * sizeof(wchar_t)));
    lstrcpynW(entry->text, text.c_str(), kStringSize);
    entry->next = top;
    top = entry;
  }

  // The stack, top first, emptied.
  std::vector<std::wstring> Drain() {
    std::vector<std::wstring> entries;
    while (top != nullptr) {
      stack_t* entry = top;
      top = entry->next;
      entries.emplace_back(entry->text);
      GlobalFree(entry);
    }
    return entries;
  }

  // Pushes the arguments last first and their count, runs the command and gives the stack.
  std::vector<std::wstring> Command(const char* name, const std::vector<std::wstring>& arguments = {}) {
    for (auto it = arguments.rbegin(); it != arguments.rend(); ++it) Push(*it);
    Push(std::to_wstring(arguments.size()));
    using Export = void(__cdecl*)(HWND, int, wchar_t*, stack_t**, extra_parameters*);
    const auto command = reinterpret_cast<Export>(reinterpret_cast<void*>(GetProcAddress(plugin, name)));
    EXPECT_NE(command, nullptr) << name;
    if (command) command(nullptr, kStringSize, variables.data(), &top, &extra);
    return Drain();
  }

  std::filesystem::path temp;
  HMODULE plugin = nullptr;
  stack_t* top = nullptr;
  std::vector<wchar_t> variables = std::vector<wchar_t>(25 * kStringSize);
  exec_flags_t flags{};
  extra_parameters extra{&flags, nullptr, nullptr, RegisterPluginCallback};
};

using Stack = std::vector<std::wstring>;
const Stack kSuccess{L"0", L"0", L"0"};

std::wstring WindowTitle() {
  const HWND window = uitest::FindUiWindow();
  std::wstring title(GetWindowTextLengthW(window) + 1, L'\0');
  title.resize(GetWindowTextW(window, title.data(), static_cast<int>(title.size())));
  return title;
}

TEST_F(LongStringInstaller, TheLongestEntryReachesThePageWhole) {
  ASSERT_EQ(Command("nsisInit"), kSuccess);
  const std::wstring longest(kStringSize - 1, L'w');
  EXPECT_EQ(Command("nsisChangeDefaultValue", {L"view.titleBar.text", longest}), kSuccess);
  EXPECT_EQ(Command("nsisLoadPage", {L"Front", L"uninstall/welcome.htm"}), kSuccess);
  EXPECT_EQ(WindowTitle(), longest);
  EXPECT_EQ(Command("nsisAppendValue", {longest, longest, longest}), kSuccess);
}

// The longest text, with lone surrogates in it, in a box the person answers.
TEST_F(LongStringInstaller, TheLongestBrokenTextShowsInAMessageBox) {
  ASSERT_EQ(Command("nsisInit"), kSuccess);
  ASSERT_EQ(Command("nsisLoadPage", {L"Front", L"uninstall/welcome.htm"}), kSuccess);
  std::wstring broken(kStringSize - 1, L'b');
  for (std::size_t i = 0; i < broken.size(); i += 7) broken[i] = (i / 7) % 2 ? L'\xDC00' : L'\xD800';
  uitest::BoxPress press{IDNO, {IDYES, IDNO}};
  std::thread person([&] { press.Run(uitest::FindUiWindow()); });
  EXPECT_EQ(Command("nsisMessageBox", {broken, broken, L"YesNo", L"Error"}),
            (Stack{L"0", L"0", L"1", L"Event:NoButtonClick"}));
  person.join();
  EXPECT_TRUE(press.found);
  EXPECT_EQ(Command("nsisShowWindow"), kSuccess);
}

// Four of the longest texts are more than one request carries: the command
// fails, and the interface goes on.
TEST_F(LongStringInstaller, ARequestBeyondTheMessageBlockFailsAlone) {
  ASSERT_EQ(Command("nsisInit"), kSuccess);
  const std::wstring longest(kStringSize - 1, L'm');
  EXPECT_EQ(Command("nsisMessageBox", {longest, longest, longest, longest}),
            (Stack{L"13", L"0", L"0x000000000000000d engine/superblock:78"}));
  EXPECT_EQ(Command("nsisShowWindow"), kSuccess);
  EXPECT_EQ(Command("nsisShutdown"), kSuccess);
}

}  // namespace
