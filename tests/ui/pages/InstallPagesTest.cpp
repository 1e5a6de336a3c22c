/*
 * Walks the installer's pages the way the native side and a user would and checks what comes back.
 * Commands set values, languages and pages; clicks, choices and close requests then make a page
 * answer with an event name, followed on some pages by the state of its controls. SetUp leaves a
 * fresh English view without a page, so a test may store values before its first Show and see
 * whether the page picks them up. Window calls pile up until taken, which is why tests empty them
 * before an exact comparison.
 */
#include "PageFixture.h"

namespace lumora::ui::test {
namespace {

using ::testing::Contains;
using ::testing::Not;

class InstallPagesTest : public PageTest {
 protected:
  // The answer to ChangeLanguage stays in the record here; the next Show discards it, but a test
  // that skips Show would still find it.
  void SetUp() override {
    Start();
    Command("ChangeLanguage", {"en_US"});
  }
};

TEST_F(InstallPagesTest, WelcomeReportsTheDefaultBrowserChoiceWithEachEvent) {
  Show("install/welcome.htm");
  EXPECT_EQ(Get("#page-title").Text(), "Tirvo Glide");
  EXPECT_EQ(Get("#install-button").Text(), "ACCEPT AND INSTALL");
  // Expected as the bare string id even with English set, unlike the button and link captions
  // around it.
  EXPECT_EQ(Get("#default-browser-checkbox-caption").Text(), "IDS_SET_DEFAULT_BROWSER");
  EXPECT_EQ(Get("#options-link").Text(), "Options");
  // The tab order: the notice's two anchors, then the box, the button and the link.
  EXPECT_EQ(Get("#default-browser-checkbox").GetAttribute("tabindex"), "3");
  EXPECT_EQ(Get("#install-button").GetAttribute("tabindex"), "4");
  EXPECT_EQ(Get("#options-link").GetAttribute("tabindex"), "5");

  EXPECT_EQ(EventOf([&] { view->Click("#install-button"); }),
            (Answer{"Event:InstallButtonClick", "DefaultBrowser:Yes"}));
  // Changing the box sends nothing by itself. The new state travels with the next event, so the
  // link click below is the first to report "No".
  EXPECT_EQ(EventOf([&] { view->SetChecked("#default-browser-checkbox", false); }), Answer{"<no answer>"});
  EXPECT_EQ(EventOf([&] { view->Click("#options-link"); }), (Answer{"Event:OptionsLinkClick", "DefaultBrowser:No"}));
  // The installer sets the box as the user would.
  Command("ChangeValue", {"defaultBrowserCheckbox.checked", "yes"});
  EXPECT_TRUE(Get("#default-browser-checkbox").HasState(scrt::dom::State::Checked));
  EXPECT_EQ(EventOf([&] { view->Click("#install-button"); }),
            (Answer{"Event:InstallButtonClick", "DefaultBrowser:Yes"}));
  Command("ChangeValue", {"defaultBrowserCheckbox.checked", "no"});
  // Closing asks first; the answer "Yes" lets the close through as an event.
  TakeWindowCalls();
  // The close is requested inside the lambda so that one request yields both the permission and
  // the event. No reply has to be set first because the fake message boxes answer "Yes" by
  // default.
  EXPECT_EQ(EventOf([&] { EXPECT_TRUE(view->CanClose("by-chrome")); }),
            (Answer{"Event:WindowCloseButtonClick", "DefaultBrowser:No"}));
  // The fake writes a box as its function name and the items of its argument array joined by "|":
  // question, title, icon, then the two button labels.
  EXPECT_THAT(TakeWindowCalls(),
              Contains("MessageBoxYesNo(Are you sure you wish to cancel the installation?|Setup: Cancel|Question|Yes|No)"));
  AnswerMessageBoxesWith("No");
  // With "No" the close is refused and the page must stay silent, or the installer would take the
  // question for a cancellation.
  EXPECT_EQ(EventOf([&] { EXPECT_FALSE(view->CanClose("by-chrome")); }), Answer{"<no answer>"});
  EXPECT_EQ(ScriptErrors(), std::vector<std::string>{});
}

// The notice's anchors are replaced whenever its text is assigned; the link
// properties follow them, and so do the installer's values.
TEST_F(InstallPagesTest, LegalLinksReachTheAnchorsOnScreenAfterEveryAssignment) {
  // These three values arrive before any page is loaded, so they have to be kept and applied once
  // the notice and its anchors exist.
  Command("ChangeDefaultValue", {"licenseAgreementLink.url", "https://example.com/license"});
  Command("ChangeDefaultValue", {"privacyPolicyLink.text", "Privacy"});
  Command("ChangeOverrideValue", {"licenseAgreementLink.disabled", "yes"});
  Show("install/welcome.htm");
  for (const char* language : {"en_US", "de_DE"}) {
    Command("ChangeLanguage", {language});
    SCOPED_TRACE(language);
    EXPECT_EQ(Get("#privacy-policy-link").Text(), "Privacy");
    EXPECT_TRUE(Get("#license-agreement-link").HasState(scrt::dom::State::Disabled));
    EXPECT_EQ(Get("#license-agreement-link").GetAttribute("tabindex"), "1");
  }
  // The loop ends in German. Nobody set a text for this link, so it follows the language, while
  // the privacy link kept the installer's "Privacy" through both rounds.
  EXPECT_EQ(Get("#license-agreement-link").Text(), "Lizenz");
  Command("ChangeValue", {"privacyPolicyLink.text", "Datenschutz jetzt"});
  EXPECT_EQ(Get("#privacy-policy-link").Text(), "Datenschutz jetzt");

  // For a page already on screen the new override is followed by TriggerUpdate naming the same
  // property. The link has to be enabled again by then for the click below to launch its address.
  Command("ChangeOverrideValue", {"licenseAgreementLink.disabled", "no"});
  Command("TriggerUpdate", {"licenseAgreementLink.disabled"});
  TakeWindowCalls();
  view->Click("#license-agreement-link");
  view->Click("#privacy-policy-link");  // no address: nothing opens
  EXPECT_EQ(TakeWindowCalls(), std::vector<std::string>{"launch https://example.com/license"});
  EXPECT_EQ(ScriptErrors(), std::vector<std::string>{});
}

// Each visit is a new document; what the person chose and the notice's links
// come back with it, however often and after whichever page.
TEST_F(InstallPagesTest, WelcomeShownAgainKeepsTheChoiceAndItsLinks) {
  Command("ChangeDefaultValue", {"licenseAgreementLink.url", "https://example.com/license"});
  Show("install/welcome.htm");
  view->SetChecked("#default-browser-checkbox", false);
  // The options page comes twice, so that a repeated return by the same route is covered as well
  // as one by way of another page.
  for (const char* between : {"install/options.htm", "install/progress.htm", "install/options.htm"}) {
    SCOPED_TRACE(between);
    Show(between);
    Show("install/welcome.htm");
    EXPECT_FALSE(Get("#default-browser-checkbox").HasState(scrt::dom::State::Checked));
    EXPECT_EQ(Get("#license-agreement-link").GetAttribute("tabindex"), "1");
    // Switching the language assigns the notice anew and replaces its anchors, so the tab index
    // and the address are checked on elements that did not exist a moment ago.
    Command("ChangeLanguage", {"de_DE"});
    EXPECT_EQ(Get("#license-agreement-link").GetAttribute("tabindex"), "1");
    TakeWindowCalls();
    view->Click("#license-agreement-link");
    EXPECT_EQ(TakeWindowCalls(), std::vector<std::string>{"launch https://example.com/license"});
    EXPECT_EQ(EventOf([&] { view->Click("#install-button"); }),
              (Answer{"Event:InstallButtonClick", "DefaultBrowser:No"}));
    // Back to English, so that the switch to German in the next round is a real change again.
    Command("ChangeLanguage", {"en_US"});
  }
  EXPECT_EQ(ScriptErrors(), std::vector<std::string>{});
}

// An installer may give a notice of its own, with or without the two links.
TEST_F(InstallPagesTest, WelcomeTakesANoticeOfTheInstallersOwn) {
  Show("install/welcome.htm");
  // In turn: no anchors at all, markup that is never closed, and just one of the two anchors.
  for (const char* notice : {"plain text", "<b>unclosed", "<a id=\"license-agreement-link\">License</a> only"}) {
    SCOPED_TRACE(notice);
    Command("ChangeValue", {"legalNotice.text", notice});
    EXPECT_EQ(ScriptErrors(), std::vector<std::string>{});
  }
  // The last notice of the loop is still shown. It has the license anchor, which takes the new
  // text, but no privacy anchor, so the command for that link finds no element and must still pass
  // without a script error.
  Command("ChangeValue", {"licenseAgreementLink.text", "Terms"});
  EXPECT_EQ(Get("#license-agreement-link").Text(), "Terms");
  Command("ChangeValue", {"privacyPolicyLink.disabled", "yes"});
  Command("ChangeLanguage", {"de_DE"});
  EXPECT_EQ(ScriptErrors(), std::vector<std::string>{});
}

TEST_F(InstallPagesTest, WelcomeWithoutLanguageHasNoLinksUntilOneIsSet) {
  // Starting again replaces the English view from SetUp with one in which no language was ever
  // set.
  Start();
  Command("ChangeDefaultValue", {"privacyPolicyLink.text", "Privacy"});
  Show("install/welcome.htm");
  EXPECT_EQ(Get("#legal-notice").Text(), "IDS_LEGAL_NOTICE");
  // Without a language the notice is its bare id, which contains no anchors. The text stored above
  // has to wait until the language brings them.
  EXPECT_FALSE(Exists("#privacy-policy-link"));
  Command("ChangeLanguage", {"en_US"});
  EXPECT_EQ(Get("#privacy-policy-link").Text(), "Privacy");
}

TEST_F(InstallPagesTest, OptionsReportEveryStateItemAndKeepThemAcrossReloads) {
  // The item's key comes first, then the id of its caption. Answers carry the key ("edge"), while
  // the list shows the translated caption.
  Command("AppendValue", {"importDropdown.options", "chrome", "IDS_QUAYHOLD_AND_CHROME"});
  Command("AppendValue", {"importDropdown.options", "edge", "IDS_QUAYHOLD_AND_EDGE"});
  Show("install/options.htm");
  EXPECT_EQ(Get("#page-title").Text(), "Options");
  // The dropdown's text is that of its options run together without a separator.
  EXPECT_EQ(Get("#import-dropdown").Text(), "Quayhold and ChromeQuayhold and Edge");
  EXPECT_EQ(Get("#language-dropdown").GetAttribute("tabindex"), "1");
  // This box is not displayed, yet its state is still part of the answer below as
  // "DesktopToWeb:Yes".
  EXPECT_EQ(Get("#desktop-to-web-checkbox").StyleValue("visibility"), "none");

  // Nothing is chosen in the dropdowns yet, so both report "Undefined"; the boxes start checked.
  EXPECT_EQ(EventOf([&] { view->Click("#install-button"); }),
            (Answer{"Event:InstallButtonClick", "BrowserLanguage:Undefined", "ImportDataFrom:Undefined",
                    "LaunchAfterSetup:Yes", "DesktopToWeb:Yes", "DesktopShortcut:Yes", "TaskbarShortcut:Yes",
                    "StartMenuShortcut:Yes"}));

  // Choices are made by zero-based index: 1 is "en_US" in the language list and "edge" in the
  // import list, where "chrome" is 0.
  EXPECT_TRUE(view->Choose("#language-dropdown", 1));
  EXPECT_TRUE(view->Choose("#import-dropdown", 1));
  for (const char* box : {"#launch-after-setup-checkbox", "#taskbar-shortcut-checkbox"})
    EXPECT_TRUE(view->SetChecked(box, false));
  // Kept in a variable because the same answer is expected twice, before the page is left and
  // after it has been loaded anew.
  const Answer chosen{"Event:BackLinkClick", "BrowserLanguage:en_US", "ImportDataFrom:edge", "LaunchAfterSetup:No",
                      "DesktopToWeb:Yes", "DesktopShortcut:Yes", "TaskbarShortcut:No", "StartMenuShortcut:Yes"};
  EXPECT_EQ(EventOf([&] { view->Click("#back-link"); }), chosen);

  // Back to the welcome page and forth again: the new elements show the earlier choices.
  Show("install/welcome.htm");
  Show("install/options.htm");
  EXPECT_FALSE(Get("#launch-after-setup-checkbox").HasState(scrt::dom::State::Checked));
  EXPECT_TRUE(Get("#desktop-shortcut-checkbox").HasState(scrt::dom::State::Checked));
  // The element's value is the index, so 1 here and "ImportDataFrom:edge" in the answer are the
  // same choice.
  EXPECT_EQ(std::get<int>(Get("#import-dropdown").GetValue()), 1);
  EXPECT_EQ(EventOf([&] { view->Click("#back-link"); }), chosen);
  EXPECT_EQ(ScriptErrors(), std::vector<std::string>{});
}

TEST_F(InstallPagesTest, AnImportListAppendedAfterTheFirstLoadStillMapsTheChoice) {
  // The first load sees an empty import list. The items are added while another page is shown, so
  // the second load must build its mapping from index to key afresh.
  Show("install/options.htm");
  Show("install/welcome.htm");
  Command("AppendValue", {"importDropdown.options", "chrome", "IDS_QUAYHOLD_AND_CHROME"});
  Command("AppendValue", {"importDropdown.options", "edge", "IDS_QUAYHOLD_AND_EDGE"});
  Show("install/options.htm");
  EXPECT_TRUE(view->Choose("#import-dropdown", 1));
  const Answer answer = EventOf([&] { view->Click("#install-button"); });
  // Stops the test before answer[2] could be read past the end. The order is event, language,
  // import source.
  ASSERT_GE(answer.size(), 3u);
  EXPECT_EQ(answer[2], "ImportDataFrom:edge");
}

TEST_F(InstallPagesTest, OptionsAskBeforeTheCloseIsReportedWithAllStateItems) {
  Show("install/options.htm");
  AnswerMessageBoxesWith("No");
  EXPECT_EQ(EventOf([&] { EXPECT_FALSE(view->CanClose("by-chrome")); }), Answer{"<no answer>"});
  AnswerMessageBoxesWith("Yes");
  Answer answer = EventOf([&] { EXPECT_TRUE(view->CanClose("by-chrome")); });
  // The event and seven state items, so index 7 is the last.
  ASSERT_EQ(answer.size(), 8u);
  EXPECT_EQ(answer[0], "Event:WindowCloseButtonClick");
  EXPECT_EQ(answer[7], "StartMenuShortcut:Yes");
}

// A page loaded into the back buffer is current at once: an event of the page
// still on screen reads its state from the waiting one.
TEST_F(InstallPagesTest, EventOfTheVisiblePageReadsTheWaitingPagesState) {
  Show("install/welcome.htm");
  // Loaded without SwapBuffers, unlike Show, so the welcome page stays visible and clickable. The
  // waiting progress page has no value for this item, hence "Undefined" although the visible box
  // has a state.
  Command("LoadPage", {"Back", "install/progress.htm"});
  EXPECT_EQ(EventOf([&] { view->Click("#install-button"); }),
            (Answer{"Event:InstallButtonClick", "DefaultBrowser:Undefined"}));
}

TEST_F(InstallPagesTest, OptionsTakeTheInstallersDefaultsAndOverrides) {
  Command("ChangeDefaultValue", {"languageDropdown.current", "de"});
  Command("ChangeOverrideValue", {"desktopToWebCheckbox.checked", "no"});
  Show("install/options.htm");
  // The key "de" is translated to its position in the list, 0, and back to the key in the answer.
  EXPECT_EQ(std::get<int>(Get("#language-dropdown").GetValue()), 0);
  Answer answer = EventOf([&] { view->Click("#install-button"); });
  ASSERT_EQ(answer.size(), 8u);
  EXPECT_EQ(answer[1], "BrowserLanguage:de");
  EXPECT_EQ(answer[4], "DesktopToWeb:No");
}

TEST_F(InstallPagesTest, ProgressMovesWithTheInstallerAndRefusesToClose) {
  Show("install/progress.htm");
  // Show clears the answers but not the window calls, so what the page did while loading can still
  // be read.
  EXPECT_THAT(TakeWindowCalls(), Contains("DisableWindowCloseButton"));
  EXPECT_EQ(Get("#progress").GetAttribute("max"), "32768");
  EXPECT_EQ(Get("#progress-caption").Text(), "IDS_INSTALLING_PRODUCT_NAME");
  EXPECT_EQ(Get("#browse-fast-caption").Text(), "IDS_BROWSE_FAST");
  Command("ChangeValue", {"progress.value", "16384"});
  EXPECT_EQ(std::get<int>(Get("#progress").GetValue()), 16384);
  // 40000 lies above the bar's maximum of 32768, so the bar must stop at 32768.
  Command("ChangeOverrideValue", {"progress.value", "40000"});
  Command("TriggerUpdate", {"progress.value"});
  EXPECT_EQ(std::get<int>(Get("#progress").GetValue()), 32768);
  // The bar's text property is shown by the separate caption element, not by the bar itself.
  Command("ChangeValue", {"progress.text", "Installing v1.2"});
  EXPECT_EQ(Get("#progress-caption").Text(), "Installing v1.2");
  EXPECT_EQ(EventOf([&] { EXPECT_FALSE(view->CanClose("by-chrome")); }), Answer{"<no answer>"});
  // Enabling the close button also lifts the refusal. This page adds no state items, so the answer
  // is the event alone.
  Command("ChangeValue", {"view.closeButton.disabled", "false"});
  EXPECT_EQ(EventOf([&] { EXPECT_TRUE(view->CanClose("by-chrome")); }), Answer{"Event:WindowCloseButtonClick"});
  EXPECT_EQ(ScriptErrors(), std::vector<std::string>{});
}

TEST_F(InstallPagesTest, SplashSizesTheWindowAndRefusesToClose) {
  Start();
  // Loaded straight into the front buffer, as a first page is. Start has just emptied the records,
  // so the calls taken next come from this load.
  Command("LoadPage", {"Front", "splash.htm"});
  std::vector<std::string> calls = TakeWindowCalls();
  EXPECT_THAT(calls, Contains("move 400x265"));
  EXPECT_THAT(calls, Contains("ShowWindow"));
  EXPECT_EQ(Get("#page-title").Text(), "IDS_PRODUCT_NAME");
  EXPECT_EQ(Get("#page-subtitle").Text(), "IDS_STARTING");
  EXPECT_EQ(EventOf([&] { EXPECT_FALSE(view->CanClose("by-chrome")); }), Answer{"<no answer>"});
}

// A first page that no installer value sizes would leave the window empty.
TEST_F(InstallPagesTest, FirstPageWithoutSizeGetsTheDefaultWindowSize) {
  struct Case {
    const char* page;
    double dpi;
    const char* installerSize;
    const char* expected;
  };
  // The default of 600x400 is scaled by the resolution: at 144 dpi the factor is 144 / 96 = 1.5,
  // which gives 900x600. A null installerSize means that the installer sets none.
  for (const Case& c : {Case{"install/welcome.htm", 96, nullptr, "600x400"},
                        Case{"uninstall/welcome.htm", 96, nullptr, "600x400"},
                        Case{"uninstall/finish.htm", 144, nullptr, "900x600"},
                        Case{"install/welcome.htm", 96, "700x500", "700x500"}}) {
    SCOPED_TRACE(c.page);
    Start("tirvo", c.dpi);
    // The size has to be stored before the page loads, because the window is sized during the
    // load.
    if (c.installerSize) Command("ChangeDefaultValue", {"view.clientArea", c.installerSize});
    Command("LoadPage", {"Front", c.page});
    std::vector<std::string> calls = TakeWindowCalls();
    EXPECT_THAT(calls, Contains(std::string("move ") + c.expected));
    // The installer's size must replace the default, not follow it, so a move to 600x400 may not
    // appear at all.
    if (c.installerSize) EXPECT_THAT(calls, Not(Contains("move 600x400")));
  }
}

}  // namespace
}  // namespace lumora::ui::test
