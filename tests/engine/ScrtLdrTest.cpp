// The engine loader against the engine library the plug-in really carries.
#include <engine/components>
#include <engine/sapi>

#include "embedded_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;
using components::ScrtLdr;

namespace {

// Other tests make GUID-named folders too: this process gets a temporary folder of its own.
class PrivateTempFolder : public testing::Environment {
public:
  // Windows looks at TMP before TEMP when asked for the temporary path, so both are redirected.
  // This has to happen before the first test, as the loader creates its folders there, and the
  // process id keeps parallel runs apart.
  void SetUp() override {
    wchar_t shared[MAX_PATH];
    GetTempPathW(MAX_PATH, shared);
    folder = fs::path(shared) / (L"lumora-loader-test-" + std::to_wstring(GetCurrentProcessId()));
    fs::create_directories(folder);
    SetEnvironmentVariableW(L"TMP", folder.c_str());
    SetEnvironmentVariableW(L"TEMP", folder.c_str());
  }
  void TearDown() override { fs::remove_all(folder); }

private:
  fs::path folder;
};
// Registration happens during static initialisation, before the tests are started. The framework
// takes ownership of the object and deletes it.
const auto* const privateTemp = testing::AddGlobalTestEnvironment(new PrivateTempFolder);

// The GUID-named folders under the temporary folder right now.
std::set<fs::path> GuidFolders() {
  std::set<fs::path> folders;
  for (const auto& entry : fs::directory_iterator(components::CanonicalTempDirectory())) {
    const std::wstring name = entry.path().filename().wstring();
    // A GUID with its four hyphens has 36 characters, and the braces make it 38.
    if (entry.is_directory() && name.size() == 38 && name.front() == L'{' && name.back() == L'}')
      folders.insert(entry.path());
  }
  return folders;
}

std::string ErrorOf(ScrtLdr& loader, ScrtLdr::Config config) {
  try {
    loader.Init(std::move(config));
  } catch (const qiv::error::Exception& e) {
    return e.what();
  }
  return "no error";
}

// A container packed here from bytes of our choosing.
struct Packed {
  explicit Packed(const components::ByteVector& bytes) {
    components::Region{bytes.data(), static_cast<std::uint32_t>(bytes.size())}.WriteTo(container,
                                                                                      components::RegionMode::Pack);
  }
  // The view points into container, so this object must live as long as the view is in use.
  components::Region View() const { return {container.data(), static_cast<std::uint32_t>(container.size())}; }
  components::ByteVector container;
};

components::ByteVector ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return components::ByteVector(std::istreambuf_iterator<char>(in), {});
}

TEST(ScrtLdr, UnpacksLoadsAndBindsTheEngineThenRemovesEverything) {
  const auto before = GuidFolders();
  ScrtLdr loader;
  loader.Init({"SciterRuntimeLoader", lumora::PackedRuntime()});
  EXPECT_TRUE(loader.IsInitialized());

  const auto during = GuidFolders();
  // The loader does not tell where it unpacked, so its folder is found as the one entry that was
  // not there before. This works only while nobody else creates such folders.
  ASSERT_EQ(during.size(), before.size() + 1);
  fs::path folder;
  for (const auto& f : during)
    if (!before.count(f)) folder = f;
  EXPECT_TRUE(fs::is_regular_file(folder / L"scrt.dll"));
  ASSERT_NE(components::SAPI(), nullptr);
  // The loaded table must have the version this code was compiled against and be at least as large
  // as the known structure; otherwise calls through its members could reach the wrong functions.
  EXPECT_EQ(components::SAPI()->version, SCRT_API_VERSION);
  EXPECT_GE(components::SAPI()->size, sizeof(ISciterAPI));

  // A second Init is refused and must leave the running engine alone, so its library is still in
  // place afterwards.
  EXPECT_EQ(ErrorOf(loader, {"again", lumora::PackedRuntime()}), "0x0000000000000009 engine/scrt_ldr:29");
  EXPECT_TRUE(fs::exists(folder / L"scrt.dll"));

  loader.Reset();
  EXPECT_FALSE(loader.IsInitialized());
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_EQ(GuidFolders(), before);
  // Resetting a loader that is already reset must do nothing.
  loader.Reset();
}

TEST(ScrtLdr, RefusedOrBrokenEnginesLeaveNothingBehind) {
  wchar_t system[MAX_PATH];
  GetSystemDirectoryW(system, MAX_PATH);
  // A real system library unpacks and loads, so the failure comes late, when the engine's entry
  // point is looked up. By then there is a loaded module and a folder to clean up.
  const Packed withoutExport(ReadAll(fs::path(system) / L"version.dll"));
  components::ByteVector damaged(lumora::PackedRuntime().data,
                                 lumora::PackedRuntime().data + lumora::PackedRuntime().size);
  damaged.resize(damaged.size() - 100);
  // With the total corrected, the cut gets past the size comparison and shows up only while
  // decoding. The bytes are in little-endian order: a size of 0x00123456 is stored as 56 34 12 00.
  damaged[4] = static_cast<std::uint8_t>(damaged.size());  // total size that matches the cut view
  damaged[5] = static_cast<std::uint8_t>(damaged.size() >> 8);
  damaged[6] = static_cast<std::uint8_t>(damaged.size() >> 16);
  damaged[7] = static_cast<std::uint8_t>(damaged.size() >> 24);
  // Here the total is left as it was, so the size comparison refuses the view before anything is
  // decoded.
  const components::ByteVector cut(lumora::PackedRuntime().data, lumora::PackedRuntime().data + 200);

  struct Case {
    const char* what;
    components::Region view;
    const char* error;  // null: any error
  } cases[] = {
      {"no export", withoutExport.View(), "0x0000000000000003 engine/scrt_ldr:66"},
      {"empty view", {}, "0x0000000000000001 engine/scrt_ldr:31"},
      {"stream cut short", {damaged.data(), static_cast<std::uint32_t>(damaged.size())}, nullptr},
      {"total size differs", {cut.data(), static_cast<std::uint32_t>(cut.size())}, nullptr},
  };
  const auto before = GuidFolders();
  for (const Case& c : cases) {
    // Each case has a loader of its own, still alive when the folders are compared, so it is the
    // failed Init that must clean up and not the destructor.
    ScrtLdr loader;
    const std::string error = ErrorOf(loader, {"SciterRuntimeLoader", c.view});
    if (c.error) {
      EXPECT_EQ(error, c.error) << c.what;
    } else {
      EXPECT_NE(error, "no error") << c.what;
    }
    EXPECT_FALSE(loader.IsInitialized()) << c.what;
    EXPECT_EQ(GuidFolders(), before) << c.what;
  }
}

}  // namespace

namespace {

template <class Call>
std::string ErrorOfCall(Call&& call) {
  try {
    call();
  } catch (const qiv::error::Exception& e) {
    return e.what();
  }
  return "no error";
}

TEST(EngineWrappers, FailedEngineCallsReportCodeEightAtTheirLines) {
  ScrtLdr loader;
  // The wrappers call through the engine's function table, so a loader has to be initialised first
  // and stay so until the end of the test.
  loader.Init({"SciterRuntimeLoader", lumora::PackedRuntime()});
  const std::uint8_t garbage[16] = {'n', 'o', 'p', 'e'};
  EXPECT_EQ(ErrorOfCall([&] { components::CheckedSciterOpenArchive(garbage, 16u); }),
            "0x0000000000000008 engine/sapi:24");

  const components::Region archive = lumora::UiArchive();
  HSARCHIVE handle = components::CheckedSciterOpenArchive(archive.data, archive.size);
  SC_LPCBYTE data = nullptr;
  SC_UINT size = 0;
  // The archive is a good one and only the name is unknown, so this failure belongs to the lookup
  // and the handle stays usable for closing.
  EXPECT_EQ(ErrorOfCall([&] { components::CheckedSciterGetArchiveItem(handle, L"no/such.htm", &data, &size); }),
            "0x0000000000000008 engine/sapi:68");
  EXPECT_EQ(components::CheckedSciterCloseArchive(handle), TRUE);

  // Releasing: the refusal is logged, never thrown.
  SCITER_VALUE result;
  // An engine value must be initialised before it is passed and cleared afterwards, even though
  // the call in between fails.
  components::SAPI()->ValueInit(&result);
  EXPECT_EQ(components::CheckedSciterCall(nullptr, "Syscall.Init", 0u, nullptr, &result), FALSE);
  EXPECT_EQ(components::CheckedSciterCloseArchive(nullptr), FALSE);
  components::SAPI()->ValueClear(&result);
  EXPECT_EQ(components::SAPI(), components::SAPI());
  // The engine goes last: closing the archive and clearing the value both need its functions.
  loader.Reset();
}

}  // namespace
