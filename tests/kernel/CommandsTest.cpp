// The command functions' work: window commands, display scale, page loading,
// languages, message boxes, closing and links.
#include "KernelFixture.h"

namespace lumora::kernel::test {
namespace {

using Calls = std::vector<std::string>;

// StartWithPage has emptied the record of host calls, and TakeHostCalls empties it again after
// each command. Every pass therefore compares the whole list with one expected name, so a command
// that called a second host function, or none, would fail here.
TEST_F(KernelTest, WindowCommandsCallTheHost) {
  StartWithPage();
  const std::pair<const char*, const char*> cases[] = {
      {"CenterWindowOnPrimaryDisplay", "CenterWindowOnPrimaryDisplay"},
      {"ShowWindow", "ShowWindow"},
      {"HideWindow", "HideWindow"},
      {"MinimizeWindow", "MinimizeWindow"},
      {"RestoreWindow", "RestoreWindow"},
  };
  for (const auto& [command, call] : cases) {
    Command(command);
    EXPECT_EQ(TakeHostCalls(), Calls{call});
  }
}

// The framed window takes the engine's frame before the host call, the
// frameless one after it; both size the window for the display again.
TEST_F(KernelTest, WindowBorders) {
  // The start value #extended differs from the expected frame, and the fake host notes
  // view.windowFrame at the moment of its call. "frame=standard" in the record therefore shows
  // that the assignment came before the host call. Emptying view.moves drops the move made while
  // loading, so the count of 1 belongs to this command.
  StartWithPage();
  Run("view.windowFrame = #extended; view.moves = [];");
  Command("ShowWindowBorder");
  EXPECT_EQ(TakeHostCalls(), Calls{"ShowWindowBorder frame=standard"});
  EXPECT_EQ(Eval("view.moves.length"), "integer:1");

  // The shadow argument is read as a boolean word. "Y", "true", "Yes" and "t" turn the shadow on,
  // while "1", the empty text and "shadow" are no such words and end up like "no".
  const std::pair<const char*, const char*> cases[] = {
      {"Y", "solid-with-shadow"}, {"true", "solid-with-shadow"}, {"Yes", "solid-with-shadow"},
      {"t", "solid-with-shadow"}, {"1", "solid"}, {"", "solid"}, {"no", "solid"}, {"shadow", "solid"},
  };
  for (const auto& [shadow, frame] : cases) {
    SCOPED_TRACE(shadow);
    // Setting the frame back each time keeps one row's result from passing as the next one's. The
    // host call must still see #standard, and only the check after it sees the new frame, which
    // proves the reverse order of the command above.
    Run("view.windowFrame = #standard;");
    Command("HideWindowBorder", {shadow});
    EXPECT_EQ(TakeHostCalls(), Calls{"HideWindowBorder frame=standard"});
    EXPECT_EQ(Eval("view.windowFrame"), std::string("symbol:") + frame);
  }
  // Called without a source the shadow is the default.
  Run("Lumora.HideWindowBorder();");
  // The last row of the table left #solid behind, so the shadowed frame can only come from this
  // call.
  EXPECT_EQ(Eval("view.windowFrame"), "symbol:solid-with-shadow");
}

// The scale factor is the pixels per inch divided by 96: 96 gives 1.0, 144 gives 1.5 and 192 gives
// 2.0. Both getters already answer before Init has run.
TEST_F(KernelTest, DisplayScale) {
  EXPECT_EQ(Eval("Lumora.GetDPI()"), "integer:96");
  EXPECT_EQ(Eval("Lumora.GetDisplayScaleFactor()"), "float:1.0");
  rt.SetPixelsPerInch(144);
  Command("Init");
  EXPECT_EQ(Eval("Lumora.GetDPI()"), "integer:144");
  EXPECT_EQ(Eval("Lumora.GetDisplayScaleFactor()"), "float:1.5");
  // Init refreshes the view once even though there is no page whose size could be applied, which
  // is why the move list stays empty.
  EXPECT_EQ(Eval("view.updates"), "integer:1");
  EXPECT_EQ(Eval("view.moves.length"), "integer:0");  // no page yet

  // The engine reports a new scale: the page's window size follows it.
  Command("LoadPage", {"Front", "splash.htm"});
  // The fake view merely stores the handlers it is given, so the test plays the engine's part and
  // calls the stored one. The page asks for 400x265, which doubles to 800x530 at 192 pixels per
  // inch. The 100 and 50 are the position that the fake view's box function reports.
  rt.SetPixelsPerInch(192);
  Run("view.moves = []; view.handlers[\"resolutionchange\"]();");
  EXPECT_EQ(Eval("Lumora.GetDPI()"), "integer:192");
  EXPECT_EQ(Eval("view.moves.join(\";\")"), "string:100 50 800 530 true");
  // The fake view starts with both limits undefined, so defined values show that the kernel has
  // set them along with the size.
  EXPECT_EQ(Eval("view.windowMaxSize !== undefined && view.windowMinSize !== undefined"), "boolean:true");
}

TEST_F(KernelTest, TheFirstPageShowsTheWindow) {
  Command("Init");
  // The result is dropped on purpose: whatever Init has called must not mix with the calls of the
  // first load.
  TakeHostCalls();
  Command("LoadPage", {"Front", "install/options.htm"});
  // The order counts: the window gets its close button state and its place before it is shown. No
  // layout direction call appears, since no language has been chosen yet.
  EXPECT_EQ(TakeHostCalls(), (Calls{"EnableWindowCloseButton", "CenterWindowOnPrimaryDisplay", "ShowWindow"}));
  // The command names the page relative to the pages folder, while the kernel keeps it with the
  // "pages/" prefix. Functions that take a page name expect the longer form.
  EXPECT_EQ(Eval("Lumora.GetCurrentPage()"), "string:pages/install/options.htm");
  EXPECT_EQ(Eval("frame.CurrentBuffer.page.calls.join(\",\")"), "string:loaded");

  // The next page becomes current in the back buffer, without showing the window again.
  Command("ChangeLanguage", {"en_US"});
  Command("LoadPage", {"Back", "install/welcome.htm"});
  // The first call stems from the language change and the second from the load. Centering and
  // showing are missing because the window is already up.
  EXPECT_EQ(TakeHostCalls(), (Calls{"DisableWindowLayoutRTL", "EnableWindowCloseButton"}));
  EXPECT_EQ(Eval("Lumora.GetCurrentPage()"), "string:pages/install/welcome.htm");
  // The fake frame makes a new page object for each load, so this list starts empty. The page is
  // told of the language right after loading because one is already set. The first page, loaded
  // without a language, got "loaded" alone.
  EXPECT_EQ(Eval("frame.CurrentBuffer.page.calls.join(\",\")"), "string:loaded,language");
  EXPECT_EQ(Eval("frame.CurrentBuffer.page.title.text"), "string:Options");
}

// A refused load must change neither the current page nor the frame. Checking the page name after
// each row is not enough for that, so the frame's log is compared at the end too.
TEST_F(KernelTest, RefusedLoadsLeaveTheCurrentPage) {
  StartWithPage();
  // The order of the rows matters. The fake frame allows a load into the front only while there is
  // no back buffer, so the "Front" row with splash.htm is refused because of the "Back" rows
  // before it. Moved to the top, it would be an ordinary load. The last row fails on its own, as
  // buffer names are case-sensitive.
  const std::vector<std::string> refused[] = {
      {"Front", "install/options.htm"},  // the current page
      {"Back", "install/options.htm"},   // the current page again
      {"Back", "not-packaged.htm"},      // never registered
      {"Back", "nowhere.htm"},
      {"Front", "splash.htm"},           // the refused loads made a back buffer
      {"front", "splash.htm"},
  };
  for (const auto& args : refused) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    Command("LoadPage", args);
    EXPECT_EQ(Eval("Lumora.GetCurrentPage()"), "string:pages/install/options.htm");
  }
  // The single entry is the load made by StartWithPage, so none of the refused commands got as far
  // as LoadBuffer.
  EXPECT_EQ(Eval("frame.log.join(\",\")"), "string:load this://app/pages/install/options.htm");
}

// The rows build on each other, since each starts from the language the row before it left. The
// second expects no host call only because the first has already fallen back to en_US. The last
// uses the spelling of the lang attribute, with a hyphen, which is no key of the language map and
// so leads to the fallback again.
TEST_F(KernelTest, ChangeLanguage) {
  StartWithPage();
  const struct {
    const char* language;
    const char* current;
    Calls calls;
  } cases[] = {
      {"de_AT", "en_US", {"DisableWindowLayoutRTL"}},  // not in the map: the fallback
      {"en_US", "en_US", {}},                          // the same: nothing changes
      {"de_DE", "de_DE", {"DisableWindowLayoutRTL"}},
      {"he_IL", "he_IL", {"EnableWindowLayoutRTL"}},
      {"de-DE", "en_US", {"DisableWindowLayoutRTL"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    Command("ChangeLanguage", {c.language});
    EXPECT_EQ(Eval("Lumora.GetCurrentLanguage()"), std::string("string:") + c.current);
    EXPECT_EQ(TakeHostCalls(), c.calls);
  }
  // The table ended on the fallback en_US, so this is a real change and puts the right-to-left
  // attributes in place for the next check.
  Command("ChangeLanguage", {"he_IL"});
  EXPECT_EQ(Eval("self.attributes[\"lang\"] + \" \" + self.attributes[\"dir\"]"), "string:he-IL rtl");
  EXPECT_EQ(Eval("frame.CurrentBuffer.page.title.text"), "string:Options-he");
  // Five language calls are expected: one for each of the four rows that changed the language and
  // one for the he_IL command after the loop. The row that repeated en_US adds none.
  EXPECT_EQ(Eval("frame.CurrentBuffer.page.calls.join(\",\")"), "string:loaded,language,language,language,language,language");

  // Without a usable fallback the language stays.
  Command("ChangeDefaultValue", {"language.fallback", "xx"});
  // Neither fr_FR nor the new fallback "xx" is in the language map, so there is nothing to change
  // to and he_IL stays.
  Command("ChangeLanguage", {"fr_FR"});
  EXPECT_EQ(Eval("Lumora.GetCurrentLanguage()"), "string:he_IL");
}

// The command takes text, caption, button set and icon. The fake host joins the list it receives
// with bars, so each expected string shows the order of the arguments and the button labels that
// the set implies. Labels appear as ids because no language is set yet, and an icon word such as
// "x" is passed on unchanged.
TEST_F(KernelTest, MessageBoxes) {
  StartWithPage();
  const struct {
    std::vector<std::string> args;
    const char* call;
  } sets[] = {
      {{"Text", "Caption", "OK", "Warning"}, "MessageBoxOK(Text|Caption|Warning|IDS_OK)"},
      {{"Text", "Caption", "OKCancel", ""}, "MessageBoxOKCancel(Text|Caption||IDS_OK|IDS_CANCEL)"},
      {{"T", "C", "AbortRetryIgnore", "Error"}, "MessageBoxAbortRetryIgnore(T|C|Error|IDS_ABORT|IDS_RETRY|IDS_IGNORE)"},
      {{"T", "C", "YesNoCancel", "x"}, "MessageBoxYesNoCancel(T|C|x|IDS_YES|IDS_NO|IDS_CANCEL)"},
      {{"T", "C", "YesNo", "Question"}, "MessageBoxYesNo(T|C|Question|IDS_YES|IDS_NO)"},
      {{"T", "C", "RetryCancel", "Information"}, "MessageBoxRetryCancel(T|C|Information|IDS_RETRY|IDS_CANCEL)"},
  };
  for (const auto& c : sets) {
    Command("MessageBox", c.args);
    EXPECT_EQ(TakeHostCalls(), Calls{c.call});
    // The fake returns messageBoxResult, initially "Yes", whichever box was asked for. Even the
    // box with a lone OK button therefore answers with the Yes event.
    EXPECT_EQ(TakeAnswers(), (std::vector<Answer>{{"Event:YesButtonClick"}}));
  }

  // Results are matched with their exact case. "yes" and the empty text are unknown and are
  // answered with Event:Undefined, so the installer still gets a reply.
  const std::pair<const char*, const char*> results[] = {
      {"Yes", "Event:YesButtonClick"},     {"No", "Event:NoButtonClick"},
      {"OK", "Event:OKButtonClick"},       {"Cancel", "Event:CancelButtonClick"},
      {"Abort", "Event:AbortButtonClick"}, {"Retry", "Event:RetryButtonClick"},
      {"Ignore", "Event:IgnoreButtonClick"}, {"yes", "Event:Undefined"},
      {"", "Event:Undefined"},
  };
  for (const auto& [result, answer] : results) {
    messageBoxResult = result;
    Command("MessageBox", {"T", "C", "YesNoCancel", "Question"});
    EXPECT_EQ(TakeAnswers(), (std::vector<Answer>{{answer}}));
  }
  // The nine boxes of the loop are thrown away here, otherwise the check that nothing was shown
  // would see them.
  TakeHostCalls();

  // Invalid arguments show nothing.
  Command("MessageBox", {"T", "C", "yesno", "Question"});
  Command("MessageBox", {"T", "C", "", ""});
  EXPECT_TRUE(TakeHostCalls().empty());
  // A refused box is still answered, with an empty list. Two empty answers are not the same as no
  // answers: the host receives one reply for each command.
  EXPECT_EQ(TakeAnswers(), (std::vector<Answer>{{}, {}}));
  Run("frame.log = [];");

  // Texts and labels in the current language, right to left for such a language,
  // and the page covered with its overlay values meanwhile.
  Command("ChangeOverrideValue", {"view.overlay.blur", "250"});
  Command("ChangeLanguage", {"he_IL"});
  // Changing the language has called the host for the right-to-left layout. That call and any
  // answers so far are dropped, to leave just the effects of the box.
  TakeHostCalls();
  TakeAnswers();
  messageBoxResult = "No";
  // This call comes from script instead of the installer, so the host's plain result is returned
  // and nothing is sent as an answer. The icon is left out, which shows as the empty field between
  // two bars in the recorded call.
  EXPECT_EQ(Eval("Lumora.GetKernel().msgbox(\"IDS_OPTIONS\", \"IDS_NO\", \"YesNo\")"), "string:No");
  EXPECT_EQ(TakeHostCalls(), Calls{"MessageBoxYesNo(Options-he|No-he||Yes-he|No-he) rtl"});
  // The override of 250 for the blur is limited to 100, and the grayscale has no value in any
  // layer. The overlay goes away once the box has returned.
  EXPECT_EQ(Eval("frame.log.join(\",\")"), "string:overlay 100 undefined,no overlay");
  EXPECT_TRUE(TakeAnswers().empty());  // no source: no answer
}

// The test calls self.closing as the engine would, and the result says whether the window may
// close. Each step keeps the overrides of the steps before it, so their order matters.
TEST_F(KernelTest, ClosingRules) {
  StartWithPage();
  EXPECT_EQ(Eval("self.closing(#by-code)"), "boolean:false");

  // The cancel question, when the page asks for it; "No" keeps the window.
  Command("ChangeOverrideValue", {"view.confirmExit", "yes"});
  TakeAnswers();
  // One wait covers both closings below. The refused one must leave it pending, with no answer
  // given, so that the accepted one can still deliver the event.
  Command("WaitForSingleEvent");
  messageBoxResult = "No";
  EXPECT_EQ(Eval("self.closing(#by-chrome)"), "boolean:false");
  EXPECT_EQ(TakeHostCalls(),
            Calls{"MessageBoxYesNo(IDS_ARE_YOU_SURE_YOU_WISH_TO_CANCEL|IDS_PRODUCT_NAME_SETUP_CANCEL|Question|IDS_YES|IDS_NO)"});
  EXPECT_TRUE(answers.empty());
  messageBoxResult = "Yes";
  EXPECT_EQ(Eval("self.closing(#by-chrome)"), "boolean:true");
  // The answer is put together by the fake page's report function. The checkbox was bound as
  // checked and prints as "Yes", while the dropdown has no current choice and prints as
  // "Undefined".
  EXPECT_EQ(TakeAnswers(), (std::vector<Answer>{{"Event:WindowCloseButtonClick", "Box:Yes", "Language:Undefined"}}));
  TakeHostCalls();

  // A disabled close button refuses without asking.
  Command("ChangeOverrideValue", {"view.closeButton.disabled", "yes"});
  TakeAnswers();
  // The confirmation is still switched on from the step above, so an empty call list shows that
  // the disabled button is looked at before the question.
  EXPECT_EQ(Eval("self.closing(#by-chrome)"), "boolean:false");
  EXPECT_TRUE(TakeHostCalls().empty());

  // Other reasons close without an event; so does anything while the native side shuts down.
  Command("WaitForSingleEvent");
  // The close button is still disabled here, yet #by-load may close the window: the refusal
  // concerns #by-chrome. During shutdown even that reason passes, while #by-code stays refused.
  // The pending wait gets no answer from any of these calls.
  EXPECT_EQ(Eval("self.closing(#by-load)"), "boolean:true");
  shuttingDown = true;
  EXPECT_EQ(Eval("self.closing(#by-chrome)"), "boolean:true");
  EXPECT_EQ(Eval("self.closing(#by-code)"), "boolean:false");
  EXPECT_TRUE(answers.empty());
}

// With no page loaded there is nobody to confirm or report the closing, so the window may simply
// go.
TEST_F(KernelTest, ClosingWithoutAPageIsAllowed) {
  Command("Init");
  EXPECT_EQ(Eval("self.closing(#by-chrome)"), "boolean:true");
}

// Calls can be chained because launchInBrowser returns the kernel object even when it refuses an
// address. Of the three, just the https one reaches the fake Sciter object, which records instead
// of opening a browser.
TEST_F(KernelTest, LinksOpenSecureAddressesOnly) {
  StartWithPage();
  Run("Lumora.GetKernel().launchInBrowser(\"http://example.com\").launchInBrowser(\"https://example.com/privacy\")"
      ".launchInBrowser(undefined);");
  EXPECT_EQ(Eval("Sciter.launched.join(\",\")"), "string:https://example.com/privacy");
}

// Pages use these functions to write values into their answers. A value of the wrong type becomes
// "Undefined", so the text "true" is not taken for a boolean, while an empty string is a proper
// string and stays empty.
TEST_F(KernelTest, PrintFunctions) {
  const std::pair<const char*, const char*> cases[] = {
      {"Lumora.PrintBooleanValue(true)", "string:Yes"},
      {"Lumora.PrintBooleanValue(false)", "string:No"},
      {"Lumora.PrintBooleanValue(\"true\")", "string:Undefined"},
      {"Lumora.PrintBooleanValue(undefined)", "string:Undefined"},
      {"Lumora.PrintStringValue(\"en_US\")", "string:en_US"},
      {"Lumora.PrintStringValue(\"\")", "string:"},
      {"Lumora.PrintStringValue(3)", "string:Undefined"},
  };
  for (const auto& [snippet, expected] : cases) EXPECT_EQ(Eval(snippet), expected) << snippet;
}

// The pages and main.js reach the kernel only through these members.
TEST_F(KernelTest, LoaderAndKernelObjectMembers) {
  // Init runs but no page is loaded. The members of the last list are therefore called without a
  // current page and without arguments, and each must still return the kernel object, or a page's
  // chain of calls would break off. Those of the first two lists are merely looked up, as they are
  // not expected to return the kernel.
  Command("Init");
  for (const char* name : {"getBrand", "registerPageFrame", "registerPage", "registerTranslation",
                           "changeDefaultValue", "appendValue"})
    EXPECT_EQ(Eval(std::string("typeof Lumora.BuildLoader()[\"") + name + "\"]"), "symbol:function") << name;
  EXPECT_EQ(Eval("Lumora.BuildLoader().getBrand()"), "string:tirvo");

  for (const char* name :
       {"getDpi", "getDisplayScaleFactor", "printStringValue", "printBooleanValue", "generateBooleanValue",
        "generateIntegerValue", "generateClampedIntegerValue", "generateSaturatedValue",
        "generateOversaturatedValue", "generateDegreesValue", "generateProgressValue", "generateStringValue",
        "generateTranslatedStringValue", "generateUrlValue", "generateResourceValue", "generateAreaValue",
        "assignNothing", "assignElementText", "assignElementHtml", "assignElementOptions",
        "assignTranslatedElementOptions", "assignElementChecked", "assignElementStateDisabled",
        "assignElementValue", "assignElementProminent", "assignElementSizeAttribute",
        "assignElementTabIndexAttribute", "assignWindowCaption", "assignWindowIcon",
        "assignWindowCloseButtonDisabled", "assignWindowClientArea", "getPropertyValue", "msgbox", "confirmExit"})
    EXPECT_EQ(Eval(std::string("typeof Lumora.GetKernel()[\"") + name + "\"]"), "symbol:function") << name;

  // The members that act on the current page chain.
  for (const char* name :
       {"setPropertyProcessCallback", "setPropertyAssignCallback", "setPropertyValue", "updateProperty",
        "updateAllProperties", "updateLanguageDependentProperties", "registerProperty", "registerBooleanProperty",
        "registerIntegerProperty", "registerProgressProperty", "registerStringProperty",
        "registerTranslatedStringProperty", "registerUrlProperty", "registerResourceProperty",
        "registerAreaProperty", "bindTranslation", "bindTranslationEx", "bindCheckbox", "bindButton", "bindLink",
        "bindProgressBar", "bindDropdown", "bindTo", "resolveSyscall", "launchInBrowser", "changeLanguage",
        "defOnChangeValue"})
    EXPECT_EQ(Eval(std::string("var k = Lumora.GetKernel(); return k[\"") + name + "\"]() === k;"), "boolean:true")
        << name;
  EXPECT_EQ(Eval("Lumora.GetKernel().getDpi()"), "integer:96");
  EXPECT_EQ(Eval("Lumora.GetKernel().generateUrlValue(\"https://a\")"), "string:https://a");
}

}  // namespace
}  // namespace lumora::kernel::test
