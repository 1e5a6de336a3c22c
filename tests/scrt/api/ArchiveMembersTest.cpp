/*
 * Checks how the engine opens an archive held in memory, hands out its members and closes it.
 * Before each test the fixture reads fixture.sar, and the members are compared with the unpacked
 * files in the folder beside the program. The handle from the open call goes into the item and
 * close calls and is refused once it has been closed.
 */
#include "EngineLibrary.h"

#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

class ArchiveMembers : public EngineLibrary {
protected:
  void SetUp() override {
    EngineLibrary::SetUp();
    archive = testsupport::ReadBytes(testsupport::BesideTheProgram(L"fixture.sar"));
    ASSERT_FALSE(archive.empty());
  }

  // The fixture outlives the test body, so the bytes given to the open call stay in place until
  // the archive is closed.
  Bytes archive;
};

TEST_F(ArchiveMembers, ServesEveryFixtureFile) {
  HSARCHIVE handle = api->SciterOpenArchive(archive.data(), static_cast<UINT>(archive.size()));
  ASSERT_NE(handle, nullptr);
  for (const wchar_t* path :
       {L"images/hidpi/logo.150.bmp", L"images/logo.bmp", L"main.css", L"main.htm", L"pages/splash.htm"}) {
    const Bytes expected =
        testsupport::ReadBytes(testsupport::BesideTheProgram((std::wstring(L"fixture/") + path).c_str()));
    ASSERT_FALSE(expected.empty()) << path;
    SC_LPCBYTE data = nullptr;
    UINT size = 0;
    ASSERT_TRUE(api->SciterGetArchiveItem(handle, path, &data, &size));
    EXPECT_EQ(Bytes(data, data + size), expected);
    // Asked again, the same bytes: they stay put until the close.
    SC_LPCBYTE again = nullptr;
    ASSERT_TRUE(api->SciterGetArchiveItem(handle, path, &again, &size));
    EXPECT_EQ(again, data);
  }
  EXPECT_TRUE(api->SciterCloseArchive(handle));
}

TEST_F(ArchiveMembers, RefusesUnknownPathsAndHandles) {
  HSARCHIVE handle = api->SciterOpenArchive(archive.data(), static_cast<UINT>(archive.size()));
  ASSERT_NE(handle, nullptr);
  SC_LPCBYTE data = nullptr;
  UINT size = 0;
  // Paths must match exactly: another case, a leading slash, a trailing space or a bare folder
  // name makes a path unknown.
  for (const wchar_t* path : {L"", L"Main.htm", L"/main.htm", L"main.htm ", L"pages", L"missing.htm"}) {
    EXPECT_FALSE(api->SciterGetArchiveItem(handle, path, &data, &size));
  }
  EXPECT_FALSE(api->SciterGetArchiveItem(handle, nullptr, &data, &size));
  // The path is a known one, so the refusal comes from the null data pointer.
  EXPECT_FALSE(api->SciterGetArchiveItem(handle, L"main.htm", nullptr, &size));
  int notAnArchive = 0;
  // A readable address that no open call returned: a handle has to be recognised, not just tested
  // for null.
  EXPECT_FALSE(api->SciterGetArchiveItem(reinterpret_cast<HSARCHIVE>(&notAnArchive), L"main.htm", &data, &size));
  EXPECT_FALSE(api->SciterCloseArchive(reinterpret_cast<HSARCHIVE>(&notAnArchive)));
  EXPECT_TRUE(api->SciterCloseArchive(handle));
  EXPECT_FALSE(api->SciterCloseArchive(handle)) << "a closed handle is stale";
}

TEST_F(ArchiveMembers, RefusesBrokenArchives) {
  EXPECT_EQ(api->SciterOpenArchive(nullptr, 100), nullptr);
  EXPECT_EQ(api->SciterOpenArchive(archive.data(), 0), nullptr);
  // One byte short, so a cut archive must be noticed at opening and not at the first read.
  EXPECT_EQ(api->SciterOpenArchive(archive.data(), static_cast<UINT>(archive.size() - 1)), nullptr);
  Bytes wrongMagic = archive;
  // Nothing but the first byte differs from the good archive, so it alone must cause the refusal.
  wrongMagic[0] = 'X';
  EXPECT_EQ(api->SciterOpenArchive(wrongMagic.data(), static_cast<UINT>(wrongMagic.size())), nullptr);
}

TEST_F(ArchiveMembers, TwoOpenArchivesAreIndependent) {
  HSARCHIVE first = api->SciterOpenArchive(archive.data(), static_cast<UINT>(archive.size()));
  // The same buffer is opened twice, yet each call gives its own handle, and closing the first
  // leaves the second readable.
  HSARCHIVE second = api->SciterOpenArchive(archive.data(), static_cast<UINT>(archive.size()));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_TRUE(api->SciterCloseArchive(first));
  SC_LPCBYTE data = nullptr;
  UINT size = 0;
  EXPECT_TRUE(api->SciterGetArchiveItem(second, L"main.htm", &data, &size));
  EXPECT_TRUE(api->SciterCloseArchive(second));
}

}  // namespace
