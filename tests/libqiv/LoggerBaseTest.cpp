/*
 * Checks the logger on its own, without the process-wide front end, with recording appenders
 * behind it. A record has to pass the logger's threshold before it goes to the appenders, and
 * their results are joined into one.
 */
#include <qiv/logging/LoggerBase>

#include "RecordingAppender.h"

#include <gtest/gtest.h>

using namespace qiv::logging;

namespace {

TEST(Logger, EnablesOnlyWhatSomeAppenderKeeps) {
  auto logger = std::make_shared<Logger<char>>("L", LogLevel::Trace);
  // No appender yet, so even Fatal is off; afterwards the appender's Warn, and not the logger's
  // Trace, is the limit.
  EXPECT_FALSE(logger->IsEnabled(LogLevel::Fatal));
  logger->AddAppender(std::make_shared<RecordingAppender>(LogLevel::Warn));
  EXPECT_FALSE(logger->IsEnabled(LogLevel::Info));
  EXPECT_TRUE(logger->IsEnabled(LogLevel::Warn));
  EXPECT_TRUE(logger->IsEnabled(LogLevel::Error));
}

TEST(Logger, BelowThresholdReturnsTrueAndCallsNoAppender) {
  auto logger = std::make_shared<Logger<char>>("L", LogLevel::Error);
  auto appender = std::make_shared<RecordingAppender>(LogLevel::Trace);
  logger->AddAppender(appender);
  // True means that nothing failed, not that something was written.
  EXPECT_TRUE(logger->Log(1, "f", LogLevel::Info, "m"));
  EXPECT_TRUE(appender->records.empty());
}

TEST(Logger, EveryAppenderIsCalledEvenAfterOneFails) {
  auto logger = std::make_shared<Logger<char>>("Lumora", LogLevel::Trace);
  // This one returns false from Append. The result of Log must carry that failure, but the second
  // appender still gets its record.
  auto failing = std::make_shared<RecordingAppender>(LogLevel::Trace, false);
  auto second = std::make_shared<RecordingAppender>(LogLevel::Trace);
  logger->AddAppenders({failing, second});
  EXPECT_FALSE(logger->Log(27, "F", LogLevel::Info, "Init X"));
  ASSERT_EQ(second->records.size(), 1u);
  EXPECT_EQ(second->records[0].logger, "Lumora");
  EXPECT_EQ(second->records[0].levelName, "Info");
  EXPECT_EQ(second->records[0].line, 27);
}

TEST(Logger, NullAppenderIsRefusedWithItsLine) {
  auto logger = std::make_shared<Logger<char>>("L", LogLevel::Trace);
  std::shared_ptr<ILogAppender<char>> none;
  try {
    logger->AddAppender(none);
    FAIL();
  } catch (const qiv::error::Exception& e) {
    EXPECT_STREQ(e.what(), "0x0000000000000001 libs/libqiv/include/qiv/logging/LoggerBase:47");
  }
  try {
    logger->AddAppender(std::shared_ptr<ILogAppender<char>>());
    FAIL();
  } catch (const qiv::error::Exception& e) {
    EXPECT_STREQ(e.what(), "0x0000000000000001 libs/libqiv/include/qiv/logging/LoggerBase:62");
  }
}

TEST(LevelNames, KnownAndUnknown) {
  const char* names[] = {"Trace", "Debug", "Info", "Warn", "Error", "Fatal"};
  for (int i = 0; i < 6; ++i) EXPECT_STREQ(GetLevelName(static_cast<LogLevel>(i)), names[i]);
  // The values just past either end, 6 and -1, must not index outside the names.
  EXPECT_STREQ(GetLevelName(static_cast<LogLevel>(6)), "Unknown");
  EXPECT_STREQ(GetLevelName(static_cast<LogLevel>(-1)), "Unknown");
}

}  // namespace
