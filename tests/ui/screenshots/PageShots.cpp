// Pictures of every shipped page of one brand, taken from the real window as
// the installer drives it: at 96 dpi, at 144 dpi and in a right-to-left
// language. The engine's test variant runs the views on a virtual clock, so
// transitions end and animated pictures stand still where this program moves
// the clock.
// The pictures go into the working folder as <page>-<variant>.bmp; the runner
// beside this file compares them with the accepted ones.
#include "../ShippedUi.h"
#include "../WindowPicture.h"

#include <functional>
#include <string>

namespace {

using components::Engine;
using StringList = std::vector<std::wstring>;

struct Variant {
  const char* name;
  const wchar_t* language;
  int dpi;
};

struct Page {
  const char* name;
  const wchar_t* file;
  std::function<void(Engine&)> prepare;
};

class PageShots : public testing::Test {
protected:
  void Start(const Variant& v) {
    window = shippedui::OpenUi(engine, v.dpi);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(engine.Call(L"ChangeLanguage", {v.language}), StringList{});
    ASSERT_EQ(engine.Call(L"AppendValue", {L"importDropdown.options", L"chrome", L"IDS_QUAYHOLD_AND_CHROME"}),
              StringList{});
    ASSERT_EQ(engine.Call(L"AppendValue", {L"importDropdown.options", L"edge", L"IDS_QUAYHOLD_AND_EDGE"}),
              StringList{});
    // The choices an installer presets, so the closed dropdowns show them.
    ASSERT_EQ(engine.Call(L"ChangeDefaultValue", {L"languageDropdown.current", L"en"}), StringList{});
    ASSERT_EQ(engine.Call(L"ChangeDefaultValue", {L"importDropdown.current", L"chrome"}), StringList{});
  }

  void Show(const Page& page) {
    ASSERT_EQ(engine.Call(L"LoadPage", {L"Back", page.file}), StringList{}) << page.name;
    ASSERT_EQ(engine.Call(L"SwapBuffers", {}), StringList{}) << page.name;
    if (page.prepare) page.prepare(engine);
    // Whether and when the display activates the window varies from run to
    // run; told that it has the focus on every page, it is in one state.
    SendMessageW(window, WM_SETFOCUS, 0, 0);
    // Long enough for every transition and fade of a page to end.
    shippedui::Do(window, {"advance", nullptr, 2000});
  }

  Engine engine;
  HWND window = nullptr;
};

TEST_F(PageShots, EveryPageAtEachScaleAndRightToLeft) {
  // No page is hovered: the pointer rests in the far corner of the screen,
  // where no test opens a window. The display is shared with the other tests
  // that run at the same time: a pointer put over one of their windows moves
  // the hover they set up there.
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
  const Variant variants[] = {{"100", L"en_US", 96}, {"150", L"en_US", 144}, {"rtl", L"he_IL", 96}};
  const auto halfway = [](Engine& e) { EXPECT_EQ(e.Call(L"ChangeValue", {L"progress.value", L"16384"}), StringList{}); };
  const Page pages[] = {
      {"splash", L"splash.htm", nullptr},
      {"background", L"common/background.htm", nullptr},
      {"install-welcome", L"install/welcome.htm", nullptr},
      {"install-options", L"install/options.htm", nullptr},
      {"install-progress", L"install/progress.htm", halfway},
      {"uninstall-welcome", L"uninstall/welcome.htm", nullptr},
      {"uninstall-progress", L"uninstall/progress.htm", halfway},
      {"uninstall-finish", L"uninstall/finish.htm", nullptr},
  };
  for (const Variant& v : variants) {
    Start(v);
    if (HasFatalFailure()) return;
    for (const Page& page : pages) {
      Show(page);
      if (HasFatalFailure()) return;
      const std::string file = std::string(page.name) + "-" + v.name + ".bmp";
      const shippedui::Picture picture = shippedui::Capture(window);
      ASSERT_GT(picture.width, 0) << file;  // an empty capture would save as a 0 x 0 picture
      EXPECT_TRUE(shippedui::SaveBmp(picture, file)) << file;
    }
    engine.Reset();
  }
}

}  // namespace
