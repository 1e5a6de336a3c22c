/*
 * Checks the file and folder functions of the engine components against the real file system: path
 * rules, folder creation, writing, mapped and line-wise reading, copying, removal, and the life of
 * a temporary folder. Tests on the fixture build their paths below a scratch folder, set files up
 * with plain streams and compare the results through plain streams, so the code under test does
 * not vouch for itself. Refusals are matched by source name, line and code, which ties the
 * expected numbers to the checks inside the engine sources. Functions that report failure through
 * the log instead of raising are checked through a log capture.
 */
#include <engine/components>

#include "LogCapture.h"
#include "Raises.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

using namespace components;
using qiv::logging::LogLevel;
namespace fs = std::filesystem;

namespace {

// Source name expected in raised errors and log entries; the numbers passed beside it are lines of
// that source and have to follow when its checks move.
constexpr const char* kFiles = "engine/filesystem";

ByteVector Text(const std::string& text) { return ByteVector(text.begin(), text.end()); }
// The region only points into the vector. Passing a temporary, as in ViewOf(Text("y")), works
// because the temporary lives until the end of the full expression containing the call.
Region ViewOf(const ByteVector& bytes) { return {bytes.data(), static_cast<std::uint32_t>(bytes.size())}; }

// A file that cannot be opened gives an empty vector, the same as an empty file, so tests that
// expect emptiness check for existence separately.
ByteVector Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return ByteVector(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream closes at the end of the statement, so the bytes are written and the handle
// is gone before the next call opens the file. It does not create folders: the parent must exist.
void Put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A scratch folder of its own for every test, gone afterwards.
struct Files : testing::Test {
  Files() { scratch.Init({"Test.TempFolder", std::nullopt}); }
  std::wstring At(const std::wstring& relative) const { return (fs::path(scratch.GetPath()) / relative).wstring(); }
  TempFolder scratch;
};

// 5003 bytes in packed form. The distinct "end" after the long run makes a result that loses its
// tail differ from the original.
ByteVector PackedSample() {
  const ByteVector plain = Text(std::string(5000, 'x') + "end");
  ByteVector packed;
  ViewOf(plain).WriteTo(packed, RegionMode::Pack);
  return packed;
}

TEST(FilePaths, AbsoluteMeansARootNameAndARootFolder) {
  // Each false row lacks one of the two parts: "C:x" names a drive but depends on that drive's
  // current folder, "\x" has a root folder but no drive, and "\\server" without a share is a root
  // name alone.
  const struct {
    const wchar_t* path;
    bool absolute;
  } cases[] = {
      {L"C:\\", true},          {L"c:/x", true},        {L"C:\\a\\b", true}, {L"\\\\server\\share", true},
      {L"\\\\?\\C:\\x", true}, {L"C:", false},         {L"C:x", false},       {L"\\x", false},
      {L"/x", false},            {L"\\\\server", false}, {L"x\\y", false},     {L"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsAbsolutePath(c.path), c.absolute) << c.path;
}

TEST_F(Files, ParentFoldersAreMadeForAPathAndNoneForARoot) {
  // The last component is taken as a file name, so "one\two" is made and "file" is not.
  CreateParentDirectories(At(L"one\\two\\file"));
  EXPECT_TRUE(IsDirectory(At(L"one\\two")));
  EXPECT_FALSE(fs::exists(At(L"one\\two\\file")));
  CreateDirectories(At(L"three/four/"));
  EXPECT_TRUE(IsDirectory(At(L"three\\four")));
  // A root has no parent to create; it is refused by the same check as a relative path.
  EXPECT_TRUE(Raises([] { CreateParentDirectories(L"C:\\"); }, kFiles, 116, 1));
  EXPECT_TRUE(Raises([] { CreateParentDirectories(L"relative\\file"); }, kFiles, 116, 1));
  // A file where a folder should be is the file system's failure, passed on as a standard exception.
  Put(At(L"plain"), "x");
  EXPECT_THROW(CreateDirectories(At(L"plain\\below")), std::exception);
}

TEST_F(Files, UniqueFoldersAreGuidNamedUnderTheCanonicalTemporaryFolder) {
  const fs::path first = CreateUniqueFolder(std::nullopt);
  const fs::path second = CreateUniqueFolder(std::nullopt);
  EXPECT_EQ(first.parent_path(), fs::path(CanonicalTempDirectory()));
  const std::wstring name = first.filename().wstring();
  // 36 characters of GUID text and two braces.
  ASSERT_EQ(name.size(), 38u);
  EXPECT_EQ(name.front(), L'{');
  EXPECT_EQ(name.back(), L'}');
  EXPECT_TRUE(IsDirectory(first.wstring()));
  EXPECT_NE(first, second);
  // The caller owns a unique folder. These two lie outside the scratch folder, so the fixture
  // would not remove them.
  RemovePath(first.wstring());
  RemovePath(second.wstring());
  EXPECT_FALSE(fs::exists(first));

  // The base does not exist yet and is made along the way.
  const fs::path inside = CreateUniqueFolder(At(L"base"));
  EXPECT_EQ(inside.parent_path(), fs::path(At(L"base")));
  EXPECT_TRUE(Raises([] { CreateUniqueFolder(std::wstring(L"relative")); }, kFiles, 124, 1));
}

TEST_F(Files, RelativePathsAreRefused) {
  const ByteVector bytes = Text("x");
  MappedFile file;
  // Each call is paired with the line its refusal must come from, so that a refusal with the same
  // code from another function does not pass for the function's own check.
  const std::vector<std::pair<std::function<void()>, std::int32_t>> cases = {
      {[] { CreateDirectories(L"a\\b"); }, 110},
      {[] { CreateParentDirectories(L"a\\b"); }, 116},
      {[] { IsDirectory(L"a"); }, 89},
      {[] { IsFile(L"a"); }, 84},
      {[&] { file.OpenRead(L"a"); }, 45},
      {[&] { WriteRegionToFile(L"a", ViewOf(bytes), RegionMode::Copy); }, 160},
      {[] { ReadFileWithMode(L"a", RegionMode::Copy); }, 214},
      {[] { ReadFileLines(L"a"); }, 225},
  };
  for (const auto& [call, line] : cases) EXPECT_TRUE(Raises(call, kFiles, line, 1)) << line;
}

TEST_F(Files, RemovePathAndCopyOnlyLogARelativePath) {
  LogCapture log;
  RemovePath(L"relative");
  EXPECT_TRUE(log.Has(kFiles, 95, LogLevel::Debug));
  EXPECT_TRUE(log.Has(kFiles, 102, LogLevel::Debug, "0x0000000000000001 engine/filesystem:95"));
  // Without this, entries of RemovePath would still be in the capture. The three copies below need
  // no clearing between them, since each expected text names a different check: source, target,
  // then missing source.
  log.Clear();
  EXPECT_FALSE(CopyFileWithMode(L"relative", At(L"b"), RegionMode::Copy));
  EXPECT_TRUE(log.Has(kFiles, 153, LogLevel::Debug, "0x0000000000000001 engine/filesystem:137"));
  EXPECT_FALSE(CopyFileWithMode(At(L"a"), L"relative", RegionMode::Copy));
  EXPECT_TRUE(log.Has(kFiles, 153, LogLevel::Debug, "0x0000000000000001 engine/filesystem:138"));
  EXPECT_FALSE(CopyFileWithMode(At(L"missing"), At(L"b"), RegionMode::Copy));
  EXPECT_TRUE(log.Has(kFiles, 153, LogLevel::Debug, "0x0000000000000005 engine/filesystem:140"));
  EXPECT_FALSE(fs::exists(At(L"b")));
}

TEST_F(Files, WritingChecksModeAndRegionBeforeTouchingAnything) {
  const ByteVector bytes = Text("x");
  const std::wstring target = At(L"new\\file");
  EXPECT_TRUE(Raises([&] { WriteRegionToFile(target, ViewOf(bytes), static_cast<RegionMode>(4)); }, kFiles, 161, 1));
  EXPECT_TRUE(Raises([&] { WriteRegionToFile(target, Region{}, RegionMode::Copy); }, kFiles, 162, 1));
  // Refused on its stated size alone: none of these bytes is ever read.
  EXPECT_TRUE(Raises([&] { WriteRegionToFile(target, {bytes.data(), kFileSizeLimit + 1}, RegionMode::Copy); },
                     kFiles, 175, 14));
  // The parent folder is missing too, so the refusals came before any folder was made.
  EXPECT_FALSE(fs::exists(At(L"new")));
}

TEST_F(Files, WritingCreatesTheFoldersAndReplacesAnOldFile) {
  const std::wstring target = At(L"one\\two\\file.bin");
  // Longer than the second content, so a write that failed to cut the old file would leave a
  // visible tail.
  WriteRegionToFile(target, ViewOf(Text("a much longer first content")), RegionMode::Copy);
  const ByteVector second = Text("short");
  WriteRegionToFile(target, ViewOf(second), RegionMode::Copy);
  EXPECT_EQ(Contents(target), second);
  WriteRegionToFile(target, ViewOf(Text("abc")), RegionMode::AddUtf8Bom);
  // The literal is split because a hex escape takes in every hex digit that follows: in one piece,
  // "abc" would become part of the last escape.
  EXPECT_EQ(Contents(target), Text("\xEF\xBB\xBF" "abc"));
}

TEST_F(Files, UnpackingWritesTheContainersBytes) {
  const std::wstring target = At(L"scrt.dll");
  WriteRegionToFile(target, ViewOf(PackedSample()), RegionMode::Unpack);
  EXPECT_EQ(Contents(target), Text(std::string(5000, 'x') + "end"));
}

TEST_F(Files, AContainerOfNothingMakesAnEmptyFile) {
  const ByteVector empty = {0, 0, 0, 0, 18, 0, 0, 0, 0x5D, 0, 0, 1, 0, 0, 0, 0, 0, 0};
  const std::wstring target = At(L"empty.dll");
  // Old content shows that the file is really emptied, not merely created empty.
  Put(target, "old");
  WriteRegionToFile(target, ViewOf(empty), RegionMode::Unpack);
  EXPECT_TRUE(IsFile(target));
  EXPECT_EQ(fs::file_size(target), 0u);
}

struct Damage {
  const char* what;
  void (*apply)(ByteVector&);
};

TEST_F(Files, DamagedContainersLeaveNoFileBehind) {
  const std::vector<Damage> cases = {
      {"twelve bytes", [](ByteVector& c) { c.resize(12); }},
      {"total size wrong", [](ByteVector& c) { c[4] ^= 1; }},
      {"stream cut", [](ByteVector& c) {
         // The stored total size is rewritten to match the shortened container, low byte first (a
         // size of 0x0123 gives 0x23, then 0x01), so that the cut stream itself has to cause the
         // failure and not the size check of the case above. Two bytes suffice only while the
         // container is smaller than 64 KiB.
         c.resize(c.size() - 4);
         c[4] = static_cast<std::uint8_t>(c.size());
         c[5] = static_cast<std::uint8_t>(c.size() >> 8);
       }},
      {"unpacked size above the limit", [](ByteVector& c) { c[3] = 0x20; }},
      {"properties unsupported", [](ByteVector& c) { c[8] = 0xFF; }},
  };
  for (const Damage& d : cases) {
    // A fresh container for each case, so the damages do not add up.
    ByteVector container = PackedSample();
    d.apply(container);
    const std::wstring target = At(L"out\\scrt.dll");
    EXPECT_THROW(WriteRegionToFile(target, ViewOf(container), RegionMode::Unpack), qiv::error::Exception) << d.what;
    // Not even the target's folder may remain, which also leaves the next case the same starting
    // point.
    EXPECT_FALSE(fs::exists(At(L"out"))) << d.what;
  }
}

TEST_F(Files, AFileHeldOpenElsewhereCannotBeWritten) {
  const std::wstring target = At(L"held");
  Put(target, "x");
  // A share mode of 0 makes every further open fail with a sharing violation, which arrives as a
  // Win32 error from the wrapper and not as one of the library's own codes.
  HANDLE held = CreateFileW(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(Raises([&] { WriteRegionToFile(target, ViewOf(Text("y")), RegionMode::Copy); }, "engine/winapi", 49,
                     ERROR_SHARING_VIOLATION, qiv::error::Win32));
  // Must come before the comparison: while this handle is open, Contents could not open the file
  // and would return nothing.
  CloseHandle(held);
  EXPECT_EQ(Contents(target), Text("x"));
}

TEST_F(Files, MappedReadsUpToTheLimit) {
  const std::wstring path = At(L"big");
  for (std::uint64_t size : {std::uint64_t{kFileSizeLimit}, std::uint64_t{kFileSizeLimit} + 1}) {
    {
      // Creates or empties the file; the inner scope closes it before it is resized.
      std::ofstream out(fs::path(path), std::ios::binary | std::ios::trunc);
    }
    // Growing the file fills it with zeros, which is why the last byte at the limit is expected to
    // be 0.
    fs::resize_file(path, size);
    MappedFile file;
    if (size == kFileSizeLimit) {
      file.OpenRead(path);
      EXPECT_EQ(file.View().size, kFileSizeLimit);
      EXPECT_EQ(file.View().data[kFileSizeLimit - 1], 0);
    } else {
      EXPECT_TRUE(Raises([&] { file.OpenRead(path); }, kFiles, 59, 14));
    }
    // Close has to work after a refused open as well, and leaves a null view in both cases.
    file.Close();
    EXPECT_EQ(file.View().data, nullptr);
  }
}

TEST_F(Files, AnEmptyFileReadsAsNothing) {
  const std::wstring path = At(L"empty");
  Put(path, "");
  MappedFile file;
  // Windows cannot map a file of zero length, so an empty file needs its own path: the open
  // succeeds and the view has size 0.
  file.OpenRead(path);
  EXPECT_EQ(file.View().size, 0u);
  file.Close();
  EXPECT_TRUE(ReadFileWithMode(path, RegionMode::Copy).empty());
  EXPECT_TRUE(ReadFileLines(path).empty());
}

// While a file is mapped, others may open it only as the holder shares it.
TEST_F(Files, AMappedFileIsOpenToOthersAsShared) {
  const std::wstring path = At(L"held");
  Put(path, "held");
  const struct {
    DWORD share;
    DWORD access;
    bool opens;
  } cases[] = {
      {0, GENERIC_READ, false},
      {FILE_SHARE_READ, GENERIC_READ, true},
      {FILE_SHARE_READ, GENERIC_WRITE, false},
  };
  for (const auto& c : cases) {
    // Scoped to one case: its destruction has to release the file, or the first case's share mode
    // of 0 would block the next open.
    MappedFile file;
    file.OpenRead(path, c.share);
    EXPECT_EQ(file.View().size, 4u);
    // This side shares reading and writing, so the outcome depends on the holder's share mode
    // alone.
    const HANDLE other = CreateFileW(path.c_str(), c.access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(other != INVALID_HANDLE_VALUE, c.opens) << c.share << " " << c.access;
    if (other != INVALID_HANDLE_VALUE) CloseHandle(other);
  }
}

TEST_F(Files, ReadingWithModesAndLines) {
  const std::wstring path = At(L"lines.txt");
  Put(path, "a\r\n\r\nb");
  // Empty lines are dropped and no line keeps its CR: of the three lines here, two remain.
  EXPECT_EQ(ReadFileLines(path), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(ReadFileWithMode(path, RegionMode::Copy), Text("a\r\n\r\nb"));
  EXPECT_EQ(ReadFileWithMode(path, RegionMode::AddUtf8Bom), Text("\xEF\xBB\xBF" "a\r\n\r\nb"));
  EXPECT_TRUE(Raises([&] { ReadFileWithMode(path, static_cast<RegionMode>(9)); }, kFiles, 215, 1));
  Put(path, "\n\nonly\r");
  EXPECT_EQ(ReadFileLines(path), (std::vector<std::string>{"only"}));
}

TEST_F(Files, CopyingWithModes) {
  const std::wstring source = At(L"source.txt");
  Put(source, std::string(3000, 'q'));
  ASSERT_TRUE(CopyFileWithMode(source, At(L"copy\\plain.txt"), RegionMode::Copy));
  EXPECT_EQ(Contents(At(L"copy\\plain.txt")), Contents(source));
  ASSERT_TRUE(CopyFileWithMode(source, At(L"copy\\packed"), RegionMode::Pack));
  EXPECT_EQ(ReadFileWithMode(At(L"copy\\packed"), RegionMode::Unpack), Contents(source));
  // Plain text is not a container; the failure comes back as false instead of an exception.
  EXPECT_FALSE(CopyFileWithMode(source, At(L"copy\\bad"), RegionMode::Unpack));
  EXPECT_FALSE(fs::exists(At(L"copy\\bad")));
}

TEST_F(Files, RemovingFilesTreesAndNothing) {
  Put(At(L"file"), "x");
  fs::create_directories(At(L"tree\\deep\\er"));
  Put(At(L"tree\\deep\\er\\leaf"), "y");
  RemovePath(At(L"file"));
  RemovePath(At(L"tree"));
  RemovePath(At(L"never-there"));
  EXPECT_FALSE(fs::exists(At(L"file")));
  EXPECT_FALSE(fs::exists(At(L"tree")));
  EXPECT_TRUE(IsDirectory(scratch.GetPath()));
}

TEST(TempFolderLife, MakesRemovesAndRefuses) {
  LogCapture log;
  TempFolder folder;
  folder.Init({"SciterRuntimeLoader.TempFolder", std::nullopt});
  EXPECT_TRUE(log.Has("engine/temp_folder", 27, LogLevel::Info, "Init SciterRuntimeLoader.TempFolder"));
  const fs::path path = folder.GetPath();
  EXPECT_EQ(path.parent_path(), fs::path(CanonicalTempDirectory()));
  EXPECT_EQ(path.filename().wstring().size(), 38u);
  EXPECT_TRUE(fs::is_directory(path));

  // A second Init is refused and must leave the existing folder in use.
  EXPECT_TRUE(Raises([&] { folder.Init({"Again", std::nullopt}); }, "engine/temp_folder", 26, 9));
  EXPECT_EQ(fs::path(folder.GetPath()), path);

  TempFolder other;
  other.Init({"Other", std::nullopt});
  EXPECT_NE(fs::path(other.GetPath()), path);

  Put(path / L"scrt.dll", "engine");
  fs::create_directories(path / L"sub");
  folder.Reset();
  EXPECT_FALSE(fs::exists(path));
  EXPECT_FALSE(folder.IsInitialized());
  // A repeated Reset does nothing, while GetPath without a folder raises.
  folder.Reset();
  EXPECT_TRUE(Raises([&] { folder.GetPath(); }, "engine/temp_folder", 40, 9));
}

TEST(TempFolderLife, BaseFoldersAndRollback) {
  TempFolder scratch;
  scratch.Init({"Scratch", std::nullopt});
  const fs::path base = fs::path(scratch.GetPath()) / L"not" / L"yet";

  // Declared after the scratch folder and so destroyed before it, while its base still exists.
  TempFolder folder;
  EXPECT_TRUE(Raises([&] { folder.Init({"Relative", std::wstring(L"relative")}); }, "engine/temp_folder", 28, 1));
  EXPECT_FALSE(folder.IsInitialized());

  folder.Init({"Based", base.wstring()});
  EXPECT_EQ(fs::path(folder.GetPath()).parent_path(), base);
  folder.Reset();
  // Reset removes the unique folder but keeps the base, even though Init created it.
  EXPECT_TRUE(fs::is_directory(base));

  // A base below a file cannot be made; the component is left as it was before.
  Put(base / L"file", "x");
  EXPECT_THROW(folder.Init({"BelowAFile", (base / L"file" / L"sub").wstring()}), std::exception);
  EXPECT_FALSE(folder.IsInitialized());
  // The same object must be usable again after the failed Init.
  folder.Init({"Again", base.wstring()});
  EXPECT_TRUE(folder.IsInitialized());
}

}  // namespace
