/*
 * Helpers that the other engine sources lean on: an action that runs when a scope is left, GUIDs
 * and the window class and message names built from them, narrowing of text, and starting a
 * program. Failures of the system calls, and arguments that are refused, are raised as errors, so
 * a caller that gets a result back need not test it. LaunchProcess uses the scope guard itself to
 * give back its process handles on every way out.
 */
#include <engine/components>
#include <engine/winapi>

#include <climits>
#include <cstring>

namespace components {
namespace {
constexpr const char* kSource = "engine/base";
}

ScopeGuard::~ScopeGuard() {
  if (!function) return;
  qiv::error::Releasing({kSource, 35}, qiv::logging::LogLevel::Error, function);
  function = nullptr;
}

GUID NewGuid() {
  GUID guid{};
  CheckedCoCreateGuid(&guid);
  return guid;
}

bool GuidEquals(const GUID& a, const GUID& b) {
  if (&a == &b) return true;
  return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
         std::memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0;
}

bool IsNonNullGuid(const GUID& guid) { return !GuidEquals(guid, GUID_NULL); }

// The braced form has 32 hex digits, 4 hyphens and 2 braces, which makes 38 characters; the 39th
// is the terminating zero.
std::wstring GuidToString(const GUID& guid) {
  std::wstring text(38, L' ');
  // The buffer's length counts the terminating zero, which a wstring keeps behind its characters.
  CheckedStringFromGUID2(guid, text.data(), 39);
  return text;
}

std::wstring MakeWindowClassName(const GUID& guid) { return L"WCEX." + GuidToString(guid); }

std::wstring MakeTaskMessageName(const GUID& guid) { return L"WMSG." + GuidToString(guid); }

// The first call only measures, the second writes into a string of exactly that size. Both must
// use the same code page and flags, or the sizes would not match. Empty text is handled apart
// because the system call fails for a length of 0.
void ToNarrow(const std::wstring& in, std::string& out) {
  if (in.empty()) {
    out.clear();
    return;
  }
  // The system call takes its length as an int, so a longer text must be refused before the cast.
  if (in.size() > static_cast<std::size_t>(INT_MAX)) qiv::error::Raise({kSource, 98}, qiv::error::SizeTooLarge);
  const int length = static_cast<int>(in.size());
  const int needed = CheckedWideCharToMultiByte(GetACP(), 0, in.data(), length, nullptr, 0, nullptr, nullptr);
  out.assign(static_cast<std::size_t>(needed), '\0');
  const int written = ::WideCharToMultiByte(GetACP(), 0, in.data(), length, out.data(), needed, nullptr, nullptr);
  if (written != needed) qiv::error::Raise({kSource, 121}, qiv::error::OperationFailed);
}

// Blocks until the started program ends. Its exit code is not looked at, so a normal return says
// only that it ran and finished.
void LaunchProcess(const std::wstring& program, const std::wstring& commandLine) {
  if (commandLine.empty()) qiv::error::Raise({kSource, 137}, qiv::error::InvalidArgument);
  if (!IsAbsolutePath(program))
    qiv::error::Raise({kSource, __LINE__}, qiv::error::InvalidArgument);

  STARTUPINFOW startup;
  std::memset(&startup, 0, sizeof startup);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process;
  std::memset(&process, 0, sizeof process);
  // Set up before the process exists: the zeroed handles let it skip what was not opened if the
  // start fails.
  ScopeGuard closeHandles([&process] {
    if (process.hProcess != nullptr) CheckedCloseHandle(process.hProcess);
    if (process.hThread != nullptr) CheckedCloseHandle(process.hThread);
  });

  // CreateProcessW may write into the command line it is given.
  std::wstring writable = commandLine;
  const BOOL started = CheckedCreateProcessW(program.c_str(), writable.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                             nullptr, &startup, &process);
  if (started != 1) qiv::error::Raise({kSource, 161}, qiv::error::OperationFailed);
  if (WaitForSingleObject(process.hProcess, INFINITE) != WAIT_OBJECT_0)
    qiv::error::Raise({kSource, 163}, qiv::error::OperationFailed);
}

}  // namespace components
