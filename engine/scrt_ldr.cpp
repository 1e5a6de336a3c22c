#include <engine/components>
#include <engine/sapi>
#include <engine/winapi>

#include <cstring>

namespace components {
namespace {

constexpr const char* kSource = "engine/scrt_ldr";

// Keeps the unpacked library open, shared for reading only, from the moment its
// content has been checked until it is loaded: nothing can change or replace it
// in between, though it lies in the user's temporary folder.
class PinnedFile {
public:
  explicit PinnedFile(const std::wstring& path)
      : handle(CheckedCreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~PinnedFile() { CheckedCloseHandle(handle); }
  PinnedFile(const PinnedFile&) = delete;
  PinnedFile& operator=(const PinnedFile&) = delete;

  // Compared through a read-only view of the file: the bytes come from the
  // system's cache as they are, without a second buffer to fill first.
  bool Holds(const ByteVector& expected) const {
    LARGE_INTEGER size;
    CheckedGetFileSizeEx(handle, &size);
    if (size.QuadPart != static_cast<LONGLONG>(expected.size())) return false;
    if (expected.empty()) return true;  // an empty file has nothing to map
    const HANDLE mapping = CheckedCreateFileMappingW(handle, nullptr, PAGE_READONLY, 0, 0, nullptr);
    const ScopeGuard closeMapping([mapping] { CheckedCloseHandle(mapping); });
    const void* view = CheckedMapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    const ScopeGuard unmap([view] { CheckedUnmapViewOfFile(view); });
    return std::memcmp(view, expected.data(), expected.size()) == 0;
  }

private:
  HANDLE handle;
};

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
  const PinnedFile pinned(path);
  if (!pinned.Holds(image)) qiv::error::Raise({kSource, __LINE__}, qiv::error::OperationFailed);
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
