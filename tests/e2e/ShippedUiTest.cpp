// The shipped user interface driven as the installer drives it, through the
// channel with the archive and resource tables that the plug-in carries.
#include "../engine/UiThread.h"

#include "../ui/WindowPicture.h"
#include "engine_configuration.h"

#include <algorithm>
#include <cstdint>
#include <thread>

namespace {

using namespace uitest;

// The plug-in's own configuration, owned by this program.
Engine::Config ShippedConfig() {
  Engine::Config config = lumora::EngineConfiguration(GetModuleHandleW(nullptr));
  config.timeoutMs = 20000;
  return config;
}

TEST(ShippedUi, EachMessageBoxKindAnswersWithTheClickedButtonsEvent) {
  Engine engine;
  engine.Init(ShippedConfig());
  EXPECT_EQ(engine.Call(L"Init", {}), StringList{});
  EXPECT_EQ(engine.Call(L"ChangeLanguage", {L"de_DE"}), StringList{});
  EXPECT_EQ(engine.Call(L"LoadPage", {L"Back", L"install/welcome.htm"}), StringList{});
  EXPECT_EQ(engine.Call(L"SwapBuffers", {}), StringList{});
  const HWND window = FindUiWindow();
  ASSERT_TRUE(IsWindowVisible(window));  // the first page shows the window

  struct Case {
    const wchar_t* buttons;
    std::vector<int> ids;
    int press;
    const wchar_t* event;
  } cases[] = {
      {L"OK", {IDOK}, IDOK, L"Event:OKButtonClick"},
      {L"OKCancel", {IDOK, IDCANCEL}, IDCANCEL, L"Event:CancelButtonClick"},
      {L"AbortRetryIgnore", {IDABORT, IDRETRY, IDIGNORE}, IDIGNORE, L"Event:IgnoreButtonClick"},
      {L"YesNoCancel", {IDYES, IDNO, IDCANCEL}, IDYES, L"Event:YesButtonClick"},
      {L"YesNo", {IDYES, IDNO}, IDNO, L"Event:NoButtonClick"},
      {L"RetryCancel", {IDRETRY, IDCANCEL}, IDRETRY, L"Event:RetryButtonClick"},
  };
  for (const Case& c : cases) {
    BoxPress press{c.press, c.ids};
    std::thread person([&] { press.Run(window); });
    const StringList answer = engine.Call(L"MessageBox", {L"IDS_ARE_YOU_SURE_YOU_WISH_TO_CANCEL", L"Lumora", c.buttons, L"Question"});
    person.join();
    ASSERT_TRUE(press.found) << c.buttons;
    EXPECT_EQ(answer, StringList{c.event}) << c.buttons;
    for (int id : c.ids) EXPECT_FALSE(press.texts[id].empty()) << c.buttons << " " << id;
  }
  // The German labels, not the system's English ones.
  BoxPress press{IDYES, {IDYES, IDNO}};
  std::thread person([&] { press.Run(window); });
  engine.Call(L"MessageBox", {L"Text", L"Caption", L"YesNo", L"Question"});
  person.join();
  EXPECT_EQ(press.texts[IDYES], L"Ja");
  EXPECT_EQ(press.texts[IDNO], L"Nein");
  engine.Reset();
}

// Pixels that are clearly not grey: red, green and blue apart by more than a
// rounding of the grey filter could leave.
int ColouredPixels(const shippedui::Picture& picture) {
  int coloured = 0;
  for (std::uint32_t px : picture.pixels) {
    const int r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
    if (std::max({r, g, b}) - std::min({r, g, b}) > 24) ++coloured;
  }
  return coloured;
}

TEST(ShippedUi, APageAskingForGreyIsGreyBehindItsMessageBox) {
  Engine engine;
  engine.Init(ShippedConfig());
  engine.Call(L"Init", {});
  engine.Call(L"ChangeLanguage", {L"en_US"});
  engine.Call(L"ChangeDefaultValue", {L"view.overlay.grayscale", L"100"});
  engine.Call(L"LoadPage", {L"Back", L"install/welcome.htm"});
  engine.Call(L"SwapBuffers", {});
  const HWND window = FindUiWindow();
  ASSERT_GT(ColouredPixels(shippedui::Capture(window)), 0) << "the page has colours of its own";

  BoxPress press{IDOK, {IDOK}};
  int colouredWhileOpen = -1;
  press.whileOpen = [&] { colouredWhileOpen = ColouredPixels(shippedui::Capture(window)); };
  std::thread person([&] { press.Run(window); });
  EXPECT_EQ(engine.Call(L"MessageBox", {L"Text", L"Caption", L"OK", L"Information"}),
            StringList{L"Event:OKButtonClick"});
  person.join();
  ASSERT_TRUE(press.found);
  EXPECT_EQ(colouredWhileOpen, 0);
  // The command has ended: the page has its colours again.
  EXPECT_GT(ColouredPixels(shippedui::Capture(window)), 0);
  engine.Reset();
}

}  // namespace
