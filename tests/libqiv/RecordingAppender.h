// An appender that keeps what it receives, for tests.
#pragma once

#include <qiv/logging/LogAppenderBase>

#include <string>
#include <vector>

// Holds copies of the texts, since the pointers given to Append need not outlive the call.
struct Record {
  std::string logger;
  int line;
  std::string file;
  int level;
  std::string levelName;
  std::string message;
};

class RecordingAppender : public qiv::logging::LogAppenderBase<char> {
public:
  explicit RecordingAppender(qiv::logging::LogLevel level, bool result = true)
      : LogAppenderBase(level), result(result) {}

  // Compares no levels itself, so records shows exactly what the logger let through. The record is
  // kept even when result is false.
  bool Append(const std::string& loggerName, int line, const char* file, const qiv::logging::LogLevel& level,
              const char* levelName, const char* message) noexcept override {
    records.push_back({loggerName, line, file, level, levelName, message});
    return result;
  }

  std::vector<Record> records;
  bool result;
};
