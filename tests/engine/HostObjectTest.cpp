// The host object's functions as a page calls them, acting on the real main window.
#include "UiThread.h"

#include <thread>

namespace {

using namespace uitest;

// Each test runs a fresh engine. Commands go in through engine.Call, and their effect is read back
// from the real window with Win32 calls, so a test sees what a user would see and not only what
// the engine answers.
class HostObject : public testing::Test {
protected:
  void SetUp() override {
    engine.Init(TestConfig());
    // The window can be looked up only after Init. If it is missing, the fatal assertion skips the
    // test body, while TearDown still runs and resets the engine.
    window = FindUiWindow();
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override { engine.Reset(); }

  std::wstring Window(const wchar_t* name) { return engine.Call(L"Window", {name}).at(0); }
  // The function name travels as the first string and its arguments follow, so
  // Resource(L"GetResourceUrl", {L"main.htm"}) sends two strings. An empty answer list makes at(0)
  // throw, which fails the test.
  std::wstring Resource(const std::wstring& name, const StringList& argument = {}) {
    StringList arguments{name};
    arguments.insert(arguments.end(), argument.begin(), argument.end());
    return engine.Call(L"Resource", arguments).at(0);
  }
  // Windows keeps WS_CLIPSIBLINGS on every top-level window, whatever style it is given.
  DWORD Style() const { return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & ~WS_CLIPSIBLINGS; }

  Engine engine;
  HWND window = nullptr;
};

RECT PrimaryWorkArea() {
  MONITORINFO monitor{};
  // GetMonitorInfoW needs cbSize filled in beforehand. The point (0, 0) lies on the primary
  // display, whose top left corner is the origin of the virtual screen.
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &monitor);
  return monitor.rcWork;
}

TEST_F(HostObject, CentresOnThePrimaryDisplayWithinItsWorkArea) {
  const RECT area = PrimaryWorkArea();
  // An even size, an odd size that shows how halves are rounded, and one larger than most screens,
  // to bring the clamping into play.
  for (SIZE size : {SIZE{400, 265}, SIZE{801, 601}, SIZE{5000, 4000}}) {
    SetWindowPos(window, nullptr, 7, 9, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    RECT given{};
    GetWindowRect(window, &given);  // Windows may keep a window smaller than asked
    size = {given.right - given.left, given.bottom - given.top};
    EXPECT_EQ(Window(L"CenterWindowOnPrimaryDisplay"), L"undefined");
    RECT placed{};
    GetWindowRect(window, &placed);
    // Area and window are halved separately with integer division. With an area from 0 to 1920 and
    // a width of 801 this gives 960 - 400 = 560; halving the difference instead would give 559.
    std::int32_t x = (area.left + area.right) / 2 - size.cx / 2;
    std::int32_t y = (area.top + area.bottom) / 2 - size.cy / 2;
    components::ClampToWorkArea(x, y, size.cx, size.cy, area);
    EXPECT_EQ(placed.left, x) << size.cx;
    EXPECT_EQ(placed.top, y) << size.cx;
    EXPECT_EQ(placed.right - placed.left, size.cx);
  }
}

// The steps build on each other: the window starts hidden after Init, and each check relies on the
// state left by the command before it.
TEST_F(HostObject, ShowHideMinimiseRestore) {
  EXPECT_FALSE(IsWindowVisible(window));
  Window(L"ShowWindow");
  EXPECT_TRUE(IsWindowVisible(window));
  Window(L"MinimizeWindow");
  EXPECT_TRUE(IsIconic(window));
  Window(L"RestoreWindow");
  EXPECT_FALSE(IsIconic(window));
  Window(L"HideWindow");
  EXPECT_FALSE(IsWindowVisible(window));
}

TEST_F(HostObject, BorderStylesBeforeAndAfterEachCommand) {
  // 0x00CA0000 is WS_CAPTION, WS_SYSMENU and WS_MINIMIZEBOX together. There is no sizing frame and
  // no maximise box.
  EXPECT_EQ(Style(), 0x00CA0000u);
  Window(L"HideWindowBorder");  // hidden: only the style changes
  EXPECT_EQ(Style(), static_cast<DWORD>(WS_POPUP));
  EXPECT_FALSE(IsWindowVisible(window));
  Window(L"ShowWindowBorder");
  EXPECT_EQ(Style(), 0x00CA0000u);
  Window(L"ShowWindow");
  Window(L"HideWindowBorder");  // shown: the new frame is shown at once
  EXPECT_EQ(Style(), static_cast<DWORD>(WS_POPUP | WS_VISIBLE));
  // Hiding a border that is already hidden must change nothing, in particular not the visible bit.
  Window(L"HideWindowBorder");
  EXPECT_EQ(Style(), static_cast<DWORD>(WS_POPUP | WS_VISIBLE));
  Window(L"ShowWindowBorder");
  EXPECT_EQ(Style(), 0x00CA0000u | WS_VISIBLE);
}

TEST_F(HostObject, CloseButtonThroughTheSystemMenu) {
  // FALSE asks for the window's current menu; TRUE would reset it to the default and undo the
  // state being tested. The menu is fetched anew at each call, as the border may have changed in
  // between.
  const auto greyed = [&] { return (GetMenuState(GetSystemMenu(window, FALSE), SC_CLOSE, MF_BYCOMMAND) & MF_GRAYED) != 0; };
  Window(L"DisableWindowCloseButton");
  EXPECT_TRUE(greyed());
  // Without its border the window has no WS_SYSMENU style, yet enabling the close button must
  // still reach the menu.
  Window(L"HideWindowBorder");
  Window(L"EnableWindowCloseButton");
  EXPECT_FALSE(greyed());
}

// Wrong or missing arguments answer "false" or "undefined" and raise nothing. Resource names are
// case-sensitive: main.htm is found, Main.htm is not.
TEST_F(HostObject, ResourcesBrandAndFlagsWithGoodAndWrongArguments) {
  struct Case {
    const wchar_t* function;
    StringList argument;
    const wchar_t* answer;
  } cases[] = {
      {L"GetBrand", {}, L"tirvo"},
      {L"IsValidResource", {L"main.htm"}, L"true"},
      {L"IsValidResource", {L"Main.htm"}, L"false"},
      {L"IsValidResource", {L""}, L"false"},
      {L"IsValidResource", {}, L"false"},
      {L"IsValidResourceUrl", {L"this://app/main.htm"}, L"true"},
      {L"IsValidResourceUrl", {L"this://app/"}, L"false"},
      {L"GetResourceUrl", {L"main.htm"}, L"this://app/main.htm"},
      {L"GetResourceUrl", {L"nope.htm"}, L"undefined"},
      {L"GetResourceUrl", {}, L"undefined"},
      {L"EnableWindowLayoutRTL", {}, L"undefined"},
      {L"DisableWindowLayoutRTL", {}, L"undefined"},
      {L"IsEngineShuttingDown", {}, L"false"},
  };
  // The style is compared across the whole table, so neither the queries nor the two layout calls
  // may alter the GWL_STYLE bits.
  const DWORD style = Style();
  for (const Case& c : cases) EXPECT_EQ(Resource(c.function, c.argument), c.answer) << c.function;
  EXPECT_EQ(Style(), style);
}

TEST_F(HostObject, EachMessageBoxKindWithThePagesLabels) {
  SetWindowPos(window, nullptr, 100, 80, 400, 265, SWP_NOZORDER | SWP_NOACTIVATE);
  Window(L"ShowWindow");
  // Labels and ids are matched by index: labels[i] is the text expected on the button ids[i]. The
  // button to press is given as its id, and the result is the name the page gets back for it.
  struct Case {
    const wchar_t* kind;
    StringList labels;
    std::vector<int> ids;
    int press;
    const wchar_t* result;
  } cases[] = {
      {L"OK", {L"Fine"}, {IDOK}, IDOK, L"OK"},
      {L"OKCancel", {L"Gut", L"Abbrechen"}, {IDOK, IDCANCEL}, IDCANCEL, L"Cancel"},
      {L"AbortRetryIgnore", {L"A", L"R", L"I"}, {IDABORT, IDRETRY, IDIGNORE}, IDRETRY, L"Retry"},
      {L"YesNoCancel", {L"Si", L"No", L"Annulla"}, {IDYES, IDNO, IDCANCEL}, IDYES, L"Yes"},
      {L"YesNo", {L"Ja", L"Nein"}, {IDYES, IDNO}, IDNO, L"No"},
      {L"RetryCancel", {L"Again", L""}, {IDRETRY, IDCANCEL}, IDRETRY, L"Retry"},
  };
  for (const Case& c : cases) {
    BoxPress press{c.press, c.ids};
    // The box call does not return until a button is pressed, so the pressing has to happen on a
    // second thread that is started first.
    std::thread person([&] { press.Run(window); });
    StringList arguments{c.kind, L"0", L"Message", L"Caption", L"Question"};
    arguments.insert(arguments.end(), c.labels.begin(), c.labels.end());
    const StringList answer = engine.Call(L"Box", arguments);
    // Joining comes before any field of press is read, because the other thread fills them in. It
    // also has to happen before an assertion can leave the loop, as destroying a joinable thread
    // ends the process.
    person.join();
    ASSERT_TRUE(press.found) << c.kind;
    EXPECT_EQ(answer, StringList{c.result}) << c.kind;
    // An empty label counts as a label: the second button of RetryCancel must show empty text, not
    // a default caption.
    for (std::size_t i = 0; i < c.ids.size(); ++i) EXPECT_EQ(press.texts[c.ids[i]], c.labels[i]) << c.kind;
    RECT owner{};
    GetWindowRect(window, &owner);
    const int width = press.box.right - press.box.left;
    // The box is centred over its owner, not over the screen. An owner from 100 to 500 has its
    // centre at 300, so a box 200 wide starts at 200.
    EXPECT_EQ(press.box.left, (owner.left + owner.right) / 2 - width / 2) << c.kind;
  }
  // A wrong number of strings shows no box.
  EXPECT_EQ(engine.Call(L"Box", {L"OK", L"0", L"Message", L"Caption", L"Question", L"OK", L"Extra"}),
            StringList{L"undefined"});
  EXPECT_EQ(engine.Call(L"Box", {L"YesNo", L"0", L"Message", L"Caption"}), StringList{L"undefined"});
}

}  // namespace
