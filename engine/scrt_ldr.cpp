#include <engine/components>
#include <engine/sapi>
#include <engine/winapi>

#include <algorithm>

namespace components {
namespace {

constexpr const char* kSource = "engine/scrt_ldr";

}  // namespace

ScrtLdr& ScrtLdr::Instance() {
  static ScrtLdr loader;
  return loader;
}

ScrtLdr::~ScrtLdr() { Reset(); }

void ScrtLdr::Init(Config&& given) {
  if (config) qiv::error::Raise({kSource, 29}, qiv::error::InvalidState);
  qiv::logging::LogAt({kSource, 30}, qiv::logging::LogLevel::Info, [&] { return "Init " + given.name; });
  if (!given.IsValid()) qiv::error::Raise({kSource, 31}, qiv::error::InvalidArgument);
  ScopeGuard rollback([this] { Reset(); });
  config = std::move(given);
  InitTempFolder();
  LoadRuntime();
  BindApi();
  rollback.Dismiss();
}

void ScrtLdr::InitTempFolder() { tempFolder.Init({config->name + ".TempFolder", std::nullopt}); }

void ScrtLdr::LoadRuntime() {
  const std::wstring path = tempFolder.GetPath() + L"\\scrt.dll";
  ByteVector image;
  config->packedRuntime.WriteTo(image, RegionMode::Unpack);
  WriteRegionToFile(path, Region{image.data(), static_cast<std::uint32_t>(image.size())}, RegionMode::Copy);
  // Kept open, shared for reading only, from the moment its content has been
  // checked until it is loaded: nothing can change or replace it in between,
  // though it lies in the user's temporary folder. It is compared through the
  // read-only view: the bytes come from the system's cache as they are,
  // without a second buffer to fill first.
  MappedFile pinned;
  pinned.OpenRead(path, FILE_SHARE_READ);
  const Region written = pinned.View();
  if (written.size != image.size() || !std::equal(image.begin(), image.end(), written.data))
    qiv::error::Raise({kSource, __LINE__}, qiv::error::OperationFailed);
  module = CheckedLoadLibraryW(path.c_str());
}

void ScrtLdr::BindApi() {
  const FARPROC address = CheckedGetProcAddress(*module, "SciterAPI");
  if (!address) qiv::error::Raise({kSource, 66}, qiv::error::NullResult);
  ISciterAPI* table = reinterpret_cast<SciterAPI_ptr>(reinterpret_cast<void*>(address))();
  if (!table) qiv::error::Raise({kSource, 66}, qiv::error::NullResult);
  _SAPI(table);
}

void ScrtLdr::Reset() noexcept {
  if (!config) return;
  if (module) {
    CheckedFreeLibrary(*module);
    module.reset();
  }
  tempFolder.Reset();
  config.reset();
}

}  // namespace components
