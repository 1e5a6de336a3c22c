// A host of the engine, the way the plug-in's UI thread uses it: a window
// whose procedure gives the engine the first look at every message, a host
// callback serving the UI archive, an element procedure answering "GetHost"
// with an object of native functions, and calls of the page's functions.
#include <scrt_api.h>

#include "../../ProgramFolder.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

std::wstring TextOf(ISciterAPI* api, const SCITER_VALUE& v) {
  SCITER_VALUE copy;
  api->ValueInit(&copy);
  api->ValueCopy(&copy, &v);
  api->ValueToString(&copy, CVT_SIMPLE);
  LPCWSTR chars = nullptr;
  UINT count = 0;
  api->ValueStringData(&copy, &chars, &count);
  std::wstring text(chars ? chars : L"", count);
  api->ValueClear(&copy);
  return text;
}

std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

class HostWindow : public testing::Test {
protected:
  static void SetUpTestSuite() {
    module = LoadLibraryW(testsupport::BesideTheProgram(L"scrt-test.dll").c_str());
    ASSERT_NE(module, nullptr);
    api = reinterpret_cast<SciterAPI_ptr>(reinterpret_cast<void*>(GetProcAddress(module, "SciterAPI")))();
    input = reinterpret_cast<ScrtTestInput_ptr>(reinterpret_cast<void*>(GetProcAddress(module, "ScrtTestInput")));
    ASSERT_NE(input, nullptr);
  }
  static void TearDownTestSuite() { FreeLibrary(module); }

  void SetUp() override {
    current = this;
    // The quit message of an earlier test's window is not this test's.
    MSG stale;
    while (PeekMessageW(&stale, nullptr, 0, 0, PM_REMOVE)) {
    }
    archiveBytes = testsupport::ReadBytes(testsupport::BesideTheProgram(L"app.sar"));
    archive = api->SciterOpenArchive(reinterpret_cast<SC_LPCBYTE>(archiveBytes.data()),
                                     static_cast<UINT>(archiveBytes.size()));
    ASSERT_NE(archive, nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WindowProcedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"ScrtHostWindowTest";
    RegisterClassExW(&wc);
    taskMessage = RegisterWindowMessageW(L"ScrtHostWindowTest.Task");
    window = CreateWindowExW(0, wc.lpszClassName, L"", 0x00CA0000, 0, 0, 0, 0, nullptr, nullptr, wc.hInstance,
                             nullptr);
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    if (IsWindow(window)) DestroyWindow(window);
    api->SciterCloseArchive(archive);
    UnregisterClassW(L"ScrtHostWindowTest", GetModuleHandleW(nullptr));
    current = nullptr;
  }

  // Starts the UI as the plug-in's first task does.
  void Start() {
    api->SciterSetCallback(window, HostCallback, this);
    ASSERT_EQ(api->SciterWindowAttachEventHandler(window, ElementProcedure, this, HANDLE_ALL), SCDOM_OK);
    SCITER_VALUE vars, key, brand;
    api->ValueInit(&vars);
    api->ValueInit(&key);
    api->ValueInit(&brand);
    api->ValueStringDataSet(&key, L"brand", 5, 0);
    api->ValueStringDataSet(&brand, L"tirvo", 5, 0);
    api->ValueSetValueToKey(&vars, &key, &brand);
    ASSERT_TRUE(api->SciterSetMediaVars(window, &vars));
    api->ValueClear(&key);
    api->ValueClear(&brand);
    api->ValueClear(&vars);
    ASSERT_TRUE(api->SciterLoadFile(window, L"this://app/main.htm"));
  }

  // Calls a page function with string arguments; the result's text, or "error: " and its text.
  std::string Call(const char* name, std::vector<std::wstring> args = {}, BOOL* ok = nullptr) {
    std::vector<SCITER_VALUE> argv(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
      api->ValueInit(&argv[i]);
      api->ValueStringDataSet(&argv[i], args[i].c_str(), static_cast<UINT>(args[i].size()), 0);
    }
    SCITER_VALUE result;
    api->ValueInit(&result);
    BOOL done = api->SciterCall(window, name, static_cast<UINT>(argv.size()), argv.empty() ? nullptr : argv.data(),
                                &result);
    if (ok) *ok = done;
    UINT type = 0, units = 0;
    api->ValueType(&result, &type, &units);
    std::string text = (type == T_STRING && units == UT_STRING_ERROR ? "error: " : "") + Narrow(TextOf(api, result));
    for (auto& a : argv) api->ValueClear(&a);
    api->ValueClear(&result);
    return text;
  }

  // Runs the window's messages until none is waiting or the window is gone.
  void Pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        quit = true;
        break;
      }
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }

  // Runs messages, timers included, until the page has answered or a second has passed.
  void PumpUntilAnswered() {
    for (int i = 0; i < 100 && answers.empty() && !quit; ++i) {
      Pump();
      Sleep(10);
    }
  }

  std::string TakeAnswers() {
    std::string all;
    for (auto& a : answers) all += (all.empty() ? "" : " / ") + a;
    answers.clear();
    return all;
  }

  static LRESULT CALLBACK WindowProcedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    BOOL handled = FALSE;
    LRESULT result = api->SciterProcND(hwnd, msg, wParam, lParam, &handled);
    if (current) current->seen.push_back({msg, handled != 0});
    if (handled) return result;
    if (msg == WM_DESTROY) {
      PostQuitMessage(0);
      return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
  }

  static UINT SCAPI HostCallback(LPSCITER_CALLBACK_NOTIFICATION pns, void* param) {
    auto* self = static_cast<HostWindow*>(param);
    self->codes.insert(pns->code);
    if (pns->code != SC_LOAD_DATA) return 0;
    auto* load = reinterpret_cast<SCN_LOAD_DATA*>(pns);
    std::wstring uri = load->uri;
    self->requested.push_back(Narrow(uri));
    const std::wstring prefix = L"this://app/";
    SC_LPCBYTE data = nullptr;
    UINT size = 0;
    if (uri.rfind(prefix, 0) != 0 || !api->SciterGetArchiveItem(self->archive, uri.c_str() + prefix.size(), &data, &size))
      return LOAD_DISCARD;
    EXPECT_TRUE(api->SciterDataReady(load->hwnd, load->uri, data, size));
    return LOAD_OK;
  }

  static SC_BOOL SCAPI ElementProcedure(void* tag, HELEMENT, UINT group, void* params) {
    auto* self = static_cast<HostWindow*>(tag);
    if (group == SUBSCRIPTIONS_REQUEST) {
      *static_cast<UINT*>(params) = HANDLE_ALL;
      return TRUE;
    }
    self->groups.insert(group);
    if (group != HANDLE_SCRIPTING_METHOD_CALL) return FALSE;
    auto* call = static_cast<SCRIPTING_METHOD_PARAMS*>(params);
    if (std::string(call->name) == "GiveHeld" && call->argc == 1) {
      self->MakeHeld(TextOf(api, call->argv[0]), call->result);
      return TRUE;
    }
    if (std::string(call->name) != "GetHost" || call->argc != 0) return FALSE;
    ++self->hostRequests;
    SCITER_VALUE host;
    api->ValueInit(&host);
    self->AddFunction(host, L"ResolveSyscall", ResolveSyscall);
    self->AddFunction(host, L"GetBrand", GetBrand);
    self->AddFunction(host, L"GiveHeld", GiveHeld);
    api->ValueCopy(&call->result, &host);
    api->ValueClear(&host);
    return TRUE;
  }

  void AddFunction(SCITER_VALUE& host, const wchar_t* name, NATIVE_FUNCTOR_INVOKE* invoke) {
    SCITER_VALUE key, fn;
    api->ValueInit(&key);
    api->ValueInit(&fn);
    api->ValueStringDataSet(&key, name, static_cast<UINT>(wcslen(name)), 0);
    api->ValueNativeFunctorSet(&fn, invoke, nullptr, this);
    api->ValueSetValueToKey(&host, &key, &fn);
    api->ValueClear(&key);
    api->ValueClear(&fn);
  }

  // The page's answer: its strings, joined.
  static void SCAPI ResolveSyscall(void* tag, UINT argc, const SCITER_VALUE* argv, SCITER_VALUE*) {
    auto* self = static_cast<HostWindow*>(tag);
    std::string joined;
    INT n = 0;
    if (argc > 0 && api->ValueElementsCount(&argv[0], &n) == HV_OK) {
      for (INT i = 0; i < n; ++i) {
        SCITER_VALUE item;
        api->ValueInit(&item);
        api->ValueNthElementValue(&argv[0], i, &item);
        joined += (i ? "|" : "") + Narrow(TextOf(api, item));
        api->ValueClear(&item);
      }
    }
    self->answers.push_back(joined);
  }

  static void SCAPI GetBrand(void*, UINT, const SCITER_VALUE*, SCITER_VALUE* result) {
    api->ValueStringDataSet(result, L"tirvo", 5, 0);
  }

  static void SCAPI GiveHeld(void* tag, UINT argc, const SCITER_VALUE* argv, SCITER_VALUE* result) {
    if (argc == 1) static_cast<HostWindow*>(tag)->MakeHeld(TextOf(api, argv[0]), *result);
  }

  static void SCAPI CountRelease(void* tag) { ++static_cast<HostWindow*>(tag)->released; }

  // A native function whose release is counted and a text of 3 Mi characters,
  // as [function, text] ("flat"), [[function, text]] ("nested") or
  // {held: [function, text]} ("map").
  void MakeHeld(const std::wstring& shape, SCITER_VALUE& out) {
    SCITER_VALUE fn, text, pair, key;
    for (SCITER_VALUE* v : {&fn, &text, &pair, &key}) api->ValueInit(v);
    api->ValueNativeFunctorSet(&fn, GetBrand, CountRelease, this);
    ++made;
    const std::wstring letters(3 << 20, L'x');
    api->ValueStringDataSet(&text, letters.c_str(), static_cast<UINT>(letters.size()), 0);
    api->ValueNthElementValueSet(&pair, 0, &fn);
    api->ValueNthElementValueSet(&pair, 1, &text);
    if (shape == L"flat") {
      api->ValueCopy(&out, &pair);
    } else if (shape == L"nested") {
      api->ValueNthElementValueSet(&out, 0, &pair);
    } else {
      api->ValueStringDataSet(&key, L"held", 4, 0);
      api->ValueSetValueToKey(&out, &key, &pair);
    }
    for (SCITER_VALUE* v : {&fn, &text, &pair, &key}) api->ValueClear(v);
  }

  static inline HMODULE module = nullptr;
  static inline ISciterAPI* api = nullptr;
  static inline ScrtTestInput_ptr input = nullptr;
  static inline HostWindow* current = nullptr;

  std::vector<std::uint8_t> archiveBytes;
  HSARCHIVE archive = nullptr;
  HWND window = nullptr;
  UINT taskMessage = 0;
  std::set<UINT> codes, groups;
  std::vector<std::string> requested, answers;
  std::vector<std::pair<UINT, bool>> seen;
  int hostRequests = 0;
  int made = 0, released = 0;  // native functions of MakeHeld
  bool quit = false;
};

TEST_F(HostWindow, ServesThePageAnswersGetHostAndGetsTheStringListBack) {
  Start();
  EXPECT_EQ(requested, (std::vector<std::string>{"this://app/main.htm", "this://app/main.css", "this://app/gen/kernel.js",
                                                 "this://app/gen/next.js", "this://app/pages/welcome.htm"}));
  EXPECT_EQ(hostRequests, 1);
  EXPECT_EQ(Call("Syscall.GetList", {L"Event:Init", L"Second"}), "answered");
  EXPECT_EQ(TakeAnswers(), "Event:Init|Second|tirvo|true");

  BOOL ok = FALSE;
  EXPECT_EQ(Call("Syscall.Fail", {}, &ok), "error: this://app/gen/kernel.js(39): broken");
  EXPECT_TRUE(ok);
  Call("Syscall.Missing", {}, &ok);
  EXPECT_FALSE(ok);

  // Only notifications a host knows, and the element events it subscribed to.
  EXPECT_EQ(codes, (std::set<UINT>{SC_LOAD_DATA, SC_DATA_LOADED}));
  EXPECT_EQ(groups, (std::set<UINT>{HANDLE_SCRIPTING_METHOD_CALL}));

  // The host's own messages are never taken from it.
  seen.clear();
  SendMessageW(window, WM_COPYDATA, 0, 0);
  SendMessageW(window, taskMessage, 0, 0);
  EXPECT_EQ(seen, (std::vector<std::pair<UINT, bool>>{{WM_COPYDATA, false}, {taskMessage, false}}));
}

TEST_F(HostWindow, UserInputAndTheClockReachThePage) {
  Start();
  EXPECT_TRUE(input(window, "check", L"#agree", 1));
  EXPECT_TRUE(input(window, "click", L"#next", 0));
  EXPECT_EQ(TakeAnswers(), "Event:Next|Agree:Yes|Page:welcome");
  EXPECT_FALSE(input(window, "click", L"#missing", 0));
  EXPECT_TRUE(input(window, "choose", L"#language", 1));
  EXPECT_EQ(TakeAnswers(), "Event:Language 1|Agree:Yes|Page:welcome");
  // From the dropdown, Tab goes round to the button and on to the check box; Space unchecks it.
  EXPECT_TRUE(input(window, "key", nullptr, VK_TAB));
  EXPECT_TRUE(input(window, "key", nullptr, VK_TAB));
  EXPECT_TRUE(input(window, "key", nullptr, VK_SPACE));
  EXPECT_TRUE(input(window, "click", L"#next", 0));
  EXPECT_EQ(TakeAnswers(), "Event:Next|Agree:No|Page:welcome");

  Call("Syscall.Animate");
  EXPECT_TRUE(input(window, "advance", nullptr, 50));
  EXPECT_EQ(TakeAnswers(), "");
  EXPECT_TRUE(input(window, "advance", nullptr, 100));
  EXPECT_EQ(TakeAnswers(), "Event:Animated|Agree:No|Page:welcome");

  // A new display scale reaches the page's "1in".
  RECT suggested{0, 0, 100, 100};
  SendMessageW(window, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(TakeAnswers(), "Event:Dpi 144|Agree:No|Page:welcome");
}

TEST_F(HostWindow, ScriptValuesReachTheHostAsMapsAndArrays) {
  Start();
  SCITER_VALUE n, result, key, item;
  for (SCITER_VALUE* v : {&n, &result, &key, &item}) api->ValueInit(v);
  api->ValueIntDataSet(&n, 41, T_INT, 0);
  ASSERT_TRUE(api->SciterCall(window, "Syscall.Info", 1, &n, &result));
  UINT type = 0, units = 0;
  api->ValueType(&result, &type, &units);
  EXPECT_EQ(type, static_cast<UINT>(T_MAP));
  INT count = 0;
  api->ValueElementsCount(&result, &count);
  ASSERT_EQ(count, 3);
  api->ValueNthElementKey(&result, 0, &key);
  api->ValueNthElementValue(&result, 0, &item);
  EXPECT_EQ(TextOf(api, key), L"page");
  EXPECT_EQ(TextOf(api, item), L"welcome");
  api->ValueNthElementValue(&result, 1, &item);
  EXPECT_EQ(TextOf(api, item), L"42,two,true");
  api->ValueNthElementValue(&result, 2, &item);
  api->ValueType(&item, &type, &units);
  api->ValueElementsCount(&item, &count);
  EXPECT_EQ(type, static_cast<UINT>(T_ARRAY));
  EXPECT_EQ(count, 0);
  for (SCITER_VALUE* v : {&n, &result, &key, &item}) api->ValueClear(v);
}

// What a host gives a script is charged to the script's memory limit; when it
// does not fit, the script fails and the host's values are all let go.
// From a method of the view or a native function of the host, in each shape.
class HostValuesPastTheLimit : public HostWindow,
                               public testing::WithParamInterface<std::pair<const wchar_t*, const wchar_t*>> {};

TEST_P(HostValuesPastTheLimit, AreAllLetGo) {
  Start();
  EXPECT_EQ(Call("Syscall.TakeWhenFull", {GetParam().first, GetParam().second}),
            "error: this://app/gen/kernel.js(46): Script uses too much memory");
  DestroyWindow(window);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(released, made);
}

INSTANTIATE_TEST_SUITE_P(HostWindow, HostValuesPastTheLimit,
                         testing::Values(std::pair{L"view", L"flat"}, std::pair{L"view", L"nested"},
                                         std::pair{L"view", L"map"}, std::pair{L"host", L"flat"},
                                         std::pair{L"host", L"nested"}, std::pair{L"host", L"map"}));

TEST_F(HostWindow, PagesDressTheWindow) {
  Start();
  EXPECT_EQ(Call("Syscall.Dress"), "320,240,40");
  // Geometry comes from the window's layout: width, height, the left edge relative to the element itself,
  // the width measured in the client area, and the width inside the border and padding.
  EXPECT_EQ(Call("Syscall.Boxes"), "120,30,0,120,108");
  wchar_t caption[32] = {};
  GetWindowTextW(window, caption, 32);
  EXPECT_STREQ(caption, L"Setup");
  EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), 0);
  EXPECT_NE(SendMessageW(window, WM_GETICON, ICON_BIG, 0), 0);
  EXPECT_EQ(GetWindowLongPtrW(window, GWL_STYLE) & WS_CAPTION, 0);
  // The smallest size the user may give it is the page's client area.
  MINMAXINFO info{};
  SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  RECT outer{0, 0, 300, 200};
  AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)), FALSE, 0);
  EXPECT_EQ(info.ptMinTrackSize.x, outer.right - outer.left);
  EXPECT_EQ(info.ptMinTrackSize.y, outer.bottom - outer.top);
}

TEST_F(HostWindow, ClosingAsksThePageWhichRefusesThenAllows) {
  Start();
  EXPECT_TRUE(input(window, "close", L"by-chrome", 0));
  EXPECT_TRUE(IsWindow(window));
  EXPECT_EQ(TakeAnswers(), "Event:Closing by-chrome|Agree:No|Page:welcome");

  // A script's own close asks the page too, once the script has returned.
  Call("Syscall.CloseByCode");
  EXPECT_EQ(TakeAnswers(), "");
  PumpUntilAnswered();
  EXPECT_EQ(TakeAnswers(), "Event:Closing by-code|Agree:No|Page:welcome");
  EXPECT_TRUE(IsWindow(window));

  Call("Syscall.AllowClose");
  EXPECT_TRUE(input(window, "close", L"by-chrome", 0));
  EXPECT_FALSE(IsWindow(window));
  Pump();
  EXPECT_TRUE(quit);
  EXPECT_EQ(TakeAnswers(), "Event:Closing by-chrome|Agree:No|Page:welcome / Detached next");
  EXPECT_TRUE(codes.count(SC_ENGINE_DESTROYED));
  // The engine of a destroyed window is gone: its members refuse.
  EXPECT_EQ(Call("Syscall.GetList"), "undefined");
}

TEST(ShippedEngine, HasNoTestInput) {
  HMODULE shipped = LoadLibraryW(testsupport::BesideTheProgram(L"scrt.dll").c_str());
  ASSERT_NE(shipped, nullptr);
  EXPECT_NE(GetProcAddress(shipped, "SciterAPI"), nullptr);
  EXPECT_EQ(GetProcAddress(shipped, "ScrtTestInput"), nullptr);
  FreeLibrary(shipped);
}

}  // namespace
