// Both sides of the channel with a real UI thread and window: the installer
// side's Engine talks to the Core, which runs a small test page in the engine.
#include "UiThread.h"

#include <pthread.h>

#include <cstdio>
#include <functional>
#include <thread>

namespace {

using namespace uitest;

class Channel : public testing::Test {
protected:
  void TearDown() override { engine.Reset(); }

  Engine engine;
};

TEST_F(Channel, CallsReachThePageAndItsAnswersComeBack) {
  engine.Init(TestConfig());
  EXPECT_TRUE(engine.IsRunning());
  EXPECT_EQ(engine.Call(L"Init", {}), StringList{});
  EXPECT_EQ(engine.Call(L"Syscall.Echo", {L"a", L""}), (StringList{L"", L"a", L"done"}));
  EXPECT_EQ(engine.Call(L"Brand", {}), (StringList{L"tirvo", L"known"}));
  // One answer per call: the second ResolveSyscall finds nothing pending.
  EXPECT_EQ(engine.Call(L"Twice", {}), StringList{L"one"});
  EXPECT_EQ(engine.Call(L"NotAList", {}), StringList{});
  EXPECT_EQ(engine.Call(L"Echo", {std::wstring(20000, L'x'), L"y"}).size(), 3u);

  wchar_t before[64] = {}, after[64] = {};
  GetClassNameW(FindUiWindow(), before, 64);
  engine.Reset();
  EXPECT_FALSE(engine.IsInitialized());
  EXPECT_EQ(FindUiWindow(), nullptr);
  engine.Init(TestConfig());
  ASSERT_NE(FindUiWindow(), nullptr);
  GetClassNameW(FindUiWindow(), after, 64);
  EXPECT_EQ(std::wstring(after).size(), 43u);  // "WCEX." and a GUID's text
  EXPECT_NE(std::wstring(before), std::wstring(after));
  EXPECT_EQ(engine.Call(L"Init", {}), StringList{});
}

TEST_F(Channel, RefusedCallsSendNothing) {
  EXPECT_EQ(ErrorOf([&] { engine.Call(L"Init", {}); }), "0x0000000000000009 engine/engine:84");
  engine.Init(TestConfig());
  EXPECT_EQ(ErrorOf([&] { engine.Call(L"", {}); }), "0x0000000000000001 engine/engine:85");
  EXPECT_EQ(ErrorOf([&] { engine.Init(TestConfig()); }), "0x0000000000000009 engine/engine:62");
  EXPECT_EQ(engine.Call(L"Init", {}), StringList{});
}

TEST_F(Channel, AScriptErrorClosesTheUi) {
  engine.Init(TestConfig());
  EXPECT_EQ(ErrorOf([&] { engine.Call(L"Fail", {}); }), "0x0000000000000008 engine/engine:116");
  EXPECT_EQ(ErrorOf([&] { engine.Call(L"Init", {}); }), "0x0000000000000008 engine/engine:86");
  engine.Reset();
  engine.Init(TestConfig());
  EXPECT_EQ(engine.Call(L"Init", {}), StringList{});
  // An error after the page has answered closes the UI too, but the answer stands.
  EXPECT_EQ(engine.Call(L"AnswerThenFail", {}), StringList{L"early"});
  EXPECT_EQ(ErrorOf([&] { engine.Call(L"Init", {}); }), "0x0000000000000008 engine/engine:86");
}

// An answer that does not fit into one block, or holds a string that the
// format cannot carry, fails the waiting command at once; the UI goes on.
TEST_F(Channel, AnAnswerThatCannotBeComposedFailsItsCommandOnly) {
  engine.Init(TestConfig());
  // 5 bytes of header and the string's units with their zero unit fill the 64 KiB block to its last byte but one.
  EXPECT_EQ(engine.Call(L"Sized", {L"32764"}), StringList{std::wstring(32764, L'x')});
  for (const StringList& arguments : {StringList{L"Sized", L"32765"}, StringList{L"Sized", L"40000"},
                                      StringList{L"ZeroUnit"}}) {
    const std::wstring name = arguments[0];
    const StringList rest(arguments.begin() + 1, arguments.end());
    EXPECT_EQ(ErrorOf([&] { engine.Call(name, rest); }), "0x0000000000000008 engine/engine:116") << name.size();
    EXPECT_TRUE(engine.IsRunning());
    EXPECT_EQ(engine.Call(L"Echo", {L"a", L"b"}), (StringList{L"b", L"a", L"done"}));
  }
}

TEST_F(Channel, ClosingTheWindowAnswersAWaitingCall) {
  engine.Init(TestConfig());
  std::thread closer([] {
    Sleep(300);
    PostMessageW(FindUiWindow(), WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(ErrorOf([&] { engine.Call(L"Silent", {}); }), "0x0000000000000008 engine/engine:116");
  closer.join();
  EXPECT_FALSE(engine.IsRunning());
  EXPECT_EQ(ErrorOf([&] { engine.Call(L"Init", {}); }), "0x0000000000000008 engine/engine:86");
}

// A box waits for the person however long they take: the sender of its call
// is released before it shows, so no limit of the channel runs out meanwhile,
// and the answer still comes back to the call that asked.
TEST_F(Channel, ACallThatWaitsForAPersonOutlastsTheChannelsLimit) {
  engine.Init(TestConfig(2000));
  EXPECT_EQ(engine.Call(L"Window", {L"ShowWindow"}), StringList{L"undefined"});
  BoxPress press{IDOK, {IDOK}};
  std::thread person([&] {
    Sleep(4000);
    press.Run(FindUiWindow());
  });
  StringList answer;
  const std::string error =
      ErrorOf([&] { answer = engine.Call(L"Box", {L"OK", L"0", L"Message", L"Caption", L"Question", L"Fine"}); });
  person.join();
  EXPECT_EQ(error, "no error");
  EXPECT_EQ(answer, StringList{L"OK"});
  EXPECT_TRUE(press.found);
  EXPECT_EQ(engine.Call(L"Echo", {L"a", L"b"}), (StringList{L"b", L"a", L"done"}));
}

// A wait that does not end within the limit is a hang: the test reports it
// and ends the program, since the hanging thread cannot be taken back.
void ExpectEndsWithin(DWORD limitMs, const std::function<void()>& body) {
  std::thread worker(body);
  const HANDLE handle = static_cast<HANDLE>(pthread_gethandle(worker.native_handle()));
  if (WaitForSingleObject(handle, limitMs) != WAIT_OBJECT_0) {
    ADD_FAILURE() << "still waiting after " << limitMs << " ms";
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), 1);
  }
  worker.join();
}

// The page may refuse the user's close, but neither a shutdown nor the UI's
// failure path: the window goes and the thread ends.
TEST_F(Channel, APageThatRefusesToCloseHoldsNeitherTheShutdownNorTheFailurePath) {
  engine.Init(TestConfig());
  EXPECT_EQ(engine.Call(L"RefuseClose", {}), StringList{});
  SendMessageW(FindUiWindow(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(engine.IsRunning());
  EXPECT_EQ(engine.Call(L"Init", {}), StringList{});
  ExpectEndsWithin(10000, [&] { engine.Reset(); });
  EXPECT_FALSE(engine.IsInitialized());
  EXPECT_EQ(FindUiWindow(), nullptr);

  engine.Init(TestConfig());
  EXPECT_EQ(engine.Call(L"RefuseClose", {}), StringList{});
  EXPECT_EQ(ErrorOf([&] { engine.Call(L"Fail", {}); }), "0x0000000000000008 engine/engine:116");
  ExpectEndsWithin(10000, [&] { engine.Reset(); });
  EXPECT_EQ(FindUiWindow(), nullptr);

  engine.Init(TestConfig());
  EXPECT_EQ(engine.Call(L"Init", {}), StringList{});
}

// The first bytes of the requests the UI window receives, seen from a hook on its thread.
std::vector<std::uint8_t> seenRequest;

LRESULT CALLBACK WatchRequests(int code, WPARAM wParam, LPARAM lParam) {
  const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && message->message == WM_COPYDATA && seenRequest.empty()) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(message->lParam);
    const auto* bytes = static_cast<const std::uint8_t*>(data->lpData);
    seenRequest.assign(bytes, bytes + data->cbData);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(Channel, ARequestOfAnUnknownTypeClosesTheUi) {
  engine.Init(TestConfig());
  const HWND window = FindUiWindow();
  const HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, &WatchRequests, nullptr, GetWindowThreadProcessId(window, nullptr));
  ASSERT_NE(hook, nullptr);
  seenRequest.clear();
  EXPECT_EQ(engine.Call(L"Init", {}), StringList{});
  UnhookWindowsHookEx(hook);
  ASSERT_GE(seenRequest.size(), 17u);
  std::vector<std::uint8_t> forged(seenRequest.begin(), seenRequest.begin() + 17);
  forged[16] = 2;
  COPYDATASTRUCT message{0, static_cast<DWORD>(forged.size()), forged.data()};
  SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&message));
  EXPECT_EQ(ErrorOf([&] { engine.Call(L"Init", {}); }), "0x0000000000000008 engine/engine:86");
}

TEST_F(Channel, AFunctionThePageLacksClosesTheUi) {
  engine.Init(TestConfig());
  EXPECT_EQ(ErrorOf([&] { engine.Call(L"NoSuchCommand", {}); }), "0x0000000000000008 engine/engine:116");
  EXPECT_FALSE(engine.IsRunning());
}

// Messages that are not this channel's requests.
TEST_F(Channel, ForeignAndMalformedRequests) {
  engine.Init(TestConfig());
  const HWND window = FindUiWindow();
  std::uint8_t bytes[40] = {};
  COPYDATASTRUCT shortMessage{0, 16, bytes};
  COPYDATASTRUCT foreign{0, 40, bytes};
  SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&shortMessage));
  SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&foreign));
  EXPECT_TRUE(engine.IsRunning());
  EXPECT_EQ(engine.Call(L"Init", {}), StringList{});
}

TEST(ChannelStart, AUiThreadThatFailsToStartFailsTheStartAtOnce) {
  Engine engine;
  Engine::Config config = TestConfig(600000);
  config.taskQueueSize = 12;  // refused by the UI thread's task queue
  const DWORD started = GetTickCount();
  EXPECT_EQ(ErrorOf([&] { engine.Init(std::move(config)); }), "0x0000000000000008 engine/engine:262");
  EXPECT_LT(GetTickCount() - started, 10000u);
  EXPECT_FALSE(engine.IsInitialized());

  Engine::Config noModule = TestConfig();
  noModule.module = nullptr;
  EXPECT_EQ(ErrorOf([&] { engine.Init(std::move(noModule)); }), "0x0000000000000001 engine/engine:65");
}

// A UI configuration the UI thread would refuse is refused before anything
// starts: no thread, no window, no wait for a start that cannot come.
TEST(ChannelStart, AnInvalidUiConfigurationIsRefusedBeforeAnythingStarts) {
  const std::function<void(components::Core::UiConfig&)> breaks[] = {
      [](auto& ui) { ui.archive.data = nullptr; },
      [](auto& ui) { ui.archive.size = 0; },
      [](auto& ui) { ui.isValidResource = nullptr; },
      [](auto& ui) { ui.isValidResourceUrl = nullptr; },
      [](auto& ui) { ui.getResourceUrl = nullptr; },
  };
  for (std::size_t i = 0; i < std::size(breaks); ++i) {
    SCOPED_TRACE(i);
    Engine engine;
    Engine::Config config = TestConfig(600000);
    breaks[i](config.ui);
    const DWORD started = GetTickCount();
    EXPECT_EQ(ErrorOf([&] { engine.Init(std::move(config)); }), "0x0000000000000001 engine/engine:65");
    EXPECT_LT(GetTickCount() - started, 10000u);
    EXPECT_FALSE(engine.IsInitialized());
    EXPECT_EQ(FindUiWindow(), nullptr);
  }
}

// The options the UI thread gives the engine, read back from the engine library.
TEST(ChannelStart, EngineOptionsFollowDebugAndDirect2D) {
  const auto recorded = reinterpret_cast<ScrtGetRecordedOption_ptr>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"scrt.dll"), "ScrtGetRecordedOption")));
  ASSERT_NE(recorded, nullptr);
  const auto option = [&](SC_UINT number) {
    SC_UINT_PTR value = 0;
    recorded(number, &value);
    return value;
  };
  for (bool flag : {false, true}) {
    Engine engine;
    Engine::Config config = TestConfig();
    config.ui.debug = flag;
    config.ui.useDirect2D = flag;
    engine.Init(std::move(config));
    EXPECT_EQ(option(SCITER_SET_SCRIPT_RUNTIME_FEATURES), flag ? 10u : 8u);
    EXPECT_EQ(option(SCITER_SET_GFX_LAYER), flag ? 3u : 2u);
    EXPECT_EQ(option(SCITER_SET_PX_AS_DIP), 1u);
    EXPECT_EQ(option(SCITER_SET_UX_THEMING), 1u);
    EXPECT_EQ(option(SCITER_SET_DEBUG_MODE), flag ? 1u : 0u);
    engine.Reset();
  }
}

}  // namespace
