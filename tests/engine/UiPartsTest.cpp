/*
 * Exercises three wrappers around Windows state that outlives a single call: the process's DPI
 * awareness, a thread's OLE initialisation and a registered window class. Each is refused a second
 * Init while it is active, and the tests ask Windows itself, where they can, whether the state was
 * really set and released. Log lines and errors are matched by source tag and line, so edits to
 * the components can shift the expected numbers. Some outcomes depend on the Windows version or on
 * whether a window can be created.
 */
#include <engine/components>
#include <engine/winapi>

#include "LogCapture.h"
#include "Raises.h"

#include <gtest/gtest.h>

#include <versionhelpers.h>

#include <thread>

using namespace components;
using qiv::logging::LogLevel;

namespace {

// Wine reports Windows 7 unless told otherwise; the loaders above it give up on the version alone.
bool ReportsWindows10() { return IsWindowsVersionOrGreater(10, 0, 0); }

TEST(DpiAware, ReachesALevelAndLogsIt) {
  LogCapture log;
  DpiAware dpi;
  EXPECT_TRUE(Raises([&] { dpi.EnableNonClientScaling(nullptr); }, "engine/dpi_aware", 39, 9));
  dpi.Init({"Lumora.Core.DpiAware"});
  EXPECT_TRUE(log.Has("engine/dpi_aware", 26, LogLevel::Info, "Init Lumora.Core.DpiAware"));
  if (!IsWindowsVersionOrGreater(6, 3, 0)) {
    // Only the legacy call is offered, and it always answers.
    EXPECT_TRUE(log.Has("engine/dpi_aware", 141, LogLevel::Info, "DPI Awareness Level: SYSTEM_DPI_AWARE"));
  }
  // Counts by prefix because the level reached differs between systems; Init must report exactly
  // one.
  int levelLines = 0;
  for (const Record& r : log.Records())
    if (r.message.rfind("DPI Awareness Level: ", 0) == 0) ++levelLines;
  EXPECT_EQ(levelLines, 1);

  EXPECT_TRUE(Raises([&] { dpi.Init({"Again"}); }, "engine/dpi_aware", 25, 9));
  log.Clear();
  // Only a first-version per-monitor level with the context functions asks for frame scaling.
  dpi.EnableNonClientScaling(nullptr);
  // From Windows 10 on either outcome is accepted, as it depends on the level that was reached.
  if (!ReportsWindows10()) {
    EXPECT_FALSE(log.Has("engine/dpi_aware", 45, LogLevel::Info));
  }
  dpi.Uninit();
  EXPECT_FALSE(dpi.IsInitialized());
  dpi.Uninit();
}

// DPI awareness belongs to the process and outlasts Uninit, so the second Init meets a level
// already set. The log is cleared to judge that Init alone.
TEST(DpiAware, ASecondRunInTheSameProcessStillReachesALevel) {
  LogCapture log;
  DpiAware dpi;
  dpi.Init({"First"});
  dpi.Uninit();
  log.Clear();
  dpi.Init({"Second"});
  EXPECT_FALSE(log.Has("engine/dpi_aware", 143, LogLevel::Info));
}

// OLE is per thread: each case runs on a thread of its own.
template <class Body>
void OnNewThread(Body body) {
  std::thread thread(body);
  thread.join();
}

TEST(OleSetup, TurnsOleOnAndOffForItsThread) {
  OnNewThread([] {
    LogCapture log;
    OleSetup ole;
    ole.Init({"Lumora.Core.OleSetup"});
    EXPECT_TRUE(log.Has("engine/ole_setup", 23, LogLevel::Info, "Init Lumora.Core.OleSetup"));
    EXPECT_TRUE(Raises([&] { ole.Init({"Again"}); }, "engine/ole_setup", 22, 9));
    // S_FALSE means COM was already initialised on this thread. It still adds a count, so the
    // probe has to be undone at once.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
    CoUninitialize();
    ole.Uninit();
    // S_OK means the thread had nothing left. Had the refused second Init added a count, this
    // would be S_FALSE.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    CoUninitialize();
  });
}

// The nested Init gets S_FALSE from OLE, which is a success and must be released once. The
// destructor does that here, as Uninit is not called.
TEST(OleSetup, AlreadyInitialisedCountsAndIsBalancedOnce) {
  OnNewThread([] {
    ASSERT_EQ(OleInitialize(nullptr), S_OK);
    {
      OleSetup ole;
      ole.Init({"Nested"});
    }
    // The caller's own initialisation is still there.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
    CoUninitialize();
    OleUninitialize();
    // Shows the opposite mistake is absent too: a count the wrapper failed to release would give
    // S_FALSE here.
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    CoUninitialize();
  });
}

// OLE needs a single-threaded apartment, so it fails on a multithreaded one. The HRESULT is passed
// on as the error code, and the last CoUninitialize undoes only the test's own call.
TEST(OleSetup, AThreadInTheOtherApartmentModelIsRefused) {
  OnNewThread([] {
    ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
    OleSetup ole;
    EXPECT_TRUE(Raises([&] { ole.Init({"Mta"}); }, "engine/winapi", 418, RPC_E_CHANGED_MODE, qiv::error::HResult));
    EXPECT_FALSE(ole.IsInitialized());
    CoUninitialize();
  });
}

// Default handling is enough: it accepts WM_NCCREATE, without which no window would be created.
LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  return DefWindowProcW(window, message, w, l);
}

WindowClass::Config ClassConfig(const GUID& id) {
  WindowClass::Config config;
  config.name = "Lumora.Core.WindowClass";
  // Not the size of a WNDCLASSEXW, which RegisterClassExW would refuse.
  config.wc.cbSize = 7;
  config.wc.lpfnWndProc = Procedure;
  config.wc.hInstance = GetModuleHandleW(nullptr);
  config.id = id;
  return config;
}

TEST(WindowClass, RefusesAnIncompleteConfiguration) {
  WindowClass::Config noId = ClassConfig(GUID_NULL);
  WindowClass::Config noProcedure = ClassConfig(NewGuid());
  noProcedure.wc.lpfnWndProc = nullptr;
  WindowClass::Config noInstance = ClassConfig(NewGuid());
  noInstance.wc.hInstance = nullptr;
  // Each configuration lacks one required part, and all three are caught by the same check, after
  // the init line. They are moved from, so each serves once.
  for (WindowClass::Config* config : {&noId, &noProcedure, &noInstance}) {
    LogCapture log;
    WindowClass windowClass;
    EXPECT_TRUE(Raises([&] { windowClass.Init(std::move(*config)); }, "engine/window_class", 18, 1));
    EXPECT_TRUE(log.Has("engine/window_class", 17, LogLevel::Info, "Init Lumora.Core.WindowClass"));
    EXPECT_FALSE(windowClass.IsInitialized());
  }
}

TEST(WindowClass, RegistersUnderTheGuidNameAndUnregisters) {
  const GUID id = NewGuid();
  const std::wstring name = MakeWindowClassName(id);
  WindowClass windowClass;
  EXPECT_TRUE(Raises([&] { windowClass.MakeWindow({}); }, "engine/window_class", 51, 9));
  EXPECT_TRUE(Raises([&] { windowClass.ClassName(); }, "engine/window_class", 41, 9));
  windowClass.Init(ClassConfig(id));
  EXPECT_EQ(windowClass.ClassName(), name);
  // 43 fits a five-character prefix such as "WCEX." and the 38 characters of a GUID in braces.
  EXPECT_EQ(windowClass.ClassName().size(), 43u);
  WNDCLASSEXW found{};
  found.cbSize = sizeof found;
  // Registered although the caller's cbSize was wrong: Init sets it.
  EXPECT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), name.c_str(), &found));
  EXPECT_TRUE(Raises([&] { windowClass.Init(ClassConfig(id)); }, "engine/window_class", 16, 9));

  // The same name cannot be registered twice; the failed Init rolls back and leaves nothing.
  WindowClass twin;
  EXPECT_TRUE(Raises([&] { twin.Init(ClassConfig(id)); }, "engine/winapi", 199, ERROR_CLASS_ALREADY_EXISTS,
                     qiv::error::Win32));
  EXPECT_FALSE(twin.IsInitialized());

  windowClass.Uninit();
  // Asks Windows rather than the object, so a class left registered would show.
  EXPECT_FALSE(GetClassInfoExW(GetModuleHandleW(nullptr), name.c_str(), &found));
  windowClass.Uninit();
}

TEST(WindowClass, MakesWindowsOfTheClass) {
  WindowClass windowClass;
  const GUID id = NewGuid();
  windowClass.Init(ClassConfig(id));
  HWND window = nullptr;
  try {
    // A zero-sized popup that is never shown; where the session allows no windows, the test is
    // skipped instead of failing.
    window = windowClass.MakeWindow({WS_POPUP, 0, 0, 0, 0, nullptr});
  } catch (const qiv::error::Exception& e) {
    GTEST_SKIP() << "no window can be made here: " << e.what();
  }
  EXPECT_EQ(FindWindowExW(nullptr, nullptr, MakeWindowClassName(id).c_str(), nullptr), window);

  LogCapture log;
  // Windows does not unregister a class while a window of it exists. Uninit logs that instead of
  // raising, and still ends uninitialised.
  windowClass.Uninit();
  EXPECT_TRUE(log.Has("engine/winapi", 213, LogLevel::Error));
  EXPECT_FALSE(windowClass.IsInitialized());
  // The window has to go first. That unregistering then succeeds proves the class was still there,
  // and it cleans up for later tests.
  DestroyWindow(window);
  EXPECT_TRUE(UnregisterClassW(MakeWindowClassName(id).c_str(), GetModuleHandleW(nullptr)));
}

}  // namespace
