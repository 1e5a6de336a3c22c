// Message boxes with their button sets, the overlay over the page while a box
// is open, the rules for closing the window and web links.
#include "UiFixture.h"

#include "dom/Element.h"

namespace lumora::ui::test {
namespace {

class DialogTest : public UiTest {
protected:
  DialogTest() {
    // What the page frame holds while a box is open.
    host.whileBoxIsOpen = [this] {
      scrt::dom::Element* overlay = view->Find("lu-overlay");
      if (!overlay) return std::string("no overlay");
      std::string filter = overlay->StyleValue("backdrop-filter");
      return "overlay" + (filter.empty() ? "" : " " + filter);
    };
  }
};

TEST_F(DialogTest, EachButtonSetAnswersWithTheClickedButtonsEvent) {
  StartWithPage("install/options.htm");
  Command("ChangeLanguage", {"en_US"});
  TakeAnswers();
  TakeCalls();
  struct Case {
    const char* buttons;
    const char* function;
    const char* labels;
    const char* result;
    const char* event;
  };
  const Case cases[] = {
      {"OK", "MessageBoxOK", "OK", "OK", "OKButtonClick"},
      {"OKCancel", "MessageBoxOKCancel", "OK|Cancel", "Cancel", "CancelButtonClick"},
      {"AbortRetryIgnore", "MessageBoxAbortRetryIgnore", "Abort|Retry|Ignore", "Abort", "AbortButtonClick"},
      {"AbortRetryIgnore", "MessageBoxAbortRetryIgnore", "Abort|Retry|Ignore", "Ignore", "IgnoreButtonClick"},
      {"YesNoCancel", "MessageBoxYesNoCancel", "Yes|No|Cancel", "No", "NoButtonClick"},
      {"YesNo", "MessageBoxYesNo", "Yes|No", "Yes", "YesButtonClick"},
      {"RetryCancel", "MessageBoxRetryCancel", "Retry|Cancel", "Retry", "RetryButtonClick"},
      // A label the kernel does not know.
      {"YesNo", "MessageBoxYesNo", "Yes|No", "Maybe", "Undefined"},
  };
  for (const Case& c : cases) {
    host.messageBoxResult = c.result;
    Command("MessageBox", {"IDS_ARE_YOU_SURE_YOU_WISH_TO_CANCEL", "Setup", c.buttons, "Warning"});
    EXPECT_EQ(TakeAnswers(), (std::vector<Answer>{{std::string("Event:") + c.event}})) << c.buttons;
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{std::string(c.function) +
                                                     "(Are you sure you wish to cancel the installation?|Setup|"
                                                     "Warning|" + c.labels + ") overlay"}));
    EXPECT_EQ(FrameState(), "front=install/options.htm back=none frames=1 overlays=0");
  }
}

TEST_F(DialogTest, InvalidBoxesShowNothingAndAnswerAnEmptyList) {
  StartWithPage("install/options.htm");
  for (const char* buttons : {"okcancel", "Yes", "", "toString"}) {
    Command("MessageBox", {"Text", "Caption", buttons, "Warning"});
    EXPECT_EQ(TakeAnswers(), kEmptyAnswer) << buttons;
  }
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{});
  // Without an icon, and before any language, the box shows the ids as they are.
  Command("MessageBox", {"IDS_OK", "IDS_CANCEL", "OK"});
  EXPECT_EQ(TakeAnswers(), (std::vector<Answer>{{"Event:OKButtonClick"}}));
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"MessageBoxOK(IDS_OK|IDS_CANCEL||IDS_OK) overlay"});
}

TEST_F(DialogTest, TheOverlayTakesThePagesFilterAndRightToLeftReachesTheBox) {
  StartWithPage("install/options.htm");
  Command("ChangeDefaultValue", {"view.overlay.blur", "5"});
  Command("ChangeDefaultValue", {"view.overlay.grayscale", "250"});
  Command("ChangeLanguage", {"ar_SA"});
  TakeAnswers();
  TakeCalls();
  host.messageBoxResult = "OK";
  Command("MessageBox", {"Text", "Caption", "OK", "Information"});
  EXPECT_EQ(TakeAnswers(), (std::vector<Answer>{{"Event:OKButtonClick"}}));
  std::vector<std::string> calls = TakeCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_NE(calls[0].find(") rtl overlay blur(5px)grayscale(100%)"), std::string::npos) << calls[0];
  EXPECT_EQ(FrameState(), "front=install/options.htm back=none frames=1 overlays=0");
}

TEST_F(DialogTest, ClosingRules) {
  // Before the first page the window may close, without an event; a close by
  // script never.
  Command("Init");
  Command("WaitForSingleEvent");
  EXPECT_EQ(TakeAnswers(), (std::vector<Answer>{{}, {}}));
  EXPECT_FALSE(view->CanClose("by-code"));
  EXPECT_TRUE(view->CanClose("by-chrome"));
  EXPECT_EQ(TakeAnswers(), std::vector<Answer>{});

  // The splash page greys the close button: the user cannot close it.
  Command("LoadPage", {"Front", "splash.htm"});
  Command("ChangeLanguage", {"en_US"});
  TakeAnswers();
  Command("WaitForSingleEvent");
  EXPECT_FALSE(view->CanClose("by-chrome"));
  EXPECT_FALSE(view->CanClose("by-code"));
  EXPECT_EQ(TakeAnswers(), std::vector<Answer>{});
  // Another reason than these two, or the native side shutting down, closes it without an event.
  EXPECT_TRUE(view->CanClose("by-system"));
  host.shuttingDown = true;
  EXPECT_TRUE(view->CanClose("by-chrome"));
  host.shuttingDown = false;
  EXPECT_EQ(TakeAnswers(), std::vector<Answer>{});
  // Once the installer enables the button, a close is reported.
  Command("ChangeOverrideValue", {"view.closeButton.disabled", "no"});
  Command("TriggerUpdate", {"view.closeButton.disabled"});
  EXPECT_EQ(TakeAnswers(), (std::vector<Answer>{{}, {}}));
  Command("WaitForSingleEvent");
  EXPECT_TRUE(view->CanClose("by-chrome"));
  EXPECT_EQ(TakeAnswers(), (std::vector<Answer>{{"Event:WindowCloseButtonClick", "Page:splash"}}));
  Command("ChangeOverrideValue", {"view.closeButton.disabled", ""});
  TakeAnswers();

  // A page that guards closing asks first; "No" keeps the window and reports nothing.
  Command("LoadPage", {"Back", "install/welcome.htm"});
  Command("SwapBuffers");
  TakeAnswers();
  TakeCalls();
  Command("WaitForSingleEvent");
  host.messageBoxResult = "No";
  EXPECT_FALSE(view->CanClose("by-chrome"));
  EXPECT_EQ(TakeAnswers(), std::vector<Answer>{});
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{
                             "MessageBoxYesNo(Are you sure you wish to cancel the installation?|" +
                             Eval("Lumora.GenerateTranslatedStringValue(\"IDS_PRODUCT_NAME_SETUP_CANCEL\")") +
                             "|Question|Yes|No) overlay"});
  host.messageBoxResult = "Yes";
  EXPECT_TRUE(view->CanClose("by-chrome"));
  EXPECT_EQ(TakeAnswers(), (std::vector<Answer>{{"Event:WindowCloseButtonClick", "Page:welcome"}}));

  // A page that does not guard it reports the close at once.
  Command("LoadPage", {"Back", "install/options.htm"});
  Command("SwapBuffers");
  TakeAnswers();
  TakeCalls();
  Command("WaitForSingleEvent");
  EXPECT_TRUE(view->CanClose("by-chrome"));
  EXPECT_EQ(TakeAnswers(), (std::vector<Answer>{{"Event:WindowCloseButtonClick", "Page:options"}}));
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{});
}

TEST_F(DialogTest, PageEventsAnswerOnlyAWaitingCommand) {
  StartWithPage("install/options.htm");
  // Nobody waits: the click is lost.
  EXPECT_TRUE(view->Click("#next"));
  EXPECT_EQ(TakeAnswers(), std::vector<Answer>{});
  Command("WaitForSingleEvent");
  EXPECT_EQ(TakeAnswers(), std::vector<Answer>{});
  EXPECT_TRUE(view->Click("#next"));
  EXPECT_EQ(TakeAnswers(), (std::vector<Answer>{{"Event:NextButtonClick", "Page:options"}}));
}

TEST_F(DialogTest, OnlySecureWebAddressesOpen) {
  StartWithPage("install/options.htm");
  for (const char* url : {"http://example.com/", "https://", "file:///c:/windows/notepad.exe",
                          "https://example.com/a b", "HTTPS://example.com/"})
    Eval(std::string("Lumora.GetKernel().launchInBrowser(\"") + url + "\")");
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{});
  EXPECT_EQ(Eval("Lumora.GetKernel().launchInBrowser(\"https://example.com/privacy\") === Lumora.GetKernel()"), "true");
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"launch https://example.com/privacy"});
}

}  // namespace
}  // namespace lumora::ui::test
