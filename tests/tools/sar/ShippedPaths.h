// The 84 paths of the interface tree the product ships, sorted.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

namespace sar_test {

inline std::vector<std::u16string> ShippedPaths() {
  std::vector<std::u16string> paths = {
      u"controls/lu-button.css", u"controls/lu-button.js", u"controls/lu-checkbox.css", u"controls/lu-checkbox.js",
      u"controls/lu-company-logo.css", u"controls/lu-dropdown.css", u"controls/lu-dropdown.js",
      u"controls/lu-elevation.css", u"controls/lu-feature-card.css", u"controls/lu-feature-card.js",
      u"controls/lu-font.css", u"controls/lu-link.css", u"controls/lu-link.js", u"controls/lu-overlay.css",
      u"controls/lu-overlay.js", u"controls/lu-page-frame.css", u"controls/lu-page-frame.js", u"controls/lu-page.css",
      u"controls/lu-product-logo.css", u"controls/lu-product-logo.js", u"controls/lu-progress.css",
      u"controls/lu-progress.js", u"controls/lu-tab-focus.css", u"controls/lu-text-block.css",
      u"controls/lu-title.css", u"controls/lu-util.js", u"gen/kernel.js", u"gen/language.js", u"gen/strings.js",
      u"images/be_secure.bmp", u"images/browse_fast.bmp", u"images/company_logo.bmp", u"images/product_logo.bmp",
      u"images/setup.ico", u"images/splash.gif", u"images/stay_private.bmp"};
  for (const char16_t* name : {u"be_secure", u"browse_fast", u"company_logo", u"product_logo", u"stay_private"}) {
    for (const char16_t* scale : {u"125", u"150", u"175", u"200"}) {
      paths.push_back(u"images/hidpi/" + std::u16string(name) + u"." + scale + u".bmp");
    }
    paths.push_back(u"images/hidpi/" + std::u16string(name) +
                    (std::u16string(name) == u"product_logo" ? u".369.bmp" : u".300.bmp"));
  }
  for (const char16_t* scale : {u"125", u"150", u"175", u"200"}) {
    paths.push_back(u"images/hidpi/splash." + std::u16string(scale) + u".gif");
  }
  for (const char16_t* path :
       {u"main.css", u"main.htm", u"main.js", u"pages/common/background.htm", u"pages/common/background.js",
        u"pages/install/options.htm", u"pages/install/options.js", u"pages/install/progress.htm",
        u"pages/install/progress.js", u"pages/install/welcome.htm", u"pages/install/welcome.js", u"pages/splash.htm",
        u"pages/splash.js", u"pages/uninstall/finish.htm", u"pages/uninstall/finish.js",
        u"pages/uninstall/progress.htm", u"pages/uninstall/progress.js", u"pages/uninstall/welcome.htm",
        u"pages/uninstall/welcome.js"}) {
    paths.push_back(path);
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

}  // namespace sar_test
