// The process-wide registry of installed loggers behind the logging front end.
#include <qiv/logging/LogFrontEnd>
#include <qiv/logging/LoggerBase>

#include <shared_mutex>

namespace qiv::logging {
namespace {

struct LoggerRegistry {
  // Declared wide first so that the narrow logger is released last.
  std::shared_ptr<ILogger<char>> narrowLogger;
  std::shared_ptr<ILogger<wchar_t>> wideLogger;

  // Replaces any earlier narrow logger; the old one is destroyed once its last shared owner lets
  // go.
  std::shared_ptr<ILogger<char>> SetLogger(const char* name, const LogLevel& level) {
    narrowLogger = std::make_shared<Logger<char>>(name, level);
    return narrowLogger;
  }
};

LoggerRegistry& Registry() {
  // Built on first use, so code that logs during static initialization already finds a registry.
  static LoggerRegistry registry;
  return registry;
}

std::shared_mutex& FirstLock() {
  static std::shared_mutex lock;
  return lock;
}

std::shared_mutex& SecondLock() {
  static std::shared_mutex lock;
  return lock;
}

// An appender that fails logs its failure through this front end again, on the
// same thread and with the locks held; such nested records are refused, so the
// record in progress is neither blocked nor disturbed.
thread_local bool insideFrontEnd = false;

// Shared access for the length of one call. Both locks are taken before the flag is set, so a lock
// that throws leaves the flag clear. The destructor clears the flag first, then the members
// release the locks in reverse order.
class ReadAccess {
public:
  ReadAccess() : first(FirstLock()), second(SecondLock()) { insideFrontEnd = true; }
  ~ReadAccess() { insideFrontEnd = false; }

private:
  std::shared_lock<std::shared_mutex> first;
  std::shared_lock<std::shared_mutex> second;
};

template <class Message>
bool Dispatch(int line, const char* file, const wchar_t* wideFile, const LogLevel& level, const Message* message) {
  // Must come before ReadAccess: a thread may not lock a shared_mutex it already holds, and a
  // nested ReadAccess would clear the flag of the outer one when it ends.
  if (insideFrontEnd) return false;
  ReadAccess access;
  LoggerRegistry& registry = Registry();
  // The wide logger takes precedence: when it is set, its result is returned and the narrow one is
  // not tried, even if Log gives false.
  if (registry.wideLogger) {
    if constexpr (std::is_same_v<Message, wchar_t>) {
      return registry.wideLogger->Log(line, wideFile, level, message);
    } else {
      return registry.wideLogger->Log(line, wideFile, level, Utf8ToWide(message).c_str());
    }
  }
  if (registry.narrowLogger) {
    if constexpr (std::is_same_v<Message, wchar_t>) {
      return registry.narrowLogger->Log(line, file, level, WideToUtf8(message).c_str());
    } else {
      return registry.narrowLogger->Log(line, file, level, message);
    }
  }
  return false;
}

}  // namespace

const char* GetLevelName(const LogLevel& level) noexcept {
  switch (level) {
    case LogLevel::Trace: return "Trace";
    case LogLevel::Debug: return "Debug";
    case LogLevel::Info: return "Info";
    case LogLevel::Warn: return "Warn";
    case LogLevel::Error: return "Error";
    case LogLevel::Fatal: return "Fatal";
  }
  // Reached only by a value outside the enumerators, such as a cast integer.
  return "Unknown";
}

bool LogIsEnabled(LogLevel level) noexcept {
  try {
    if (insideFrontEnd) return false;
    ReadAccess access;
    const LoggerRegistry& registry = Registry();
    if (registry.wideLogger && registry.wideLogger->IsEnabled(level)) return true;
    return registry.narrowLogger && registry.narrowLogger->IsEnabled(level);
  } catch (...) {
    return false;
  }
}

bool LogWrite(int line, const char* file, const wchar_t* wideFile, const LogLevel& level,
              const char* message) noexcept {
  try {
    // Converting the text can run out of memory, and an exception leaving a noexcept function
    // would end the process, so a failure becomes false.
    return Dispatch(line, file, wideFile, level, message);
  } catch (...) {
    return false;
  }
}

bool LogWriteWide(int line, const char* file, const wchar_t* wideFile, const LogLevel& level,
                  const wchar_t* message) noexcept {
  try {
    return Dispatch(line, file, wideFile, level, message);
  } catch (...) {
    return false;
  }
}

std::shared_ptr<ILogger<char>> CreateLogger(const char* name, const LogLevel& level) {
  // Holding SecondLock alone is enough to keep readers out, since ReadAccess takes both. This
  // waits for records in progress, so it must not be called from within one on the same thread.
  std::unique_lock<std::shared_mutex> exclusive(SecondLock());
  return Registry().SetLogger(name, level);
}

}  // namespace qiv::logging
