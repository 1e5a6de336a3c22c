/*
 * Drives the uninstall pages as a user and an installer would and checks the answers that come
 * back. Each test starts from SetUp's fresh view in en_US, loads a page with Show, wraps a click
 * or a close in EventOf, and ends by requiring that no script error was recorded. Checkbox and
 * property changes made earlier in a test carry over to its later checks, so the order of the
 * steps matters.
 */
#include "PageFixture.h"

namespace lumora::ui::test {
namespace {

using ::testing::Contains;
using ::testing::Not;

class UninstallPagesTest : public PageTest {
 protected:
  void SetUp() override {
    Start();
    Command("ChangeLanguage", {"en_US"});
  }
  // Reads the style of the button's parent, since a button and its group can differ: an override
  // shows the button alone.
  std::string GroupVisibility(const std::string& button) { return Get(button).Parent()->StyleValue("visibility"); }
};

TEST_F(UninstallPagesTest, WelcomeReportsWhetherToDeleteTheBrowsingData) {
  Show("uninstall/welcome.htm");
  EXPECT_EQ(EventOf([&] { view->Click("#uninstall-button"); }),
            (Answer{"Event:UninstallButtonClick", "DeleteBrowsingData:Yes"}));
  // The page keeps this state, so both answers below carry No.
  EXPECT_TRUE(view->SetChecked("#delete-browsing-data-checkbox", false));
  EXPECT_EQ(EventOf([&] { view->Click("#cancel-button"); }),
            (Answer{"Event:CancelButtonClick", "DeleteBrowsingData:No"}));
  // Closing is reported at once, without the cancel question.
  TakeWindowCalls();
  EXPECT_EQ(EventOf([&] { EXPECT_TRUE(view->CanClose("by-chrome")); }),
            (Answer{"Event:WindowCloseButtonClick", "DeleteBrowsingData:No"}));
  // The drain above leaves only calls made since then, so an earlier message box cannot fail this.
  EXPECT_THAT(TakeWindowCalls(), Not(Contains(::testing::HasSubstr("MessageBox"))));
  EXPECT_EQ(ScriptErrors(), std::vector<std::string>{});
}

TEST_F(UninstallPagesTest, MirroredButtonsCarryTheirSiblingsTextsAndHideWithTheirGroups) {
  Show("uninstall/welcome.htm");
  struct Case {
    const char* button;
    const char* text;
    const char* duplicate0;
    const char* duplicate1;
  };
  // Each group holds all three texts, its own button's first and the others following in the
  // rotation uninstall, repair, cancel.
  for (const Case& c : {Case{"#uninstall-button", "UNINSTALL", "REPAIR", "CANCEL"},
                        Case{"#repair-button", "REPAIR", "CANCEL", "UNINSTALL"},
                        Case{"#cancel-button", "CANCEL", "UNINSTALL", "REPAIR"}}) {
    SCOPED_TRACE(c.button);
    scrt::dom::Element& button = Get(c.button);
    EXPECT_EQ(button.Text(), c.text);
    EXPECT_EQ(button.GetAttribute("aria-labelledby"), button.Id());
    ASSERT_TRUE(button.Parent()->HasClass("tight"));
    EXPECT_EQ(Get(std::string(c.button) + "-duplicate0").Text(), c.duplicate0);
    EXPECT_EQ(Get(std::string(c.button) + "-duplicate1").Text(), c.duplicate1);
    EXPECT_TRUE(Get(std::string(c.button) + "-duplicate1").HasClass("duplicate"));
    EXPECT_EQ(button.Parent()->ChildElements().size(), 3u);
  }
  EXPECT_EQ(Get("#button-group").ChildElements().size(), 3u);
  EXPECT_EQ(GroupVisibility("#repair-button"), "none");
  EXPECT_EQ(GroupVisibility("#uninstall-button"), "visible");

  // An override reaches only the button; a change through the page also its group.
  Command("ChangeOverrideValue", {"repairButton.visibility", "visible"});
  Command("TriggerUpdate", {"repairButton.visibility"});
  EXPECT_EQ(Get("#repair-button").StyleValue("visibility"), "visible");
  EXPECT_EQ(GroupVisibility("#repair-button"), "none");
  Command("ChangeOverrideValue", {"repairButton.visibility", ""});
  Command("ChangeValue", {"repairButton.visibility", "visible"});
  EXPECT_EQ(GroupVisibility("#repair-button"), "visible");
  // Nothing in this test touches the checkbox, so Yes is its starting state.
  EXPECT_EQ(EventOf([&] { view->Click("#repair-button"); }),
            (Answer{"Event:RepairButtonClick", "DeleteBrowsingData:Yes"}));
  EXPECT_EQ(ScriptErrors(), std::vector<std::string>{});
}

TEST_F(UninstallPagesTest, ProgressRefusesToCloseAndFinishReportsItsButton) {
  Show("uninstall/progress.htm");
  EXPECT_EQ(Get("#page-title").Text(), "IDS_UNINSTALLING");
  EXPECT_EQ(Get("#progress-caption").Text(), "IDS_UNINSTALLING_PRODUCT_NAME");
  Command("ChangeValue", {"progress.value", "100"});
  EXPECT_EQ(std::get<int>(Get("#progress").GetValue()), 100);
  // The refused close leaves the wait unanswered, and EventOf then gives its placeholder; the
  // inner expectation checks the refusal itself.
  EXPECT_EQ(EventOf([&] { EXPECT_FALSE(view->CanClose("by-chrome")); }), Answer{"<no answer>"});

  Show("uninstall/finish.htm");
  EXPECT_EQ(Get("#page-title").Text(), "IDS_UNINSTALL_COMPLETE");
  // The finish page's answers hold the event's name alone, with no state item after it.
  EXPECT_EQ(EventOf([&] { view->Click("#ok-button"); }), Answer{"Event:OKButtonClick"});
  EXPECT_EQ(EventOf([&] { EXPECT_TRUE(view->CanClose("by-chrome")); }), Answer{"Event:WindowCloseButtonClick"});
  EXPECT_EQ(ScriptErrors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace lumora::ui::test
