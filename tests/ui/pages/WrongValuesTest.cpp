// An installer may give any property of any page any text: every value that a
// property's type rejects, and text it cannot show, is taken in each layer
// without a script error, and the page still loads and changes language.
#include <sstream>

#include "PageFixture.h"
#include "script/Value.h"

namespace lumora::ui::test {
namespace {

class WrongValuesTest : public PageTest {
 protected:
  std::vector<std::string> PropertyNamesOf(const std::string& page) {
    scrt::script::Result r = view->Call("PropertyNamesOf", {scrt::script::Utf8ToUtf16(page)});
    EXPECT_TRUE(r.ok) << r.error.Text();
    std::vector<std::string> names;
    if (!r.ok || !r.value.IsString()) return names;
    std::istringstream lines(scrt::script::Utf16ToUtf8(r.value.AsString()));
    for (std::string name; std::getline(lines, name);) names.push_back(name);
    return names;
  }
};

TEST_F(WrongValuesTest, EveryPropertyOfEveryPageTakesEveryWrongValue) {
  const std::vector<std::string> values{"",   "no such thing", "-1", "0", "99999999999999999999", "1.5", "0x0",
                                        "<b>unclosed", "\xF0\x9F\x98\x80 Gr\xC3\xBC\xC3\x9F" "e", std::string(1023, 'y')};
  for (const char* page : {"splash.htm", "common/background.htm", "install/welcome.htm", "install/options.htm",
                           "install/progress.htm", "uninstall/welcome.htm", "uninstall/progress.htm",
                           "uninstall/finish.htm"}) {
    SCOPED_TRACE(page);
    Start();
    Command("ChangeLanguage", {"en_US"});
    Show(page);
    const std::vector<std::string> names = PropertyNamesOf(page);
    EXPECT_FALSE(names.empty());
    for (const std::string& name : names) {
      for (const std::string& value : values) {
        SCOPED_TRACE(name + " = " + value.substr(0, 24));
        Command("ChangeValue", {name, value});
        Command("ChangeDefaultValue", {name, value});
        Command("ChangeOverrideValue", {name, value});
        Command("AppendValue", {name, value, value});
        Command("TriggerUpdate", {name});
        ASSERT_EQ(ScriptErrors(), std::vector<std::string>{});
      }
    }
    Command("ChangeLanguage", {"ar_SA"});
    Show(page);
    EXPECT_EQ(ScriptErrors(), std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace lumora::ui::test
