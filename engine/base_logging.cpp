// The logging set-up of the base module. It has a file of its own because its
// appenders write through the standard library's streams: a module that never
// installs a logger (the plug-in) does not link them.
#include <engine/components>

#include <qiv/logging/FileLogAppender>
#include <qiv/logging/LoggerBase>
#include <qiv/windows/logging/DebugLogAppender>

namespace components {
namespace {
constexpr const char* kSource = "engine/base";
}

void InitLogging(const std::wstring& path) {
  using qiv::logging::LogLevel;
  if (!IsAbsolutePath(path)) qiv::error::Raise({kSource, 15}, qiv::error::InvalidArgument);
  if (IsDirectory(path)) qiv::error::Raise({kSource, 16}, qiv::error::InvalidArgument);
  auto logger = qiv::logging::CreateLogger("Lumora", LogLevel::Trace);
  auto file = qiv::logging::MakeFileLogAppender(path, std::ios_base::trunc, true, LogLevel::Trace);
  logger->AddAppenders({qiv::windows::logging::MakeDebugLogAppender(LogLevel::Trace), file});
}

}  // namespace components
