// The interface language: the main document's root takes the language's
// attributes, the window's layout follows its direction, the current page's
// texts are assigned again and the transitions turn with the direction.
#include "UiFixture.h"

namespace lumora::ui::test {
namespace {

using LanguageTest = UiTest;

const std::string kTitle = "$(#page-frame).front.first.$(#title).text";
const std::string kRoot = "self.attributes[\"lang\"] + \" \" + self.attributes[\"dir\"]";

TEST_F(LanguageTest, MainDocumentConfiguresTheKernelAtStartUp) {
  Command("Init");
  EXPECT_EQ(TakeAnswers(), kEmptyAnswer);
  EXPECT_EQ(Eval("Lumora.GetPageFrame() === $(#page-frame)"), "true");
  EXPECT_EQ(Eval("Object.keys(Lumora.Current.pageConfig).join(\",\")"),
            "pages/splash.htm,pages/install/welcome.htm,pages/install/options.htm,pages/install/progress.htm,"
            "pages/uninstall/welcome.htm,pages/uninstall/progress.htm,pages/uninstall/finish.htm,"
            "pages/common/background.htm");
  EXPECT_EQ(Eval("Lumora.Current.propertyDefaultValues[\"language.fallback\"]"), "en_US");
  // The browser languages, in the dropdown's order, each naming a text that exists.
  std::string list = "Lumora.Current.propertyStrings[\"languageDropdown.options\"]";
  EXPECT_EQ(Eval(list + ".options.length"), "160");
  EXPECT_EQ(Eval(list + ".keys[0] + \" \" + " + list + ".options[0]"), "af IDS_LANG_AFRIKAANS");
  EXPECT_EQ(Eval(list + ".keys[38] + \" \" + " + list + ".options[38]"), "fil IDS_LANG_IDS_LANG_FILIPINO");
  EXPECT_EQ(Eval(list + ".keys[159] + \" \" + " + list + ".options[159]"), "zu IDS_LANG_ZULU");
  EXPECT_EQ(Eval("return " + list + ".options.filter(:id: !Lumora.IsStringMapID(id)).length;"), "0");
  // The brand's product name, under the alias the pages use.
  Command("ChangeLanguage", {"en_US"});
  EXPECT_EQ(Eval("Lumora.GenerateTranslatedStringValue(\"IDS_PRODUCT_NAME\") == "
                 "Lumora.GenerateTranslatedStringValue(\"IDS_TIRVO_GLIDE\")"),
            "true");
  EXPECT_EQ(Eval("Lumora.GenerateTranslatedStringValue(\"IDS_PRODUCT_NAME\") != \"IDS_PRODUCT_NAME\""), "true");
}

TEST_F(LanguageTest, LeftToRightLanguage) {
  StartWithPage("install/options.htm");
  EXPECT_EQ(Eval(kTitle), "IDS_OPTIONS");
  Command("ChangeLanguage", {"de_DE"});
  EXPECT_EQ(TakeAnswers(), kEmptyAnswer);
  EXPECT_EQ(Eval(kRoot), "de-DE ltr");
  EXPECT_EQ(Eval(kTitle), "Optionen");
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"DisableWindowLayoutRTL"});
  EXPECT_EQ(Eval("Util.IsRightToLeft($(#page-frame))"), "false");
  // The same code again changes nothing, and still answers.
  Command("ChangeLanguage", {"de_DE"});
  EXPECT_EQ(TakeAnswers(), kEmptyAnswer);
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{});
}

TEST_F(LanguageTest, RightToLeftLanguageTurnsTheLayoutAndTheTransitions) {
  StartWithPage("install/options.htm");
  Command("ChangeLanguage", {"he_IL"});
  EXPECT_EQ(TakeAnswers(), kEmptyAnswer);
  EXPECT_EQ(Eval(kRoot), "he-IL rtl");
  EXPECT_EQ(Eval(kTitle + " == Lumora.IDS_OPTIONS.he_IL"), "true");
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"EnableWindowLayoutRTL"});
  // The direction reaches the frame and the pages inside it.
  EXPECT_EQ(Eval("Util.IsRightToLeft($(#page-frame))"), "true");
  EXPECT_EQ(Eval("Util.IsRightToLeft($(#page-frame).front.first.$(#content))"), "true");

  // "SlideOn-Right" comes in from the right edge: it moves as "SlideOn-Left"
  // does left to right, with that edge's shadow.
  auto slideOnRight = [&]() {
    Command("LoadPage", {"Back", Eval("Lumora.GetCurrentPage()") == "pages/install/options.htm"
                                     ? "install/welcome.htm"
                                     : "install/options.htm"});
    Command("AnimateBuffers", {"SlideOn-Right", "320", "Linear"});
    Advance(160);
    std::string state = Eval("var b = $(#page-frame).back; return b.attributes[\"class\"] + \" \" + b.style[\"transform\"];");
    Advance(200);
    EXPECT_EQ(TakeAnswers(), (std::vector<Answer>{{}, {}}));
    return state;
  };
  EXPECT_EQ(slideOnRight(), "shadow-left translate(23.0px, 0.0px)");
  TakeCalls();
  Command("ChangeLanguage", {"en_US"});
  EXPECT_EQ(Eval(kRoot), "en-US ltr");
  EXPECT_EQ(Eval(kTitle), "Options");
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{"DisableWindowLayoutRTL"});
  TakeCalls();
  TakeAnswers();
  EXPECT_EQ(slideOnRight(), "shadow-right translate(-23.0px, 0.0px)");
}

TEST_F(LanguageTest, UnknownCodesFallBack) {
  StartWithPage("install/options.htm");
  for (const char* code : {"de_AT", "de-DE", "", "DE_DE", "toString"}) {
    Command("ChangeLanguage", {"de_DE"});
    Command("ChangeLanguage", {code});
    EXPECT_EQ(TakeAnswers(), (std::vector<Answer>{{}, {}})) << code;
    EXPECT_EQ(Eval("Lumora.GetCurrentLanguage()"), "en_US") << code;
    EXPECT_EQ(Eval(kTitle), "Options") << code;
  }
  // Without a usable fallback the language stays as it was.
  Command("ChangeLanguage", {"de_DE"});
  Command("ChangeDefaultValue", {"language.fallback", "xx_XX"});
  Command("ChangeLanguage", {"de_AT"});
  EXPECT_EQ(TakeAnswers(), (std::vector<Answer>{{}, {}, {}}));
  EXPECT_EQ(Eval("Lumora.GetCurrentLanguage()"), "de_DE");
}

TEST_F(LanguageTest, OnlyTheCurrentPageTakesTheNewLanguageAtOnce) {
  StartWithPage("install/options.htm");
  Command("ChangeLanguage", {"en_US"});
  Command("LoadPage", {"Back", "install/welcome.htm"});
  Command("ChangeLanguage", {"de_DE"});
  EXPECT_EQ(Eval(kTitle), "Options");
  EXPECT_EQ(Eval("$(#page-frame).back.first.$(#title).text"), "Optionen");
  // A page loaded later takes the language when it loads.
  Command("SwapBuffers");
  Command("LoadPage", {"Back", "install/options.htm"});
  EXPECT_EQ(Eval("$(#page-frame).back.first.$(#title).text"), "Optionen");
  // An alias never redefines an id.
  EXPECT_EQ(Eval("return Lumora.RegisterTranslation(\"IDS_OK\", \"IDS_CANCEL\"), "
                 "Lumora.GenerateTranslatedStringValue(\"IDS_OK\");"),
            "OK");
}

}  // namespace
}  // namespace lumora::ui::test
