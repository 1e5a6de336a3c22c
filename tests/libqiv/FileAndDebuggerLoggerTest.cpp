// The logger that the plug-in's logging set-up would install: every record goes
// first to the debugger, then to a truncated, flushed file. It installs a
// process-wide logger, so nothing else in this program may use the front end.
#include <qiv/logging/FileLogAppender>
#include <qiv/logging/LogFrontEnd>
#include <qiv/logging/LoggerBase>
#include <qiv/windows/logging/DebugLogAppender>

#include "DebugOutput.h"
#include "LogLine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace qiv::logging;

namespace {

TEST(FileAndDebuggerLogger, EveryRecordReachesBoth) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("qiv-log-" + std::to_string(GetCurrentProcessId()) + ".log");
  { std::ofstream(path) << "old content\n"; }
  DebugOutput output;
  ASSERT_TRUE(output.Usable());

  CreateLogger("Lumora", LogLevel::Trace)
      ->AddAppenders({qiv::windows::logging::MakeDebugLogAppender(LogLevel::Trace),
                      MakeFileLogAppender(path.wstring(), std::ios_base::trunc, true, LogLevel::Trace)});
  ASSERT_TRUE(LogIsEnabled(LogLevel::Trace));

  LogAt({"engine/base", 27}, LogLevel::Info, "Init X");
  const std::string sent = output.Take(5000);
  LogLine parsed;
  ASSERT_TRUE(ParseLogLine(sent, parsed)) << sent;
  EXPECT_EQ(parsed.rest, "<2:Info>  engine/base:27 Init X\n");

  EXPECT_THROW(qiv::error::Raise({"engine/base", 16}, qiv::error::InvalidArgument), qiv::error::Exception);
  const std::string raised = output.Take(5000);
  ASSERT_TRUE(ParseLogLine(raised, parsed)) << raised;
  EXPECT_EQ(parsed.rest, "<1:Debug> engine/base:16 0x0000000000000001 engine/base:16\n");

  std::ifstream in(path);
  std::string first, second, more;
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_EQ(first + "\n", sent);
  EXPECT_EQ(second + "\n", raised);
  EXPECT_FALSE(std::getline(in, more));
  in.close();

  CreateLogger("Lumora", LogLevel::Trace);  // releases the file
  std::filesystem::remove(path);
}

}  // namespace
