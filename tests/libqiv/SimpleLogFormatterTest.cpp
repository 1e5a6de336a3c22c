/*
 * Checks the formatter's line: time, logger, process and thread id, level, site and message.
 * Format takes the time and ids from the running system, so the test of its shape parses the line
 * and compares the parts; WriteLine is given a fixed stamp, so there the whole line can be exact.
 */
#include <qiv/logging/SimpleLogFormatter>

#include "LogLine.h"

#include <gtest/gtest.h>

#include <sstream>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

using namespace qiv::logging;

namespace {

using Formatter = SimpleLogFormatter<char, 1>;

std::uint32_t ThisProcess() {
#ifdef _WIN32
  return GetCurrentProcessId();
#else
  return static_cast<std::uint32_t>(getpid());
#endif
}

std::uint32_t ThisThread() {
#ifdef _WIN32
  return GetCurrentThreadId();
#else
  return static_cast<std::uint32_t>(gettid());
#endif
}

struct LevelCase {
  int level;
  const char* rest;
};

class LogLineForLevel : public testing::TestWithParam<LevelCase> {};

TEST_P(LogLineForLevel, WritesTheFixedShape) {
  const LevelCase& c = GetParam();
  // The cast also makes levels outside the six named ones, such as 9 and -1, which must print
  // their number with the name Unknown.
  const LogLevel level = static_cast<LogLevel>(c.level);
  std::ostringstream stream;
  // The line's time must lie between two readings of the clock. Comparing them as text works
  // because every field has a fixed width with zeros in front, from the year down to the second.
  const std::string before = UtcNow();
  EXPECT_TRUE(Formatter().Format(stream, "Lumora", 27, "F", level, GetLevelName(level), "Init X"));
  const std::string after = UtcNow();

  LogLine parsed;
  ASSERT_TRUE(ParseLogLine(stream.str(), parsed)) << stream.str();
  EXPECT_LE(before, parsed.time);
  EXPECT_LE(parsed.time, after);
  EXPECT_EQ(parsed.logger, "Lumora");
  EXPECT_EQ(parsed.processId, ThisProcess());
  EXPECT_EQ(parsed.threadId, ThisThread());
  EXPECT_EQ(parsed.rest, c.rest);
}

// Four-letter names get one more space, so that the files and messages line up.
INSTANTIATE_TEST_SUITE_P(Levels, LogLineForLevel,
                         testing::Values(LevelCase{0, "<0:Trace> F:27 Init X\n"},
                                         LevelCase{1, "<1:Debug> F:27 Init X\n"},
                                         LevelCase{2, "<2:Info>  F:27 Init X\n"},
                                         LevelCase{3, "<3:Warn>  F:27 Init X\n"},
                                         LevelCase{4, "<4:Error> F:27 Init X\n"},
                                         LevelCase{5, "<5:Fatal> F:27 Init X\n"},
                                         LevelCase{9, "<9:Unknown> F:27 Init X\n"},
                                         LevelCase{-1, "<-1:Unknown> F:27 Init X\n"}));

TEST(SimpleLogFormatter, WritesIdsAsEightLowerCaseHexDigits) {
  LogStamp stamp{};
  // tm counts years from 1900 and months from 0, so this stamp falls in January 2024.
  stamp.utc.tm_year = 2024 - 1900;
  stamp.utc.tm_mon = 0;
  stamp.utc.tm_mday = 31;
  stamp.utc.tm_hour = 9;
  stamp.utc.tm_min = 15;
  stamp.utc.tm_sec = 2;
  stamp.processId = 0x1A2B;
  stamp.threadId = 0xF3C;
  std::ostringstream stream;
  // Set beforehand to show that the ids come out in lower case whatever the caller's stream says.
  stream << std::uppercase;
  Formatter::WriteLine(stream, stamp, "Lumora", 27, "F", LogLevel::Info, "Info", "Init X");
  EXPECT_EQ(stream.str(), "2024-01-31T09:15:02 [Lumora] {00001a2b:00000f3c} <2:Info>  F:27 Init X\n");

  stamp.processId = 0xFFFFFFFF;
  stamp.threadId = 0;
  stream.str("");
  Formatter::WriteLine(stream, stamp, "", 0, "", LogLevel::Error, "Error", "");
  EXPECT_EQ(stream.str(), "2024-01-31T09:15:02 [] {ffffffff:00000000} <4:Error> :0 \n");
}

TEST(SimpleLogFormatter, LeavesTheStreamInDecimalWithItsFill) {
  std::ostringstream stream;
  stream << std::setfill('*');
  Formatter().Format(stream, "L", 255, "f", LogLevel::Info, "Info", "m");
  EXPECT_NE(stream.str().find(" f:255 m\n"), std::string::npos);
  stream.str("");
  // A stream left in hexadecimal would give ff here, and one that kept a zero fill from the ids
  // would give 0001 in place of ***1.
  stream << 255 << std::setw(4) << 1;
  EXPECT_EQ(stream.str(), "255***1");
}

}  // namespace
