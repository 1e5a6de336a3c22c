// Pictures of every shipped page of one brand, taken from the real window as
// the installer drives it: at 96 dpi, at 144 dpi and in a right-to-left
// language. The engine's test variant runs the views on a virtual clock, so
// transitions end and animated pictures stand still where this program moves
// the clock.
// The pictures go into the working folder as <page>-<variant>.bmp; the runner
// beside this file compares them with the accepted ones.
#include <engine/components>

#include "../../engine/UiWindow.h"
#include "embedded_data.h"
#include "resource_url.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0  // declared only for Windows 8.1 and later
#endif

namespace {

using components::Engine;
using uitest::FindUiWindow;
using StringList = std::vector<std::wstring>;

std::filesystem::path BesideTheProgram(const wchar_t* name) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  return std::filesystem::path(self).parent_path() / name;
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The engine's test variant, loaded once for the process as the plug-in loads the real one.
class TestRuntime : public testing::Environment {
public:
  void SetUp() override {
    static const std::vector<std::uint8_t> packed = ReadFile(BesideTheProgram(L"scrt-test.pack"));
    ASSERT_FALSE(packed.empty()) << "scrt-test.pack is missing beside the program";
    components::ScrtLdr::Instance().Init(
        {"SciterRuntimeLoader", {packed.data(), static_cast<std::uint32_t>(packed.size())}});
    input = reinterpret_cast<ScrtTestInput_ptr>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"scrt.dll"), "ScrtTestInput")));
    ASSERT_NE(input, nullptr) << "the loaded engine is not the test variant";
  }
  void TearDown() override { components::ScrtLdr::Instance().Reset(); }

  static inline ScrtTestInput_ptr input = nullptr;
};
const auto* const testRuntime = testing::AddGlobalTestEnvironment(new TestRuntime);

Engine::Config ShotConfig() {
  Engine::Config config;
  config.name = "Engine";
  config.module = GetModuleHandleW(nullptr);
  config.bufferSize = 0x10000;
  config.timeoutMs = 60000;
  config.taskQueueSize = 16;
  auto& ui = config.ui;
  ui.name = "Lumora";
  ui.windowStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  ui.archive = lumora::UiArchive();
  ui.isValidResource = IsKnownResourcePath;
  ui.isValidResourceUrl = IsKnownResourceUrl;
  ui.getResourceUrl = LookupResourceUrl;
  ui.startUrl = L"this://app/main.htm";
  ui.brand = lumora::Brand();
  return config;
}

// The virtual clock belongs to the view, which lives on the UI thread: the
// window is subclassed so that a message sent to it moves the clock there.
const UINT kAdvanceMessage = RegisterWindowMessageW(L"LumoraShotsAdvance");
WNDPROC originalProc = nullptr;

LRESULT CALLBACK ShotProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kAdvanceMessage) return TestRuntime::input(window, "advance", nullptr, static_cast<SC_INT>(wParam));
  return CallWindowProcW(originalProc, window, message, wParam, lParam);
}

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
    engine.Init(ShotConfig());
    ASSERT_EQ(engine.Call(L"Init", {}), StringList{});
    window = FindUiWindow();
    ASSERT_NE(window, nullptr);
    originalProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ShotProc)));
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
    SendMessageW(window, kAdvanceMessage, 2000, 0);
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
  SetCursorPos(0, 0);  // no page is hovered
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
