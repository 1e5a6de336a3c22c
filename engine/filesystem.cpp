#include <engine/components>
#include <engine/filesystem.h>
#include <engine/winapi>

#include <cstring>
#include <filesystem>

namespace components {
namespace {

constexpr const char* kSource = "engine/filesystem";
namespace fs = std::filesystem;
using qiv::error::Raise;
using qiv::logging::LogLevel;

bool IsAbsolute(const std::wstring& path) { return fs::path(path).is_absolute(); }

LARGE_INTEGER SizeOf(HANDLE file) {
  LARGE_INTEGER size;
  CheckedGetFileSizeEx(file, &size);
  return size;
}

}  // namespace

MappedFile::~MappedFile() { Close(); }

void MappedFile::OpenRead(const std::wstring& path) {
  Close();
  if (!IsAbsolute(path)) Raise({kSource, 45}, qiv::error::InvalidArgument);
  file = CheckedCreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  const LARGE_INTEGER size = SizeOf(*file);
  if (size.QuadPart > kFileSizeLimit) Raise({kSource, 59}, qiv::error::SizeTooLarge);
  // Windows cannot map an empty file; there is nothing to map either.
  if (size.QuadPart == 0) {
    view = Region{};
    return;
  }
  mapping = CheckedCreateFileMappingW(*file, nullptr, PAGE_READONLY, static_cast<DWORD>(size.HighPart),
                                      size.LowPart, nullptr);
  void* address = CheckedMapViewOfFile(*mapping, FILE_MAP_READ, 0, 0, static_cast<SIZE_T>(size.QuadPart));
  view = Region{static_cast<const std::uint8_t*>(address), static_cast<std::uint32_t>(size.QuadPart)};
}

void MappedFile::Close() noexcept {
  if (view && view->data != nullptr) CheckedUnmapViewOfFile(view->data);
  if (mapping) CheckedCloseHandle(*mapping);
  if (file) CheckedCloseHandle(*file);
  view.reset();
  mapping.reset();
  file.reset();
}

void CreateDirectories(const std::wstring& path) {
  if (!IsAbsolute(path)) Raise({kSource, 110}, qiv::error::InvalidArgument);
  fs::create_directories(path);
}

void CreateParentDirectories(const std::wstring& path) {
  const fs::path target(path);
  if (!target.is_absolute() || !target.has_parent_path() || target.parent_path() == target)
    Raise({kSource, 116}, qiv::error::InvalidArgument);
  fs::create_directories(target.parent_path());
}

std::wstring CanonicalTempDirectory() { return fs::canonical(fs::temp_directory_path()).wstring(); }

std::wstring CreateUniqueFolder(const std::optional<std::wstring>& base) {
  if (base && !IsAbsolute(*base)) Raise({kSource, 124}, qiv::error::InvalidArgument);
  const fs::path parent = base ? fs::path(*base) : fs::path(CanonicalTempDirectory());
  const std::wstring path = (parent / GuidToString(NewGuid())).wstring();
  CreateDirectories(path);
  return path;
}

bool IsDirectory(const std::wstring& path) {
  if (!IsAbsolute(path)) Raise({kSource, 89}, qiv::error::InvalidArgument);
  return fs::is_directory(path);
}

bool IsFile(const std::wstring& path) {
  if (!IsAbsolute(path)) Raise({kSource, 84}, qiv::error::InvalidArgument);
  return fs::is_regular_file(path);
}

void WriteRegionToFile(const std::wstring& path, const Region& region, RegionMode mode) {
  if (!IsAbsolute(path)) Raise({kSource, 160}, qiv::error::InvalidArgument);
  if (!IsValidRegionMode(mode)) Raise({kSource, 161}, qiv::error::InvalidArgument);
  if (!region.IsValid()) Raise({kSource, 162}, qiv::error::InvalidArgument);

  // Transformed before any file is touched, so a damaged container leaves nothing behind.
  ByteVector transformed;
  if (mode != RegionMode::Copy) region.WriteTo(transformed, mode);
  const std::uint64_t count = mode == RegionMode::Copy ? region.size : transformed.size();
  if (count > kFileSizeLimit) Raise({kSource, 175}, qiv::error::SizeTooLarge);
  const Region bytes = mode == RegionMode::Copy
                           ? region
                           : Region{transformed.data(), static_cast<std::uint32_t>(transformed.size())};

  CreateParentDirectories(path);
  MappedFile target;
  target.file = CheckedCreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_FLAG_WRITE_THROUGH | FILE_FLAG_NO_BUFFERING, nullptr);
  // An empty result (a container that holds nothing) is an empty file; Windows cannot map zero bytes.
  if (bytes.size == 0) return;
  target.mapping = CheckedCreateFileMappingW(*target.file, nullptr, PAGE_READWRITE, 0, bytes.size, nullptr);
  void* address = CheckedMapViewOfFile(*target.mapping, FILE_MAP_ALL_ACCESS, 0, 0, bytes.size);
  target.view = Region{static_cast<const std::uint8_t*>(address), bytes.size};
  std::memcpy(address, bytes.data, bytes.size);
  target.Close();
}

void RemovePath(const std::wstring& path) noexcept {
  qiv::error::Releasing({kSource, 102}, LogLevel::Debug, [&] {
    if (!IsAbsolute(path)) Raise({kSource, 95}, qiv::error::InvalidArgument);
    if (IsFile(path)) {
      fs::remove(path);
    } else if (IsDirectory(path)) {
      fs::remove_all(path);
    }
  });
}

bool CopyFileWithMode(const std::wstring& source, const std::wstring& destination, RegionMode mode) noexcept {
  return qiv::error::Releasing(
      {kSource, 153}, LogLevel::Debug,
      [&] {
        if (!IsAbsolute(source)) Raise({kSource, 137}, qiv::error::InvalidArgument);
        if (!IsAbsolute(destination)) Raise({kSource, 138}, qiv::error::InvalidArgument);
        if (!IsValidRegionMode(mode)) Raise({kSource, 139}, qiv::error::InvalidArgument);
        if (!IsFile(source)) Raise({kSource, 140}, qiv::error::NotFound);
        if (mode != RegionMode::Copy) {
          MappedFile input;
          input.OpenRead(source);
          WriteRegionToFile(destination, input.View(), mode);
          input.Close();
        } else {
          CreateParentDirectories(destination);
          fs::copy_file(source, destination, fs::copy_options::overwrite_existing);
        }
        return true;
      },
      false);
}

ByteVector ReadFileWithMode(const std::wstring& path, RegionMode mode) {
  if (!IsAbsolute(path)) Raise({kSource, 214}, qiv::error::InvalidArgument);
  if (!IsValidRegionMode(mode)) Raise({kSource, 215}, qiv::error::InvalidArgument);
  MappedFile input;
  input.OpenRead(path);
  ByteVector result;
  // An empty file copies to nothing; every other mode refuses an empty view.
  if (mode != RegionMode::Copy || input.View().size != 0) input.View().WriteTo(result, mode);
  input.Close();
  return result;
}

std::vector<std::string> ReadFileLines(const std::wstring& path) {
  if (!IsAbsolute(path)) Raise({kSource, 225}, qiv::error::InvalidArgument);
  MappedFile input;
  input.OpenRead(path);
  const Region bytes = input.View();
  std::vector<std::string> lines;
  std::uint32_t start = 0;
  for (std::uint32_t i = 0; i <= bytes.size; ++i) {
    const bool separator = i == bytes.size || bytes.data[i] == '\r' || bytes.data[i] == '\n';
    if (!separator) continue;
    if (i > start) lines.emplace_back(reinterpret_cast<const char*>(bytes.data + start), i - start);
    start = i + 1;
  }
  input.Close();
  return lines;
}

}  // namespace components
