// Pictures of every shipped page of one brand, taken from the real window as
// the installer drives it: at 96 dpi, at 144 dpi and in a right-to-left
// language. The engine's test variant runs the views on a virtual clock, so
// transitions end and animated pictures stand still where this program moves
// the clock.
// The pictures go into the working folder as <page>-<variant>.bmp; the runner
// beside this file compares them with the accepted ones.
#include "../ShippedUi.h"

#include <fstream>
#include <functional>
#include <string>

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0  // declared only for Windows 8.1 and later
#endif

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
    engine.Init(shippedui::ShippedConfig());
    ASSERT_EQ(engine.Call(L"Init", {}), StringList{});
    window = shippedui::TakeWindow();
    ASSERT_NE(window, nullptr);
    // A display of another scale announces itself to the window as the system does.
    if (v.dpi != 96) {
      RECT suggested{};
      GetWindowRect(window, &suggested);
      SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(v.dpi, v.dpi), reinterpret_cast<LPARAM>(&suggested));
    }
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

  // The client area as the window draws it, into a picture of 24 bits a pixel.
  void Capture(const std::string& file) {
    RECT client{};
    GetClientRect(window, &client);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = client.right;
    info.bmiHeader.biHeight = client.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr) << file;
    HGDIOBJ previous = SelectObject(dc, bitmap);
    SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
    GdiFlush();
    const DWORD rowBytes = (static_cast<DWORD>(client.right) * 3 + 3) & ~3u;
    const DWORD imageBytes = rowBytes * static_cast<DWORD>(client.bottom);
    BITMAPFILEHEADER header{};
    header.bfType = 0x4D42;
    header.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    header.bfSize = header.bfOffBits + imageBytes;
    info.bmiHeader.biSizeImage = imageBytes;
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(&header), sizeof(header));
    out.write(reinterpret_cast<const char*>(&info.bmiHeader), sizeof(BITMAPINFOHEADER));
    out.write(static_cast<const char*>(bits), imageBytes);
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
    EXPECT_TRUE(out.good()) << file;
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
      Capture(std::string(page.name) + "-" + v.name + ".bmp");
    }
    engine.Reset();
  }
}

}  // namespace
