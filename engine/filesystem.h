// The host's file work: folders, the unique per-run folder, type tests, writing
// a byte view to a file through a mapping, removing a path, and reading a file
// through a read-only mapping. Every path is an absolute wide path.
#pragma once

#include <engine/region.h>

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace components {

// Holds the three resources of one mapped file, each present only while open,
// so that whatever was opened before a failure is still released.
class MappedFile {
public:
  MappedFile() = default;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  // Maps the whole file read-only. An empty file has nothing to map: it stays
  // open with an empty view. `share` is what others may do with the file while
  // it is open; by default nothing.
  void OpenRead(const std::wstring& path, DWORD share = 0);
  void Close() noexcept;

  // The mapped bytes; empty when closed or for an empty file.
  Region View() const { return view.value_or(Region{}); }

private:
  friend void WriteRegionToFile(const std::wstring& path, const Region& region, RegionMode mode);

  std::optional<HANDLE> file;
  std::optional<HANDLE> mapping;
  std::optional<Region> view;
};

// A path with a root: a drive and its root folder ("C:\\"), or a network
// or device path ("\\\\server\\share").
bool IsAbsolutePath(const std::wstring& path);
void CreateDirectories(const std::wstring& path);
void CreateParentDirectories(const std::wstring& path);
std::wstring CanonicalTempDirectory();
// A new folder named by the text of a new GUID under `base`, or under the canonical temporary folder.
std::wstring CreateUniqueFolder(const std::optional<std::wstring>& base);
bool IsDirectory(const std::wstring& path);
bool IsFile(const std::wstring& path);

// Writes the region, transformed by the mode, as the whole content of a new or replaced file.
void WriteRegionToFile(const std::wstring& path, const Region& region, RegionMode mode);
// Removes a file or a whole folder tree; never raises.
void RemovePath(const std::wstring& path) noexcept;
// True when the destination now holds the source transformed by the mode; never raises.
bool CopyFileWithMode(const std::wstring& source, const std::wstring& destination, RegionMode mode) noexcept;
ByteVector ReadFileWithMode(const std::wstring& path, RegionMode mode);
// The non-empty runs of bytes between CR and LF characters, in file order.
std::vector<std::string> ReadFileLines(const std::wstring& path);

}  // namespace components
