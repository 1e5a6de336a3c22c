#include "PageFixture.h"

namespace lumora::ui::test {
namespace {

using ::testing::HasSubstr;

class ControlsTest : public PageTest {
 protected:
  // The dropdown of the tests' own page with the focus on it, its first
  // option chosen unless told otherwise.
  scrt::dom::Element& FocusedChoice(bool chosen = true) {
    Start();
    Show("test/controls.htm");
    scrt::dom::Element& choice = Get("#choice");
    if (chosen) choice.SetValue(0);
    view->GetInput().SetFocus(&choice);
    return choice;
  }
};

// Each sheet's constants follow the media variable "brand".
TEST_F(ControlsTest, BrandConstantsFollowTheBrand) {
  struct Case {
    const char* brand;
    const char* productName;
    const char* buttonRadius;
    const char* textColor;
    const char* prominentBackground;
    const char* logoWidth;
    const char* linkColor;
    const char* legalColor;
    const char* focusOutline;
  };
  for (const Case& c : {Case{"tirvo", "Tirvo Glide", "3px", "#FFF", "#09884C", "70px", "#FFF", "#D3D3D3", "GreenYellow"},
                        Case{"orlex", "Orlex Glide", "3px", "#FFF", "#09884C", "54px", "#FFF", "#D3D3D3", "GreenYellow"},
                        Case{"velobrix", "Velobrix Glide", "0", "#000", "#326BE4", "83px", "#00F", "#000", "DodgerBlue"}}) {
    SCOPED_TRACE(c.brand);
    Start(c.brand);
    Command("ChangeLanguage", {"en_US"});
    Show("install/welcome.htm");
    EXPECT_EQ(Get("#page-title").Text(), c.productName);
    EXPECT_EQ(Get("#options").StyleValue("font-family"), "'Segoe UI'");
    EXPECT_EQ(Get("#options-link").StyleValue("color"), c.linkColor);
    EXPECT_EQ(Get("#install-button").StyleValue("background-color"), c.prominentBackground);
    EXPECT_EQ(Get("#install-button").StyleValue("-ripple-from-color"), c.prominentBackground);
    EXPECT_EQ(Get("#install-button").StyleValue("border-radius"), c.buttonRadius);
    EXPECT_EQ(Get("#legal-notice").StyleValue("color"), c.legalColor);
    EXPECT_EQ(Get("lu-company-logo").StyleValue("width"), c.logoWidth);
    EXPECT_EQ(Get("#page-title").StyleValue("color"), c.textColor);
    EXPECT_THAT(Get("#install-button").StyleValue("aspect"), HasSubstr("RippleEffect"));
    Command("ChangeValue", {"installButton.prominent", "no"});
    EXPECT_EQ(Get("#install-button").StyleValue("color"), c.textColor);
    EXPECT_THAT(Get("#options-link").StyleValue("outline"), ::testing::IsEmpty());
    view->GetInput().SetFocus(&Get("#install-button"), true);
    // The restyle starts the outline's transition, which the clock then runs to its end.
    Get("#install-button").StyleValue("outline");
    Advance(80);
    EXPECT_EQ(Get("#install-button").StyleValue("outline"), std::string("4px solid ") + c.focusOutline);
    EXPECT_EQ(ScriptErrors(), std::vector<std::string>{});
  }
}

// The resolution picks the picture: up to 96 dpi the base file, then one
// variant for each band.
TEST_F(ControlsTest, PicturesFollowTheDisplayResolution) {
  struct Case {
    double dpi;
    const char* card;
    const char* logo;
  };
  for (const Case& c : {Case{96, "images/be_secure.bmp", "images/product_logo.bmp"},
                        Case{120, "hidpi/be_secure.125.bmp", "hidpi/product_logo.125.bmp"},
                        Case{144, "hidpi/be_secure.150.bmp", "hidpi/product_logo.150.bmp"},
                        Case{145, "hidpi/be_secure.175.bmp", "hidpi/product_logo.175.bmp"},
                        Case{192, "hidpi/be_secure.200.bmp", "hidpi/product_logo.200.bmp"},
                        Case{240, "hidpi/be_secure.300.bmp", "hidpi/product_logo.369.bmp"}}) {
    SCOPED_TRACE(c.dpi);
    Start("tirvo", c.dpi);
    Show("install/progress.htm");
    EXPECT_THAT(Get("#be-secure").StyleValue("background-image"), HasSubstr(c.card));
    Show("uninstall/finish.htm");
    EXPECT_THAT(Get("#product-logo").StyleValue("background-image"), HasSubstr(c.logo));
  }
}

TEST_F(ControlsTest, ProductLogoSpinsOnceAndEndsUpright) {
  Start();
  Show("uninstall/finish.htm");
  scrt::dom::Element& logo = Get("#product-logo");
  view->Click("#product-logo");
  Advance(1000);
  std::string halfway = logo.StyleValue("transform");
  EXPECT_NE(halfway, "rotate(0deg)");
  view->Click("#product-logo");  // no restart: the spin goes on from where it is
  Advance(1200);
  EXPECT_EQ(logo.StyleValue("transform"), "rotate(0deg)");
  EXPECT_EQ(ScriptErrors(), std::vector<std::string>{});
}

// A page of the tests' own with a dropdown that has its options in the markup.
TEST_F(ControlsTest, OpenDropdownListMovesItsHighlightAndKeepsTheEnds) {
  scrt::dom::Element& choice = FocusedChoice();
  view->PressKey(scrt::dom::keys::Enter);  // opens the list
  ASSERT_TRUE(choice.HasState(scrt::dom::State::Expanded));
  auto highlighted = [&] {
    std::string texts;
    for (scrt::dom::Element* o : choice.SelectAll("option.highlighted")) texts += o->Text();
    return texts;
  };
  EXPECT_EQ(highlighted(), "first");
  EXPECT_TRUE(view->PressKey(scrt::dom::keys::Up));  // at the top: nothing moves, the key is still taken
  EXPECT_EQ(std::get<int>(choice.GetValue()), 0);
  EXPECT_TRUE(view->PressKey(scrt::dom::keys::Down));
  EXPECT_TRUE(view->PressKey(scrt::dom::keys::Down));
  EXPECT_TRUE(view->PressKey(scrt::dom::keys::Down));
  EXPECT_EQ(std::get<int>(choice.GetValue()), 2);
  EXPECT_EQ(highlighted(), "third");
  view->GetInput().MouseMove(choice.SelectFirst("option"));
  EXPECT_EQ(highlighted(), "first");
  EXPECT_TRUE(view->PressKey(scrt::dom::keys::Enter));
  EXPECT_EQ(std::get<int>(choice.GetValue()), 0);
  EXPECT_FALSE(choice.HasState(scrt::dom::State::Expanded));
  EXPECT_EQ(ScriptErrors(), std::vector<std::string>{});
}

// Opened from the keyboard before anything is chosen, the list takes its first
// option on Down, as the closed field does; Up finds nothing before it.
TEST_F(ControlsTest, OpenDropdownListWithoutAChoiceStartsAtItsFirstOption) {
  scrt::dom::Element& choice = FocusedChoice(false);
  view->PressKey(scrt::dom::keys::Space);  // opens the list
  ASSERT_TRUE(choice.HasState(scrt::dom::State::Expanded));
  EXPECT_TRUE(view->PressKey(scrt::dom::keys::Up));
  EXPECT_FALSE(std::holds_alternative<int>(choice.GetValue()));
  EXPECT_TRUE(view->PressKey(scrt::dom::keys::Down));
  EXPECT_EQ(std::get<int>(choice.GetValue()), 0);
  EXPECT_TRUE(view->PressKey(scrt::dom::keys::Down));
  EXPECT_TRUE(view->PressKey(scrt::dom::keys::Enter));
  EXPECT_EQ(std::get<int>(choice.GetValue()), 1);
  EXPECT_FALSE(choice.HasState(scrt::dom::State::Expanded));
  EXPECT_EQ(ScriptErrors(), std::vector<std::string>{});
}

// The control turns Left and Right into Up and Down on its copy of the event;
// the field's behaviour moves the choice by what the control left there.
TEST_F(ControlsTest, ClosedDropdownMovesItsChoiceWithAllFourArrows) {
  scrt::dom::Element& choice = FocusedChoice();
  const struct {
    int key;
    int value;
  } presses[] = {{scrt::dom::keys::Right, 1}, {scrt::dom::keys::Right, 2}, {scrt::dom::keys::Right, 2},
                 {scrt::dom::keys::Left, 1},  {scrt::dom::keys::Up, 0},    {scrt::dom::keys::Down, 1}};
  for (const auto& press : presses) {
    EXPECT_TRUE(view->PressKey(press.key)) << press.key;
    EXPECT_EQ(std::get<int>(choice.GetValue()), press.value) << press.key;
    EXPECT_FALSE(choice.HasState(scrt::dom::State::Expanded));
  }
  EXPECT_EQ(ScriptErrors(), std::vector<std::string>{});
}

TEST_F(ControlsTest, ProgressRunsToItsOwnMaximumAndCardsGetCaptions) {
  Start();
  Show("test/controls.htm");
  scrt::dom::Element& bar = Get("#bar");
  EXPECT_EQ(bar.GetAttribute("max"), "32768");
  bar.SetValue(20000);
  EXPECT_EQ(std::get<int>(bar.GetValue()), 20000);
  EXPECT_EQ(Get("#bar-caption").StyleValue("margin-top"), "6px");
  // A card without an id still gets its caption, without an id.
  EXPECT_EQ(Get("lu-feature-card > caption").Id(), "");
  EXPECT_EQ(ScriptErrors(), std::vector<std::string>{});
}

}  // namespace
}  // namespace lumora::ui::test
