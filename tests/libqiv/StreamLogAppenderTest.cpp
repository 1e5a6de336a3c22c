/*
 * Checks how a stream appender filters records by level, reports a broken stream and refuses a
 * missing formatter. Each test builds an appender over a local string stream; the first two send
 * records through AppendTo and judge the returned bool, and the first also reads back what was
 * written.
 */
#include <qiv/logging/SimpleLogFormatter>
#include <qiv/logging/StreamLogAppender>

#include "EchoFormatter.h"
#include "LogLine.h"

#include <gtest/gtest.h>

#include <mutex>
#include <sstream>

using namespace qiv::logging;

namespace {

using Appender = StreamLogAppender<char, std::mutex>;

bool AppendTo(Appender& appender, LogLevel level, const char* message) {
  return appender.Append("Lumora", 27, "F", level, GetLevelName(level), message);
}

TEST(StreamLogAppender, WritesRecordsFromItsLevelOn) {
  std::ostringstream stream;
  Appender appender(std::make_shared<SimpleLogFormatter<char, 1>>(), &stream, true, LogLevel::Info);
  // A record below the level counts as a success; only the empty stream shows that it was dropped.
  EXPECT_TRUE(AppendTo(appender, LogLevel::Debug, "dropped"));
  EXPECT_TRUE(stream.str().empty());
  EXPECT_TRUE(AppendTo(appender, LogLevel::Info, "Init X"));
  LogLine parsed;
  ASSERT_TRUE(ParseLogLine(stream.str(), parsed)) << stream.str();
  EXPECT_EQ(parsed.rest, "<2:Info>  F:27 Init X\n");
}

TEST(StreamLogAppender, ABadStreamKeepsAnsweringFalse) {
  std::ostringstream stream;
  Appender appender(std::make_shared<EchoFormatter>(std::ios_base::badbit), &stream, false, LogLevel::Warn);
  EXPECT_FALSE(AppendTo(appender, LogLevel::Error, "breaks"));
  // Once the stream has gone bad even a record below Warn answers false, unlike the dropped record
  // in the test above.
  EXPECT_FALSE(AppendTo(appender, LogLevel::Trace, "below the level"));
  EXPECT_FALSE(AppendTo(appender, LogLevel::Fatal, "again"));
}

TEST(StreamLogAppender, RefusesANullFormatter) {
  std::ostringstream stream;
  try {
    Appender appender(nullptr, &stream, false, LogLevel::Trace);
    FAIL();
  } catch (const qiv::error::Exception& e) {
    // The whole text is compared, with the path and the number at its end, so a change to either
    // must be carried over here.
    EXPECT_STREQ(e.what(), "0x0000000000000001 libs/libqiv/include/qiv/logging/StreamLogAppender:39");
  }
}

}  // namespace
