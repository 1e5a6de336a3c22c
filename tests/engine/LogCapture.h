// Installs a logger that keeps every record for the life of a test.
#pragma once

#include "../libqiv/RecordingAppender.h"

#include <qiv/logging/LoggerBase>

#include <algorithm>
#include <memory>
#include <string>

// The logger is process-wide, so two captures must not overlap. The destructor puts a Fatal-level
// logger without this appender in its place, and later records no longer arrive here.
class LogCapture {
public:
  LogCapture() : appender(std::make_shared<RecordingAppender>(qiv::logging::LogLevel::Trace)) {
    qiv::logging::CreateLogger("Test", qiv::logging::LogLevel::Trace)->AddAppender(appender);
  }
  ~LogCapture() { qiv::logging::CreateLogger("Off", qiv::logging::LogLevel::Fatal); }

  const std::vector<Record>& Records() const { return appender->records; }
  void Clear() { appender->records.clear(); }

  // File, line and level must match exactly. An empty message matches any text.
  bool Has(const char* file, int line, qiv::logging::LogLevel level, const std::string& message = {}) const {
    return std::any_of(Records().begin(), Records().end(), [&](const Record& r) {
      return r.file == file && r.line == line && r.level == level && (message.empty() || r.message == message);
    });
  }

private:
  std::shared_ptr<RecordingAppender> appender;
};
