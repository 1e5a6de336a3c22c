/*
 * Checks address handling on plain strings, with no document or view set up. ResolveUrl runs
 * through a table of base, reference and expected result, and UrlScheme is asked about single
 * addresses.
 */
#include "dom/Url.h"

#include <gtest/gtest.h>

namespace scrt::dom {
namespace {

TEST(UrlTest, ResolvesReferencesAgainstTheReferringDocument) {
  struct Case {
    const char* base;
    const char* reference;
    const char* expected;
  } cases[] = {
      {"this://app/pages/install/welcome.htm", "../../main.css", "this://app/main.css"},
      {"this://app/pages/install/welcome.htm", "welcome.js", "this://app/pages/install/welcome.js"},
      {"this://app/pages/install/welcome.htm", "../../../../main.css", "this://app/main.css"},
      {"this://app/pages/install/welcome.htm", "/controls/lu-link.css", "this://app/controls/lu-link.css"},
      {"this://app/main.css", "controls/lu-button.js", "this://app/controls/lu-button.js"},
      {"this://app/controls/lu-button.css", "../images/hidpi/a.150.bmp", "this://app/images/hidpi/a.150.bmp"},
      {"this://app/main.htm", "./gen/./x/../kernel.js", "this://app/gen/kernel.js"},
      {"this://app/main.htm", "https://example.com/a/../b", "https://example.com/b"},
      {"this://app/main.htm", "theme:h-progress-back", "theme:h-progress-back"},
      {"this://app/main.htm", "#frag", "this://app/main.htm#frag"},
      {"this://app/main.htm?x=1#old", "#new", "this://app/main.htm?x=1#new"},
      {"this://app/main.htm", "", "this://app/main.htm"},
      {"this://app/pages/", "..", "this://app/"},
      {"this://app", "main.htm", "this://app/main.htm"},
      {"https://a.example/x/y", "//b.example/z", "https://b.example/z"},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveUrl(c.base, c.reference), c.expected) << c.base << " + " << c.reference;
}

// "C:/folder/file.htm" has a colon too, yet must give the same empty scheme as a relative path.
TEST(UrlTest, SchemeIsLowerCasedAndADriveLetterIsNone) {
  EXPECT_EQ(UrlScheme("HTTPS://example.com"), "https");
  EXPECT_EQ(UrlScheme("this://app/main.htm"), "this");
  EXPECT_EQ(UrlScheme("C:/folder/file.htm"), "");
  EXPECT_EQ(UrlScheme("pages/welcome.htm"), "");
}

}  // namespace
}  // namespace scrt::dom
