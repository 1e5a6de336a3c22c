// The generated lookups for the fixture tree (main.css, main.htm,
// pages/splash.htm and two bitmaps).
#include "resource_url.h"

#include <gtest/gtest.h>

#include <qiv/error/Exception>

#include <string>

namespace {

// Matching is by exact, case-sensitive text: no slash or dot is stripped, a directory is not a
// path, and a full URL is not accepted in place of one.
TEST(ResourceTable, MainPageIsKnownOnlyExactly) {
  EXPECT_TRUE(IsKnownResourcePath(L"main.htm"));
  EXPECT_EQ(LookupResourceUrl(L"main.htm"), L"this://app/main.htm");
  EXPECT_TRUE(IsKnownResourceUrl(L"this://app/main.htm"));
  for (const wchar_t* path : {L"Main.htm", L"/main.htm", L"./main.htm", L"main.htm ", L"main.ht", L"", L"pages",
                              L"pages/", L"this://app/main.htm"}) {
    EXPECT_FALSE(IsKnownResourcePath(path)) << path;
  }
}

TEST(ResourceTable, EveryPackedPathMapsToItsUrl) {
  for (const wchar_t* path :
       {L"images/hidpi/logo.150.bmp", L"images/logo.bmp", L"main.css", L"main.htm", L"pages/splash.htm"}) {
    ASSERT_TRUE(IsKnownResourcePath(path)) << path;
    // The URL is the path behind a fixed prefix, so the expected value is built here rather than
    // listed.
    const std::wstring url = L"this://app/" + std::wstring(path);
    EXPECT_EQ(LookupResourceUrl(path), url);
    EXPECT_TRUE(IsKnownResourceUrl(url));
  }
}

TEST(ResourceTable, UrlsOutsideThePackageAreUnknown) {
  // The scheme and host must match exactly too, so an upper-case scheme or a doubled slash is
  // unknown.
  for (const wchar_t* url : {L"this://app/", L"this://app", L"this://app/missing.htm", L"this://app/Main.htm",
                             L"this://app//main.htm", L"file://app/main.htm", L"https://app/main.htm", L"main.htm",
                             L"THIS://app/main.htm", L"this://app/main.htm "}) {
    EXPECT_FALSE(IsKnownResourceUrl(url)) << url;
  }
}

TEST(ResourceTable, LookupOfAnUnpackedPathRaisesNotFound) {
  for (const wchar_t* path : {L"", L"missing.htm", L"Main.htm"}) {
    // The try block replaces EXPECT_THROW because the exception's fields are checked as well;
    // ADD_FAILURE catches a lookup that returns normally.
    try {
      LookupResourceUrl(path);
      ADD_FAILURE() << "no exception for " << path;
    } catch (const qiv::error::Exception& e) {
      EXPECT_EQ(e.category, 0);
      EXPECT_EQ(e.code, 5);
      EXPECT_STREQ(e.file, "resource_url");
      EXPECT_EQ(e.line, 363);
    }
  }
}

TEST(ResourceTable, ReturnedViewsOutliveTheirArgument) {
  std::wstring path = L"pages/splash.htm";
  const std::wstring_view url = LookupResourceUrl(path);
  // Overwriting with the same length reuses the string's storage, so a view into the argument
  // would now read as a row of x.
  path.assign(path.size(), L'x');
  EXPECT_EQ(url, L"this://app/pages/splash.htm");
}

}  // namespace
