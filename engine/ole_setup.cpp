#include <engine/components>
#include <engine/winapi>

namespace components {
namespace {
constexpr const char* kSource = "engine/ole_setup";
}

OleSetup::~OleSetup() { Uninit(); }

void OleSetup::Init(Config&& given) {
  if (config) qiv::error::Raise({kSource, 22}, qiv::error::InvalidState);
  qiv::logging::LogAt({kSource, 23}, qiv::logging::LogLevel::Info, [&] { return "Init " + given.name; });
  ScopeGuard rollback([this] { Uninit(); });
  config = std::move(given);
  Initialize();
  rollback.Dismiss();
}

// S_FALSE (already initialised on this thread) counts too: every accepted call
// takes one reference that Uninit gives back.
void OleSetup::Initialize() {
  CheckedOleInitialize(nullptr);
  oleInitialized = true;
}

void OleSetup::Uninit() noexcept {
  if (!config) return;
  if (oleInitialized) OleUninitialize();
  oleInitialized = false;
  config.reset();
}

}  // namespace components
