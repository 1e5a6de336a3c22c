// The front end holds process-wide state: these tests run in order in their own process.
#include <qiv/error/Exception>
#include <qiv/logging/LoggerBase>
#include <qiv/logging/SimpleLogFormatter>
#include <qiv/logging/StreamLogAppender>

#include "LogLine.h"
#include "RecordingAppender.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

using namespace qiv::logging;

namespace {

// Must run first: the later tests install loggers, and the front end keeps one between tests.
TEST(LogFrontEnd, WithoutALoggerNothingIsEnabledOrWritten) {
  for (int level = 0; level <= 5; ++level) EXPECT_FALSE(LogIsEnabled(static_cast<LogLevel>(level)));
  EXPECT_FALSE(LogWrite(1, "f", L"f", LogLevel::Fatal, "m"));
  EXPECT_FALSE(LogWriteWide(1, "f", L"f", LogLevel::Fatal, L"m"));
}

// Even with the lowest threshold, an installed logger enables nothing until some appender would
// take the record.
TEST(LogFrontEnd, ALoggerWithoutAppendersEnablesNothing) {
  CreateLogger("Lumora", LogLevel::Trace);
  for (int level = 0; level <= 5; ++level) EXPECT_FALSE(LogIsEnabled(static_cast<LogLevel>(level)));
}

TEST(LogFrontEnd, RecordsReachTheInstalledLoggerOnly) {
  auto first = CreateLogger("First", LogLevel::Trace);
  auto firstAppender = std::make_shared<RecordingAppender>(LogLevel::Trace);
  first->AddAppender(firstAppender);
  // Creating a logger installs it in place of the one before. The first stays alive through its
  // local pointer, so its empty record list shows that being alive is not enough to receive
  // records.
  auto second = CreateLogger("Second", LogLevel::Info);
  auto secondAppender = std::make_shared<RecordingAppender>(LogLevel::Trace);
  second->AddAppender(secondAppender);

  // Second's own threshold of Info decides here, although its appender would keep Debug.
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
  // Raise writes its record before it throws. The message is the exception's own text, and the
  // file and line are those given to Raise.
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
    // These calls run inside the outer LogWrite on the same thread, and the front end must refuse
    // them at once. Otherwise each nested record would call Append again without end.
    nestedEnabled = LogIsEnabled(LogLevel::Debug);
    nestedWrite = LogWrite(1, "n", L"n", LogLevel::Error, "nested");
    return RecordingAppender::Append(name, line, file, level, levelName, message);
  }
  // Both start as true, so the test also fails if Append is never reached.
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

std::shared_ptr<StreamLogAppender<char, std::mutex>> LineAppender(std::ostream& stream) {
  return std::make_shared<StreamLogAppender<char, std::mutex>>(std::make_shared<SimpleLogFormatter<char, 1>>(),
                                                                &stream, false, LogLevel::Trace);
}

TEST(LogFrontEnd, AWideMessageArrivesAsUtf8) {
  std::ostringstream stream;
  CreateLogger("Lumora", LogLevel::Trace)->AddAppender(LineAppender(stream));
  // U+00E9 takes two bytes in UTF-8, U+4E2D three and U+1F600 four. Where wchar_t has 16 bits the
  // last is a surrogate pair, which must be joined into one character first.
  EXPECT_TRUE(LogWriteWide(27, "F", L"F", LogLevel::Info, L"Init \u00e9\u4e2d\U0001F600"));
  LogLine parsed;
  ASSERT_TRUE(ParseLogLine(stream.str(), parsed)) << stream.str();
  EXPECT_EQ(parsed.logger, "Lumora");
  EXPECT_EQ(parsed.rest, "<2:Info>  F:27 Init \xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\n");
}

TEST(LogFrontEnd, ManyThreadsWriteWholeLinesAndLoseNone) {
  constexpr int kThreads = 8;
  constexpr int kRecords = 400;
  std::ostringstream stream;
  CreateLogger("Lumora", LogLevel::Trace)->AddAppender(LineAppender(stream));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kRecords; ++i) {
        const std::string message = "thread " + std::to_string(t) + " record " + std::to_string(i);
        LogWrite(100 + t, "engine/x", L"engine/x", LogLevel::Warn, message.c_str());
      }
    });
  }
  for (auto& thread : threads) thread.join();

  // Each thread's records arrive whole and in the order it wrote them.
  std::map<std::uint32_t, int> nextOfThread;
  // Both tables hold the next record number expected, one by the writer named in the message and
  // one by the thread id in the line, so a line stamped with another thread's id is caught as
  // well.
  std::vector<int> nextOfWriter(kThreads, 0);
  std::istringstream lines(stream.str());
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    LogLine parsed;
    ASSERT_TRUE(ParseLogLine(line + "\n", parsed)) << line;
    int t = -1, i = -1, site = -1;
    // sscanf ignores whatever follows the last number, so the line is built again from the numbers
    // below and compared whole.
    ASSERT_EQ(std::sscanf(parsed.rest.c_str(), "<3:Warn>  engine/x:%d thread %d record %d", &site, &t, &i), 3) << line;
    ASSERT_TRUE(t >= 0 && t < kThreads) << line;
    EXPECT_EQ(site, 100 + t);
    EXPECT_EQ(parsed.rest, "<3:Warn>  engine/x:" + std::to_string(site) + " thread " + std::to_string(t) + " record " +
                               std::to_string(i) + "\n");
    // Every writer counts from 0 to 399, so its first line must say 0 and the next 1; a lost,
    // doubled or swapped line breaks the count.
    EXPECT_EQ(i, nextOfWriter[t]++) << line;
    EXPECT_EQ(nextOfThread[parsed.threadId]++, i) << line;
  }
  EXPECT_EQ(count, kThreads * kRecords);
  EXPECT_EQ(nextOfThread.size(), static_cast<std::size_t>(kThreads));
}

// Holds the record in progress until released, then fails the way a broken sink reports it.
class HoldingAppender : public LogAppenderBase<char> {
public:
  HoldingAppender() : LogAppenderBase(LogLevel::Trace), released(release.get_future().share()) {}
  bool Append(const std::string&, int, const char*, const LogLevel&, const char*, const char*) noexcept override {
    // A promise can be fulfilled only once: a second set_value would throw, and out of a noexcept
    // method that ends the program.
    std::call_once(once, [this] { entered.set_value(); });
    released.wait();
    try {
      // Raise logs a Debug record through the front end, on the thread whose own record is still
      // in progress.
      qiv::error::Raise({"libs/libqiv/include/qiv/logging/LogFormatBuffer", 65}, qiv::error::StreamError);
    } catch (const qiv::error::Exception&) {
    }
    return false;
  }
  std::once_flag once;
  std::promise<void> entered;
  std::promise<void> release;
  // Must stay below release: members are built in the order of declaration, and the constructor
  // takes this future from that promise.
  std::shared_future<void> released;
};

// Ends the whole process on a timeout. A failed assertion would not do, because the destructor of
// a future from std::async waits for its thread and would hang as well.
template <class Result>
Result WithinTenSeconds(std::future<Result>& future, const char* what) {
  if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    std::fprintf(stderr, "deadlock: %s never finished\n", what);
    std::abort();
  }
  return future.get();
}

// A logger is replaced while a record is on its way and another thread starts logging:
// the writer waits for the record, the nested record of the failure is refused at once,
// and nobody waits for ever, whichever way the platform's lock favours writers.
TEST(LogFrontEnd, AWaitingWriterDoesNotDeadlockReaders) {
  auto holding = std::make_shared<HoldingAppender>();
  CreateLogger("Lumora", LogLevel::Trace)->AddAppender(holding);
  auto reader = std::async(std::launch::async, [] { return LogWrite(1, "f", L"f", LogLevel::Info, "held"); });
  // From here on the held record is certainly inside Append, so the writer cannot install its
  // logger first.
  holding->entered.get_future().wait();
  auto writer = std::async(std::launch::async, [] { return CreateLogger("Next", LogLevel::Trace) != nullptr; });
  // The pauses give the writer, and then the latecomer, time to reach the front end's lock.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  auto latecomer = std::async(std::launch::async, [] { return LogIsEnabled(LogLevel::Info); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // The writer must still be waiting, since the held record is using the old logger.
  EXPECT_EQ(writer.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "the logger was freed in use";
  holding->release.set_value();

  EXPECT_FALSE(WithinTenSeconds(reader, "the held record"));
  EXPECT_TRUE(WithinTenSeconds(writer, "the replacing writer"));
  // The answer may come from the old logger or the new one, so only the return itself is checked.
  WithinTenSeconds(latecomer, "the late reader");
  EXPECT_FALSE(LogIsEnabled(LogLevel::Fatal));  // the new logger has no appender yet
}

}  // namespace
