/*
 * Owns one uniquely named folder: Init creates it under the configured base, and Reset or the
 * destructor asks for its removal.
 */
#include <engine/components>

namespace components {
namespace {
constexpr const char* kSource = "engine/temp_folder";
}

bool TempFolder::Config::IsValid() const { return !base || IsAbsolutePath(*base); }

TempFolder::~TempFolder() { Reset(); }

void TempFolder::Init(Config&& given) {
  if (config) qiv::error::Raise({kSource, 26}, qiv::error::InvalidState);
  qiv::logging::LogAt({kSource, 27}, qiv::logging::LogLevel::Info, [&] { return "Init " + given.name; });
  if (!given.IsValid()) qiv::error::Raise({kSource, 28}, qiv::error::InvalidArgument);
  // If CreateUniqueFolder throws, config is already set but path is still empty. Reset then skips
  // the removal and clears config, so Init can be tried again.
  ScopeGuard rollback([this] { Reset(); });
  config = std::move(given);
  path = CreateUniqueFolder(config->base);
  rollback.Dismiss();
}

void TempFolder::Reset() noexcept {
  if (!config) return;
  if (path) {
    RemovePath(*path);
    path.reset();
  }
  config.reset();
}

std::wstring TempFolder::GetPath() const {
  if (!config) qiv::error::Raise({kSource, 40}, qiv::error::InvalidState);
  return *path;
}

}  // namespace components
