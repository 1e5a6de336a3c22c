// An installer may give any property of any page any text: every value that a
// property's type rejects, and text it cannot show, is taken in each layer
// without a script error, and the page still loads and changes language.
#include "PageFixture.h"

namespace lumora::ui::test {
namespace {

using WrongValuesTest = PageTest;

TEST_F(WrongValuesTest, EveryPropertyOfEveryPageTakesEveryWrongValue) {
  const std::vector<std::string> values{"",   "no such thing", "-1", "0", "99999999999999999999", "1.5", "0x0",
                                        "<b>unclosed", "\xF0\x9F\x98\x80 Gr\xC3\xBC\xC3\x9F" "e", std::string(1023, 'y')};
  for (const std::string& page : kEveryPage) {
    SCOPED_TRACE(page);
    ShowInNewView(page);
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
