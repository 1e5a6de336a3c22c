// The UI thread's start run directly, without the installer side, so that the
// test holds the channel's handles and can act on the thread before its window
// exists.
#include "UiThread.h"

#include <pthread.h>

#include <cstring>
#include <thread>

namespace {

using components::Core;
using namespace uitest;

GUID hookToken{};

// Runs on the UI thread when its window is created, before the window's first
// message: a request of a type that does not exist, which the window fails on.
LRESULT CALLBACK FailTheWindowsCreation(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND) {
    std::uint8_t forged[17] = {};
    std::memcpy(forged, &hookToken, sizeof hookToken);
    forged[16] = 2;
    COPYDATASTRUCT message{0, sizeof forged, forged};
    SendMessageW(reinterpret_cast<HWND>(wParam), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&message));
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST(CoreStart, AFailureWhileTheWindowIsCreatedFailsTheStart) {
  HANDLE readEnd = nullptr, writeEnd = nullptr;
  ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 0));
  HANDLE events[4] = {};
  for (HANDLE& event : events) event = CreateEventW(nullptr, &event == &events[0], FALSE, nullptr);
  hookToken = components::NewGuid();

  Core::Config config;
  config.name = "Lumora.Core";
  config.module = GetModuleHandleW(nullptr);
  config.bufferSize = 0x10000;
  config.windowClassId = components::NewGuid();
  config.channelToken = hookToken;
  config.replyPipe = writeEnd;
  config.runningEvent = events[0];
  config.processedEvent = events[1];
  config.readRequestEvent = events[2];
  config.responseReadyEvent = events[3];
  config.timeoutMs = 20000;
  config.taskQueueSize = 16;
  config.ui = TestConfig().ui;

  std::thread ui([&config] {
    const HHOOK hook = SetWindowsHookExW(WH_CBT, &FailTheWindowsCreation, nullptr, GetCurrentThreadId());
    Core::Main(std::move(config));
    UnhookWindowsHookEx(hook);
  });
  const HANDLE thread = static_cast<HANDLE>(pthread_gethandle(ui.native_handle()));
  // The thread ends by itself, without ever reporting that it runs.
  const DWORD ended = WaitForSingleObject(thread, 10000);
  EXPECT_EQ(ended, WAIT_OBJECT_0);
  EXPECT_NE(WaitForSingleObject(events[0], 0), WAIT_OBJECT_0);
  if (ended != WAIT_OBJECT_0) PostThreadMessageW(GetThreadId(thread), WM_QUIT, 0, 0);
  ui.join();
  EXPECT_FALSE(Core::Instance().IsInitialized());

  for (HANDLE event : events) CloseHandle(event);
  CloseHandle(writeEnd);
  CloseHandle(readEnd);
}

}  // namespace
