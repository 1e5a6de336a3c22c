/*
 * Checks the log appender that writes to the Windows debug output: its level threshold, the text
 * of a line, sending beside another program, and its failure results. The first two tests go the
 * whole way, from Append through DebugOutput to ParseLogLine, which splits off the process and
 * thread ids. The last two build the appender directly so that they can hand it a failing or null
 * formatter.
 */
#include <qiv/windows/logging/DebugLogAppender>

#include "DebugOutput.h"
#include "DebugSender.h"
#include "EchoFormatter.h"
#include "LogLine.h"

#include <gtest/gtest.h>

using qiv::logging::GetLevelName;
using qiv::logging::LogLevel;
using qiv::windows::logging::MakeDebugLogAppender;

namespace {

TEST(DebugLogAppender, SendsEachLineFromItsLevelOn) {
  DebugOutput output;
  ASSERT_TRUE(output.Usable());
  auto appender = MakeDebugLogAppender(LogLevel::Info);

  // A line below the threshold still returns true; only the empty Take shows that it was dropped.
  EXPECT_TRUE(appender->Append("Lumora", 27, "F", LogLevel::Debug, GetLevelName(LogLevel::Debug), "dropped"));
  EXPECT_EQ(output.Take(200), "");

  for (const LogLevel level : {LogLevel::Warn, LogLevel::Error}) {
    EXPECT_TRUE(appender->Append("Lumora", 27, "F", level, GetLevelName(level), "Init X"));
    LogLine parsed;
    const std::string text = output.Take(5000);
    ASSERT_TRUE(ParseLogLine(text, parsed)) << text;
    EXPECT_EQ(parsed.processId, GetCurrentProcessId());
    EXPECT_EQ(parsed.threadId, GetCurrentThreadId());
    // Padding keeps the function name in one column: "<3:Warn>" takes two spaces, the longer
    // "<4:Error>" one.
    EXPECT_EQ(parsed.rest, level == LogLevel::Warn ? "<3:Warn>  F:27 Init X\n" : "<4:Error> F:27 Init X\n");
  }
}

// Other tests' programs write debug output at any time; each line of this one
// must still reach the viewer, whole and in order.
TEST(DebugLogAppender, EachLineArrivesWhileAnotherProgramSends) {
  DebugOutput output;
  ASSERT_TRUE(output.Usable());
  DebugSender other;
  ASSERT_TRUE(other.Sending());
  auto appender = MakeDebugLogAppender(LogLevel::Warn);

  for (int i = 0; i < 20; ++i) {
    // The number makes each message distinct, so a repeated or late line fails the comparison.
    const std::string message = "Init " + std::to_string(i);
    EXPECT_TRUE(appender->Append("Lumora", 27, "F", LogLevel::Warn, GetLevelName(LogLevel::Warn), message.c_str()));
    LogLine parsed;
    const std::string text = output.Take(5000);
    ASSERT_TRUE(ParseLogLine(text, parsed)) << text;
    EXPECT_EQ(parsed.rest, "<3:Warn>  F:27 " + message + "\n");
  }
}

TEST(DebugLogAppender, AStreamThatFailsGivesFalse) {
  auto formatter = std::make_shared<EchoFormatter>(std::ios_base::badbit);
  qiv::windows::logging::DebugLogAppender<char, std::mutex> appender(formatter, LogLevel::Trace);
  EXPECT_FALSE(appender.Append("Lumora", 1, "F", LogLevel::Error, "Error", "lost"));
  // The appender shares this formatter, so the change reaches it; one failed line must not spoil
  // the next.
  formatter->breakWith = std::ios_base::goodbit;
  EXPECT_TRUE(appender.Append("Lumora", 1, "F", LogLevel::Error, "Error", "kept"));
}

TEST(DebugLogAppender, RefusesANullFormatter) {
  try {
    qiv::windows::logging::DebugLogAppender<char, std::mutex> appender(nullptr, LogLevel::Trace);
    FAIL();
  } catch (const qiv::error::Exception& e) {
    // The text ends with the place of the null check, so moving that check to another line changes
    // it.
    EXPECT_STREQ(e.what(), "0x0000000000000001 libs/libqiv/include/qiv/logging/LogFormatBuffer:27");
  }
}

}  // namespace
