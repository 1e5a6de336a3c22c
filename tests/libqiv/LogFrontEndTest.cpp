// The front end holds process-wide state: these tests run in order in their own process.
#include <qiv/error/Exception>
#include <qiv/logging/LoggerBase>

#include "RecordingAppender.h"

#include <gtest/gtest.h>

using namespace qiv::logging;

namespace {

TEST(LogFrontEnd, WithoutALoggerNothingIsEnabledOrWritten) {
  for (int level = 0; level <= 5; ++level) EXPECT_FALSE(LogIsEnabled(static_cast<LogLevel>(level)));
  EXPECT_FALSE(LogWrite(1, "f", L"f", LogLevel::Fatal, "m"));
  EXPECT_FALSE(LogWriteWide(1, "f", L"f", LogLevel::Fatal, L"m"));
}

TEST(LogFrontEnd, ALoggerWithoutAppendersEnablesNothing) {
  CreateLogger("Lumora", LogLevel::Trace);
  for (int level = 0; level <= 5; ++level) EXPECT_FALSE(LogIsEnabled(static_cast<LogLevel>(level)));
}

TEST(LogFrontEnd, RecordsReachTheInstalledLoggerOnly) {
  auto first = CreateLogger("First", LogLevel::Trace);
  auto firstAppender = std::make_shared<RecordingAppender>(LogLevel::Trace);
  first->AddAppender(firstAppender);
  auto second = CreateLogger("Second", LogLevel::Info);
  auto secondAppender = std::make_shared<RecordingAppender>(LogLevel::Trace);
  second->AddAppender(secondAppender);

  EXPECT_FALSE(LogIsEnabled(LogLevel::Debug));
  EXPECT_TRUE(LogIsEnabled(LogLevel::Info));
  EXPECT_TRUE(LogWrite(12, "a/b", L"a/b", LogLevel::Warn, "narrow"));
  EXPECT_TRUE(LogWriteWide(13, "a/b", L"a/b", LogLevel::Error, L"wide \u00e9"));
  EXPECT_TRUE(firstAppender->records.empty());
  ASSERT_EQ(secondAppender->records.size(), 2u);
  EXPECT_EQ(secondAppender->records[0].message, "narrow");
  EXPECT_EQ(secondAppender->records[1].message, "wide \xC3\xA9");
  EXPECT_EQ(secondAppender->records[1].file, "a/b");
  EXPECT_EQ(secondAppender->records[1].line, 13);
}

TEST(LogFrontEnd, RaiseLeavesOneDebugRecordAtItsOrigin) {
  auto logger = CreateLogger("Lumora", LogLevel::Trace);
  auto appender = std::make_shared<RecordingAppender>(LogLevel::Trace);
  logger->AddAppender(appender);
  EXPECT_THROW(qiv::error::Raise({"engine/nsis", 14}, qiv::error::InvalidArgument), qiv::error::Exception);
  ASSERT_EQ(appender->records.size(), 1u);
  EXPECT_EQ(appender->records[0].level, LogLevel::Debug);
  EXPECT_EQ(appender->records[0].file, "engine/nsis");
  EXPECT_EQ(appender->records[0].line, 14);
  EXPECT_EQ(appender->records[0].message, "0x0000000000000001 engine/nsis:14");
}

// An appender that logs through the front end while it writes, as a failing appender would.
class NestingAppender : public RecordingAppender {
public:
  NestingAppender() : RecordingAppender(LogLevel::Trace) {}
  bool Append(const std::string& name, int line, const char* file, const LogLevel& level, const char* levelName,
              const char* message) noexcept override {
    nestedEnabled = LogIsEnabled(LogLevel::Debug);
    nestedWrite = LogWrite(1, "n", L"n", LogLevel::Error, "nested");
    return RecordingAppender::Append(name, line, file, level, levelName, message);
  }
  bool nestedEnabled = true;
  bool nestedWrite = true;
};

TEST(LogFrontEnd, NestedRecordsOnTheSameThreadAreRefused) {
  auto logger = CreateLogger("Lumora", LogLevel::Trace);
  auto appender = std::make_shared<NestingAppender>();
  logger->AddAppender(appender);
  EXPECT_TRUE(LogWrite(5, "f", L"f", LogLevel::Info, "outer"));
  EXPECT_FALSE(appender->nestedEnabled);
  EXPECT_FALSE(appender->nestedWrite);
  ASSERT_EQ(appender->records.size(), 1u);
  EXPECT_EQ(appender->records[0].message, "outer");
}

}  // namespace
