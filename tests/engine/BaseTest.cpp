/*
 * Checks the engine's basic helpers: GUID text, narrowing, scope guards, process launching and the
 * wrappers round Windows calls. A failing wrapper either raises an exception or logs and returns
 * an empty result, and the tests hold it to an engine file, a line and mostly a code. Those line
 * numbers belong to the engine sources, so moving code there means changing the numbers here. A
 * LogCapture is made before the call under test, so that Has can find what the call logged.
 */
#include <engine/components>
#include <engine/winapi>

#include "LogCapture.h"
#include "Raises.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace components;
using qiv::logging::LogLevel;

namespace {

// All sixteen bytes differ, so a swapped or misplaced field shows up in the text.
const GUID kSample = {0x00112233, 0x4455, 0x6677, {0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}};

TEST(Guids, TextIsTheBracedUpperCaseForm) {
  EXPECT_EQ(GuidToString(GUID_NULL), L"{00000000-0000-0000-0000-000000000000}");
  EXPECT_EQ(GuidToString(kSample), L"{00112233-4455-6677-8899-AABBCCDDEEFF}");
  EXPECT_EQ(MakeWindowClassName(kSample), L"WCEX.{00112233-4455-6677-8899-AABBCCDDEEFF}");
  // 5 characters of prefix and 38 of braced GUID make 43; the 38 are 32 digits, 4 dashes and 2
  // braces.
  EXPECT_EQ(MakeTaskMessageName(kSample).size(), 43u);
  EXPECT_EQ(MakeTaskMessageName(kSample).substr(0, 5), L"WMSG.");
  const std::wstring fresh = GuidToString(NewGuid());
  EXPECT_EQ(fresh.size(), 38u);
  EXPECT_EQ(fresh.find_first_of(L"abcdef"), std::wstring::npos);
}

TEST(Guids, NewOnesDifferAndComparisonsHold) {
  const GUID a = NewGuid();
  const GUID b = NewGuid();
  EXPECT_TRUE(IsNonNullGuid(a));
  EXPECT_FALSE(IsNonNullGuid(GUID_NULL));
  EXPECT_TRUE(GuidEquals(a, a));
  EXPECT_FALSE(GuidEquals(a, b));
  GUID copy = kSample;
  EXPECT_TRUE(GuidEquals(copy, kSample));
  // Turns the last byte from 0xFF into 0xFE, which a comparison that stopped before the sixteenth
  // byte would miss.
  copy.Data4[7] ^= 1;
  EXPECT_FALSE(GuidEquals(copy, kSample));
}

TEST(ToNarrow, ConvertsWithoutATerminator) {
  // The old text is there to show that an empty input clears the output instead of leaving it
  // alone.
  std::string out = "previous";
  ToNarrow(L"", out);
  EXPECT_EQ(out, "");
  ToNarrow(L"Syscall.Init", out);
  EXPECT_EQ(out, "Syscall.Init");
  EXPECT_EQ(out.size(), 12u);
  // The accented letter is the single byte E9 in code page 1252; under another ANSI code page the
  // bytes may differ, so the check is left out there.
  if (GetACP() == 1252) {
    ToNarrow(L"caf\u00e9", out);
    EXPECT_EQ(out, "caf\xE9");
  }
}

TEST(ScopeGuard, RunsOnceUnlessDismissed) {
  int runs = 0;
  {
    ScopeGuard guard([&] { ++runs; });
  }
  {
    ScopeGuard guard([&] { ++runs; });
    guard.Dismiss();
  }
  EXPECT_EQ(runs, 1);
}

TEST(ScopeGuard, SwallowsAndLogsWhatItsFunctionThrows) {
  LogCapture log;
  // The guard's function runs in a destructor, where an escaping exception would end the program,
  // so the guard has to catch it and log it. A thrown int has no what(), hence the fixed text
  // further down.
  EXPECT_NO_THROW({ ScopeGuard guard([] { throw std::runtime_error("rollback failed"); }); });
  EXPECT_TRUE(log.Has("engine/base", 35, LogLevel::Error, "rollback failed"));
  EXPECT_NO_THROW({ ScopeGuard guard([] { throw 42; }); });
  EXPECT_TRUE(log.Has("engine/base", 35, LogLevel::Error, "Unknown error"));
}

TEST(LaunchProcess, StartsTheNamedProgramAndWaits) {
  wchar_t system[MAX_PATH];
  ASSERT_NE(GetSystemDirectoryW(system, MAX_PATH), 0u);
  const std::wstring cmd = std::wstring(system) + L"\\cmd.exe";
  TempFolder scratch;
  scratch.Init({"Scratch", std::nullopt});
  const std::wstring marker = scratch.GetPath() + L"\\ran";
  // The shell creates the marker file, and the check follows at once, so it holds only if
  // LaunchProcess has waited for the shell to end.
  LaunchProcess(cmd, L"cmd.exe /c echo x> \"" + marker + L"\"");
  EXPECT_TRUE(IsFile(marker));
}

TEST(LaunchProcess, RefusesWhatItCannotStart) {
  // An empty command line and a program name without a path are refused by engine/base with code
  // 1. The full path gets as far as the Windows call, which reports a missing path because the
  // folder itself does not exist.
  EXPECT_TRUE(Raises([] { LaunchProcess(L"C:\\windows\\system32\\cmd.exe", L""); }, "engine/base", 137, 1));
  EXPECT_TRUE(Raises([] { LaunchProcess(L"cmd.exe", L"cmd.exe /c exit"); }, "engine/base", kAnyLine, 1));
  EXPECT_TRUE(Raises([] { LaunchProcess(L"C:\\nowhere\\missing.exe", L"missing.exe"); }, "engine/winapi", 38,
                     ERROR_PATH_NOT_FOUND, qiv::error::Win32));
}

TEST(Wrappers, ThrowingFormCarriesTheLastErrorAndItsLine) {
  // Named events and mutexes share one namespace, so an event asked for under a mutex's name fails
  // with ERROR_INVALID_HANDLE, which is 6. The mutex must stay open until the call has failed.
  HANDLE mutex = CreateMutexW(nullptr, FALSE, L"LumoraWrapperTest");
  ASSERT_NE(mutex, nullptr);
  LogCapture log;
  try {
    CheckedCreateEventW(nullptr, TRUE, FALSE, L"LumoraWrapperTest");
    ADD_FAILURE() << "no exception";
  } catch (const qiv::error::Exception& e) {
    EXPECT_EQ(e.category, 4);
    EXPECT_EQ(e.code, ERROR_INVALID_HANDLE);
    // The upper half of the number is the category, 4, and the lower half the code, 6.
    EXPECT_STREQ(e.what(), "0x0000000400000006 engine/winapi:59");
  }
  EXPECT_TRUE(log.Has("engine/winapi", 59, LogLevel::Debug, "0x0000000400000006 engine/winapi:59"));
  CloseHandle(mutex);
}

TEST(Wrappers, ReleasingFormLogsAtItsReleaseLineAndReturnsZero) {
  LogCapture log;
  EXPECT_EQ(CheckedCloseHandle(reinterpret_cast<HANDLE>(0x1230)), FALSE);
  EXPECT_TRUE(log.Has("engine/winapi", 14, LogLevel::Error, "0x0000000400000006 engine/winapi:11"));
  EXPECT_EQ(CheckedVirtualFree(reinterpret_cast<void*>(0x10), 0, MEM_RELEASE), FALSE);
  EXPECT_TRUE(log.Has("engine/winapi", 93, LogLevel::Error));
  EXPECT_EQ(CheckedSetEvent(nullptr), FALSE);
  EXPECT_TRUE(log.Has("engine/winapi", 145, LogLevel::Error));
}

TEST(Wrappers, ComCallsCarryTheirResult) {
  EXPECT_TRUE(Raises([] { CheckedCoCreateGuid(nullptr); }, "engine/winapi", 408, E_INVALIDARG, qiv::error::HResult));
  EXPECT_EQ(CheckedOleInitialize(nullptr), S_OK);
  // A second initialisation on the same thread gives S_FALSE, which counts as success and needs
  // its own OleUninitialize.
  EXPECT_EQ(CheckedOleInitialize(nullptr), S_FALSE);
  OleUninitialize();
  OleUninitialize();
}

TEST(Wrappers, GetMessageReturnsTheQuitMessage) {
  PostQuitMessage(3);
  MSG message;
  // Zero is how GetMessageW announces WM_QUIT, so the wrapper must not take it for a failure. The
  // call also removes the quit message from this thread's queue before later tests run.
  EXPECT_EQ(CheckedGetMessageW(&message, nullptr, 0, 0), 0);
  EXPECT_EQ(message.wParam, 3u);
}

TEST(Wrappers, WindowCallsOnAMissingWindow) {
  const HWND missing = reinterpret_cast<HWND>(0x7FF0);
  DWORD_PTR result = 0;
  EXPECT_TRUE(Raises([&] { CheckedSendMessageTimeoutW(missing, WM_NULL, 0, 0, SMTO_ERRORONEXIT, 10, &result); },
                     "engine/winapi", 267, ERROR_INVALID_WINDOW_HANDLE, qiv::error::Win32));
  try {
    CheckedFindWindowExW(nullptr, nullptr, L"WCEX.{no such class}", nullptr);
    ADD_FAILURE() << "found a window of a class nobody registered";
  } catch (const qiv::error::Exception& e) {
    EXPECT_EQ(e.category, 4);
    EXPECT_EQ(e.line, 257);
  }
  // A structure of zeros has cbSize 0, which Windows refuses as an invalid parameter.
  WNDCLASSEXW nothing{};
  EXPECT_TRUE(Raises([&] { CheckedRegisterClassExW(&nothing); }, "engine/winapi", 199, ERROR_INVALID_PARAMETER,
                     qiv::error::Win32));
}

using CurrentProcessId = DWORD();

TEST(Wrappers, ExportsAsFunctionObjects) {
  const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  const auto id = GetProcFunction<CurrentProcessId>(kernel, "GetCurrentProcessId");
  ASSERT_TRUE(id);
  EXPECT_EQ(id(), GetCurrentProcessId());

  LogCapture log;
  // A missing export gives an empty function object and an error in the log, whereas a null module
  // further down raises an exception.
  EXPECT_FALSE(GetProcFunction<CurrentProcessId>(kernel, "NoSuchExport"));
  EXPECT_TRUE(log.Has("engine/winapi", 131, LogLevel::Error));
  EXPECT_EQ(CheckedGetProcAddress(kernel, "NoSuchExport"), nullptr);
  EXPECT_TRUE(Raises([] { GetProcFunction<CurrentProcessId>(nullptr, "GetCurrentProcessId"); }, "engine/winapi", 567,
                     1));
}

}  // namespace
