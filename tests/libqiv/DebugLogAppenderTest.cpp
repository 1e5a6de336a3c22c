#include <qiv/windows/logging/DebugLogAppender>

#include "LogLine.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

using qiv::logging::GetLevelName;
using qiv::logging::LogLevel;
using qiv::windows::logging::MakeDebugLogAppender;

namespace {

// Catches this process's debug output the way a debug-output viewer does, through the shared buffer.
class DebugOutput {
public:
  DebugOutput()
      : ready(CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_BUFFER_READY")),
        arrived(CreateEventW(nullptr, FALSE, FALSE, L"DBWIN_DATA_READY")),
        mapping(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, L"DBWIN_BUFFER")),
        view(static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 4096))) {}
  ~DebugOutput() {
    UnmapViewOfFile(view);
    CloseHandle(mapping);
    CloseHandle(arrived);
    CloseHandle(ready);
  }

  bool Usable() const { return ready && arrived && view; }
  // The buffer must be free before the text is sent: the sender waits for it.
  void Arm() { SetEvent(ready); }
  // The next text of this process, or nothing after the wait.
  std::string Take(DWORD wait) {
    while (WaitForSingleObject(arrived, wait) == WAIT_OBJECT_0) {
      if (*reinterpret_cast<const DWORD*>(view) == GetCurrentProcessId()) return view + sizeof(DWORD);
      Arm();
    }
    return {};
  }

private:
  HANDLE ready;
  HANDLE arrived;
  HANDLE mapping;
  const char* view;
};

TEST(DebugLogAppender, SendsEachLineFromItsLevelOn) {
  DebugOutput output;
  ASSERT_TRUE(output.Usable());
  auto appender = MakeDebugLogAppender(LogLevel::Info);

  output.Arm();
  EXPECT_TRUE(appender->Append("Lumora", 27, "F", LogLevel::Debug, GetLevelName(LogLevel::Debug), "dropped"));
  EXPECT_EQ(output.Take(200), "");

  for (const LogLevel level : {LogLevel::Warn, LogLevel::Error}) {
    output.Arm();
    EXPECT_TRUE(appender->Append("Lumora", 27, "F", level, GetLevelName(level), "Init X"));
    LogLine parsed;
    const std::string text = output.Take(5000);
    ASSERT_TRUE(ParseLogLine(text, parsed)) << text;
    EXPECT_EQ(parsed.processId, GetCurrentProcessId());
    EXPECT_EQ(parsed.threadId, GetCurrentThreadId());
    EXPECT_EQ(parsed.rest, level == LogLevel::Warn ? "<3:Warn>  F:27 Init X\n" : "<4:Error> F:27 Init X\n");
  }
}

TEST(DebugLogAppender, RefusesANullFormatter) {
  try {
    qiv::windows::logging::DebugLogAppender<char, std::mutex> appender(nullptr, LogLevel::Trace);
    FAIL();
  } catch (const qiv::error::Exception& e) {
    EXPECT_STREQ(e.what(), "0x0000000000000001 libs/libqiv/include/qiv/logging/LogFormatBuffer:27");
  }
}

}  // namespace
