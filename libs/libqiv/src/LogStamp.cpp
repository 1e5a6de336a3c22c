/*
 * Captures the current UTC time, in whole seconds, along with the ids of the calling process and
 * thread.
 */
#include <qiv/logging/LogStamp>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace qiv::logging {

LogStamp LogStamp::Now() noexcept {
  LogStamp stamp{};
  const std::time_t now = std::time(nullptr);
#ifdef _WIN32
  // The Windows and POSIX functions take these two arguments in opposite order.
  gmtime_s(&stamp.utc, &now);
  stamp.processId = GetCurrentProcessId();
  stamp.threadId = GetCurrentThreadId();
#else
  gmtime_r(&now, &stamp.utc);
  stamp.processId = static_cast<std::uint32_t>(getpid());
  stamp.threadId = static_cast<std::uint32_t>(gettid());
#endif
  return stamp;
}

}  // namespace qiv::logging
