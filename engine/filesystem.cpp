/*
 * File helpers for absolute paths: testing, creating and removing files and folders, and reading,
 * writing or copying content either as it is or transformed by a RegionMode. Public functions
 * check the path first and raise InvalidArgument for one without a root, while failed system calls
 * surface as exceptions. Content passes through MappedFile, which owns the file, its mapping and
 * its view and releases them in reverse order. RemovePath and CopyFileWithMode are noexcept and
 * run their work inside an error wrapper instead.
 */
#include <engine/components>
#include <engine/filesystem.h>
#include <engine/winapi>

#include <cstring>
#include <system_error>

namespace components {
namespace {

constexpr const char* kSource = "engine/filesystem";
using qiv::error::Raise;
using qiv::logging::LogLevel;

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// The length of the root with its separator ("C:\\", "\\\\server\\"), or 0 for a path without one.
std::size_t RootLength(const std::wstring& path) {
  // A drive needs its separator: "C:\a" gives 3, while "C:a" is relative to the drive's current
  // folder and gives 0.
  if (path.size() >= 3 && path[1] == L':' && IsSeparator(path[2])) {
    const wchar_t drive = path[0];
    return (drive >= L'A' && drive <= L'Z') || (drive >= L'a' && drive <= L'z') ? 3 : 0;
  }
  // For "\\server\share" the search from index 2 finds the separator at 8, so the root is 9 long.
  // "\\server" alone has no closing separator and gives 0.
  if (path.size() >= 3 && IsSeparator(path[0]) && IsSeparator(path[1]) && !IsSeparator(path[2])) {
    const std::size_t end = path.find_first_of(L"\\/", 2);
    return end == std::wstring::npos ? 0 : end + 1;
  }
  return 0;
}

// A failed file-system call is a standard exception carrying the system's
// error, as the standard library's own file-system functions raise it.
[[noreturn]] void FailFileCall(const char* call) {
  // Reads the thread's last error, so it has to be called right after the failed call, before
  // another system call can replace the value.
  throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), call);
}

// The attributes of an existing path, or nothing when there is none.
std::optional<DWORD> AttributesOf(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) return attributes;
  // These errors mean that nothing is there. Others, such as access denied, are thrown, so that a
  // path that cannot be examined is not taken for a missing one.
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return std::nullopt;
    default:
      FailFileCall("GetFileAttributesW");
  }
}

// The path without the separators after its last name (a root keeps its own).
std::wstring WithoutTrailingSeparators(const std::wstring& path) {
  // "C:\a\\" is cut to "C:\a", while "C:\" stays whole because the loop stops at the root's
  // length.
  std::size_t end = path.size();
  while (end > RootLength(path) && IsSeparator(path[end - 1])) --end;
  return path.substr(0, end);
}

// The folder that holds the last name of the path: its root for a name right
// under the root, the path itself for a root.
std::wstring ParentOf(const std::wstring& path) {
  // With "C:\a\b" the last separator is at 4, past the root of 3, which gives "C:\a". With "C:\a"
  // it is at 2, inside the root, which gives "C:\".
  const std::size_t root = RootLength(path);
  const std::size_t last = path.find_last_of(L"\\/");
  if (last == std::wstring::npos || last < root) return path.substr(0, root);
  return path.substr(0, last);
}

// Works from the deepest name upward: for "C:\a\b" with neither folder present, it calls itself
// for "C:\a", whose parent is only the root and ends the recursion, and then creates "a" and "b"
// in that order.
void MakeFolders(const std::wstring& path) {
  const std::wstring folder = WithoutTrailingSeparators(path);
  if (IsDirectory(folder)) return;
  const std::wstring parent = ParentOf(folder);
  if (parent.size() > RootLength(folder) && parent != folder) MakeFolders(parent);
  if (!CreateDirectoryW(folder.c_str(), nullptr)) {
    // Someone else may have created the folder since the test above, which is fine. A file of the
    // same name is not, hence the second look.
    if (GetLastError() != ERROR_ALREADY_EXISTS || !IsDirectory(folder)) FailFileCall("CreateDirectoryW");
  }
}

void RemoveFile(const std::wstring& path) {
  if (!DeleteFileW(path.c_str())) FailFileCall("DeleteFileW");
}

// The folder and everything in it; a linked folder inside is removed as a link, its target kept.
void RemoveTree(const std::wstring& path) {
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW((path + L"\\*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) FailFileCall("FindFirstFileW");
  {
    // The inner block ends the search before the folder itself is removed below, since an open
    // search handle would keep it in use.
    ScopeGuard closeSearch([search] { FindClose(search); });
    do {
      const std::wstring name = entry.cFileName;
      // In a do-while loop, continue still evaluates the condition, so the search moves on to the
      // next entry.
      if (name == L"." || name == L"..") continue;
      const std::wstring inside = path + L"\\" + name;
      const DWORD attributes = entry.dwFileAttributes;
      if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        RemoveFile(inside);
      } else if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        // Going into a link with RemoveTree would delete the contents of its target. Links to
        // files lack the directory attribute and were handled by RemoveFile above.
        if (!RemoveDirectoryW(inside.c_str())) FailFileCall("RemoveDirectoryW");
      } else {
        RemoveTree(inside);
      }
    } while (FindNextFileW(search, &entry));
    // FindNextFileW returns false at the end and on failure alike; only this error code tells a
    // finished listing from a broken one.
    if (GetLastError() != ERROR_NO_MORE_FILES) FailFileCall("FindNextFileW");
  }
  if (!RemoveDirectoryW(path.c_str())) FailFileCall("RemoveDirectoryW");
}

LARGE_INTEGER SizeOf(HANDLE file) {
  LARGE_INTEGER size;
  CheckedGetFileSizeEx(file, &size);
  return size;
}

}  // namespace

bool IsAbsolutePath(const std::wstring& path) { return RootLength(path) != 0; }

MappedFile::~MappedFile() { Close(); }

void MappedFile::OpenRead(const std::wstring& path, DWORD share) {
  // Lets one object be reused for another file. Each handle is stored as soon as it exists, so the
  // destructor releases whatever was opened if a later step throws.
  Close();
  if (!IsAbsolutePath(path)) Raise({kSource, 45}, qiv::error::InvalidArgument);
  file = CheckedCreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
  const LARGE_INTEGER size = SizeOf(*file);
  // Checked before the size is narrowed to 32 bits for the view.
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
  // The view of an empty file has no address, so there is nothing to unmap. Resetting the members
  // below makes a second Close harmless.
  if (view && view->data != nullptr) CheckedUnmapViewOfFile(view->data);
  if (mapping) CheckedCloseHandle(*mapping);
  if (file) CheckedCloseHandle(*file);
  view.reset();
  mapping.reset();
  file.reset();
}

void CreateDirectories(const std::wstring& path) {
  if (!IsAbsolutePath(path)) Raise({kSource, 110}, qiv::error::InvalidArgument);
  MakeFolders(path);
}

void CreateParentDirectories(const std::wstring& path) {
  // ParentOf returns a root unchanged and a relative path is passed through as it is, so one
  // comparison refuses both.
  const std::wstring parent = IsAbsolutePath(path) ? ParentOf(path) : path;
  if (parent == path) Raise({kSource, 116}, qiv::error::InvalidArgument);
  MakeFolders(parent);
}

std::wstring CanonicalTempDirectory() {
  wchar_t temp[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
  if (length == 0 || length > MAX_PATH) FailFileCall("GetTempPathW");
  // The full form of every name (no short names, no "." or ".."); it fails when the folder does not exist.
  const DWORD needed = GetLongPathNameW(temp, nullptr, 0);
  if (needed == 0) FailFileCall("GetLongPathNameW");
  // The first call counts the terminating null and the second does not: "C:\Temp\" needs 9 and
  // writes 8. A count that is not below the buffer size means the path grew between the calls.
  std::wstring canonical(needed, L'\0');
  const DWORD written = GetLongPathNameW(temp, canonical.data(), needed);
  if (written == 0 || written >= needed) FailFileCall("GetLongPathNameW");
  canonical.resize(written);
  return WithoutTrailingSeparators(canonical);
}

std::wstring CreateUniqueFolder(const std::optional<std::wstring>& base) {
  if (base && !IsAbsolutePath(*base)) Raise({kSource, 124}, qiv::error::InvalidArgument);
  std::wstring path = WithoutTrailingSeparators(base ? *base : CanonicalTempDirectory());
  // Only a root still ends in a separator after the trimming.
  if (!IsSeparator(path.back())) path += L'\\';
  path += GuidToString(NewGuid());
  // Missing parents are created too, so a given base need not exist yet.
  CreateDirectories(path);
  return path;
}

// A missing path is simply false; a relative one, or an error other than absence, throws.
bool IsDirectory(const std::wstring& path) {
  if (!IsAbsolutePath(path)) Raise({kSource, 89}, qiv::error::InvalidArgument);
  const std::optional<DWORD> attributes = AttributesOf(path);
  return attributes && (*attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsFile(const std::wstring& path) {
  if (!IsAbsolutePath(path)) Raise({kSource, 84}, qiv::error::InvalidArgument);
  const std::optional<DWORD> attributes = AttributesOf(path);
  return attributes && (*attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

void WriteRegionToFile(const std::wstring& path, const Region& region, RegionMode mode) {
  if (!IsAbsolutePath(path)) Raise({kSource, 160}, qiv::error::InvalidArgument);
  if (!IsValidRegionMode(mode)) Raise({kSource, 161}, qiv::error::InvalidArgument);
  if (!region.IsValid()) Raise({kSource, 162}, qiv::error::InvalidArgument);

  // Transformed before any file is touched, so a damaged container leaves nothing behind.
  ByteVector transformed;
  if (mode != RegionMode::Copy) region.WriteTo(transformed, mode);
  // Counted in 64 bits so that the limit is tested before the transformed size is narrowed below.
  const std::uint64_t count = mode == RegionMode::Copy ? region.size : transformed.size();
  if (count > kFileSizeLimit) Raise({kSource, 175}, qiv::error::SizeTooLarge);
  // Refers to the caller's bytes or to the local vector without owning them, so both must stay
  // unchanged until the copy into the mapping is done.
  const Region bytes = mode == RegionMode::Copy
                           ? region
                           : Region{transformed.data(), static_cast<std::uint32_t>(transformed.size())};

  CreateParentDirectories(path);
  MappedFile target;
  target.file = CheckedCreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_FLAG_WRITE_THROUGH | FILE_FLAG_NO_BUFFERING, nullptr);
  // An empty result (a container that holds nothing) is an empty file; Windows cannot map zero bytes.
  if (bytes.size == 0) return;
  // Mapping with this size extends the newly emptied file to exactly that many bytes, so no
  // separate step sets its length.
  target.mapping = CheckedCreateFileMappingW(*target.file, nullptr, PAGE_READWRITE, 0, bytes.size, nullptr);
  void* address = CheckedMapViewOfFile(*target.mapping, FILE_MAP_ALL_ACCESS, 0, 0, bytes.size);
  target.view = Region{static_cast<const std::uint8_t*>(address), bytes.size};
  std::memcpy(address, bytes.data, bytes.size);
  target.Close();
}

void RemovePath(const std::wstring& path) noexcept {
  qiv::error::Releasing({kSource, 102}, LogLevel::Debug, [&] {
    if (!IsAbsolutePath(path)) Raise({kSource, 95}, qiv::error::InvalidArgument);
    // A path that does not exist fails both tests, and nothing is done.
    if (IsFile(path)) {
      RemoveFile(path);
    } else if (IsDirectory(path)) {
      RemoveTree(WithoutTrailingSeparators(path));
    }
  });
}

bool CopyFileWithMode(const std::wstring& source, const std::wstring& destination, RegionMode mode) noexcept {
  return qiv::error::Releasing(
      {kSource, 153}, LogLevel::Debug,
      [&] {
        if (!IsAbsolutePath(source)) Raise({kSource, 137}, qiv::error::InvalidArgument);
        if (!IsAbsolutePath(destination)) Raise({kSource, 138}, qiv::error::InvalidArgument);
        if (!IsValidRegionMode(mode)) Raise({kSource, 139}, qiv::error::InvalidArgument);
        if (!IsFile(source)) Raise({kSource, 140}, qiv::error::NotFound);
        // A transformation needs the bytes in memory, so the source is mapped and written out
        // anew. A plain copy is left to Windows and replaces an existing destination, as the FALSE
        // below allows.
        if (mode != RegionMode::Copy) {
          MappedFile input;
          input.OpenRead(source);
          WriteRegionToFile(destination, input.View(), mode);
          input.Close();
        } else {
          CreateParentDirectories(destination);
          if (!CopyFileW(source.c_str(), destination.c_str(), FALSE)) FailFileCall("CopyFileW");
        }
        return true;
      },
      false);
}

ByteVector ReadFileWithMode(const std::wstring& path, RegionMode mode) {
  if (!IsAbsolutePath(path)) Raise({kSource, 214}, qiv::error::InvalidArgument);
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
  if (!IsAbsolutePath(path)) Raise({kSource, 225}, qiv::error::InvalidArgument);
  MappedFile input;
  input.OpenRead(path);
  const Region bytes = input.View();
  std::vector<std::string> lines;
  std::uint32_t start = 0;
  // Runs one step past the last byte so that the end of the file closes the final line; that test
  // comes first and keeps the read within bounds. "a\r\nb" has separators at 1, 2 and 4 and gives
  // "a" and "b": the empty stretch between \r and \n is dropped, and so are blank lines.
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
