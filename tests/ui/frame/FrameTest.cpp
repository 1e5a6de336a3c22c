// Loading pages into the two buffers, swapping them and the animated
// transitions, each answering the installer exactly once.
#include "UiFixture.h"

#include <cstdio>

namespace lumora::ui::test {
namespace {

class FrameTest : public UiTest {
protected:
  // The window calls in order, without the size limits: the window is sized
  // by its move, which the limits only repeat.
  std::vector<std::string> WindowCalls() {
    std::vector<std::string> calls;
    for (std::string& call : TakeCalls())
      if (call.rfind("min ", 0) != 0 && call.rfind("max ", 0) != 0) calls.push_back(std::move(call));
    return calls;
  }
};

// The two numbers of a "translate(Xpx, Ypx)" transform.
std::pair<double, double> Translation(const std::string& transform) {
  double x = 1e9, y = 1e9;
  EXPECT_EQ(std::sscanf(transform.c_str(), "translate(%lfpx, %lfpx)", &x, &y), 2) << transform;
  return {x, y};
}

TEST_F(FrameTest, FirstLoadSizesCentresAndShowsTheWindowOnce) {
  Command("Init");
  EXPECT_EQ(TakeAnswers(), kEmptyAnswer);
  EXPECT_EQ(FrameState(), "front=empty back=none frames=1 overlays=0");
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{});

  // The front frame the page frame made for itself.
  EXPECT_EQ(Eval("var f = $(#page-frame).front; return f.attributes[\"aria-hidden\"] + \" \" + "
                 "f.attributes[\"tabindex\"] + \" \" + f.style[\"z-index\"] + \" \" + f.style[\"opacity\"];"),
            "true -1 0 1.0");

  Command("LoadPage", {"Front", "install/options.htm"});
  EXPECT_EQ(TakeAnswers(), kEmptyAnswer);
  EXPECT_EQ(FrameState(), "front=install/options.htm back=none frames=1 overlays=0");
  EXPECT_EQ(WindowCalls(), (std::vector<std::string>{"move 0,0 400x265 client", "EnableWindowCloseButton",
                                                      "CenterWindowOnPrimaryDisplay", "ShowWindow"}));
  Command("LoadPage", {"Back", "common/background.htm"});
  // A page that nothing sizes leaves the window to the page on show.
  EXPECT_EQ(WindowCalls(), (std::vector<std::string>{"DisableWindowCloseButton"}));
  EXPECT_EQ(FrameState(), "front=install/options.htm back=common/background.htm frames=2 overlays=0");
}

// The first page, loaded behind the empty front, sizes the window before the
// window is centred and shown: sized only at the swap, it would grow from the
// corner where its empty size had been centred.
TEST_F(FrameTest, FirstLoadIntoTheBackSizesTheWindowBeforeCentringIt) {
  Command("Init");
  TakeAnswers();
  Command("LoadPage", {"Back", "common/background.htm"});
  EXPECT_EQ(TakeAnswers(), kEmptyAnswer);
  EXPECT_EQ(WindowCalls(), (std::vector<std::string>{"move 0,0 600x400 client", "DisableWindowCloseButton",
                                                      "CenterWindowOnPrimaryDisplay", "ShowWindow"}));
  Command("SwapBuffers");
  EXPECT_EQ(FrameState(), "front=common/background.htm back=none frames=1 overlays=0");
  EXPECT_EQ(WindowCalls(), std::vector<std::string>{"move 0,0 600x400 client"});
}

// The default client area is the size of the page that nothing sizes while it
// shows: taken when it comes to the front, in place or by a swap or a
// transition, and again when the display's scale or the window's border changes.
TEST_F(FrameTest, APageThatNothingSizesHasTheDefaultSizeWhileItShows) {
  const std::vector<std::string> kDefault = {"move 0,0 600x400 client"};
  struct Case {
    const char* name;
    std::vector<std::string> args;
  };
  const Case shows[] = {{"SwapBuffers", {}}, {"AnimateBuffers", {"Fade", "250", "Linear"}}};
  for (const Case& c : shows) {
    SCOPED_TRACE(c.name);
    StartWithPage("install/options.htm");
    Command("LoadPage", {"Back", "common/background.htm"});
    WindowCalls();
    Command(c.name, c.args);
    EXPECT_EQ(WindowCalls(), kDefault);
    Advance(300);
    EXPECT_EQ(FrameState(), "front=common/background.htm back=none frames=1 overlays=0");
    EXPECT_EQ(WindowCalls(), std::vector<std::string>{});
  }

  Command("LoadPage", {"Front", "install/options.htm"});
  Command("LoadPage", {"Front", "common/background.htm"});
  EXPECT_EQ(WindowCalls(), (std::vector<std::string>{"move 0,0 400x265 client", "EnableWindowCloseButton",
                                                      "move 0,0 600x400 client", "DisableWindowCloseButton"}));
  view->SetDpi(144);
  EXPECT_EQ(WindowCalls(), std::vector<std::string>{"move 0,0 900x600 client"});
  Command("HideWindowBorder", {"no"});
  EXPECT_EQ(WindowCalls(), (std::vector<std::string>{"HideWindowBorder", "move 0,0 900x600 client"}));
  Command("ShowWindowBorder");
  EXPECT_EQ(WindowCalls(), (std::vector<std::string>{"ShowWindowBorder", "move 0,0 900x600 client"}));

  // While it waits behind a page that has a size, that size stays.
  Command("LoadPage", {"Front", "install/options.htm"});
  Command("LoadPage", {"Back", "common/background.htm"});
  WindowCalls();
  view->SetDpi(96);
  EXPECT_EQ(WindowCalls(), std::vector<std::string>{});
}

TEST_F(FrameTest, RefusedLoadsStillAnswerAndLeaveBothBuffersAsTheyWere) {
  StartWithPage("install/options.htm");
  struct Case {
    const char* buffer;
    const char* page;
  };
  // Unknown buffer names (case counts), a page that is not registered, the
  // current page again, and no page name at all.
  const Case refused[] = {{"back", "install/welcome.htm"}, {"Middle", "install/welcome.htm"},
                          {"Back", "install/welcom.htm"},  {"Back", "install/options.htm"},
                          {"Front", "install/options.htm"}, {"Back", ""}};
  for (const Case& c : refused) {
    Command("LoadPage", {c.buffer, c.page});
    EXPECT_EQ(TakeAnswers(), kEmptyAnswer) << c.buffer << " " << c.page;
    EXPECT_EQ(FrameState(), "front=install/options.htm back=none frames=1 overlays=0") << c.buffer << " " << c.page;
  }
  EXPECT_EQ(TakeCalls(), std::vector<std::string>{});
  // A swap after them keeps the visible page, and "Front" is still allowed.
  Command("SwapBuffers");
  EXPECT_EQ(TakeAnswers(), kEmptyAnswer);
  EXPECT_EQ(FrameState(), "front=install/options.htm back=none frames=1 overlays=0");
  Command("LoadPage", {"Front", "install/welcome.htm"});
  EXPECT_EQ(FrameState(), "front=install/welcome.htm back=none frames=1 overlays=0");

  // With a page waiting, "Front" is refused and a refused "Back" keeps it.
  TakeAnswers();
  Command("LoadPage", {"Back", "install/options.htm"});
  Command("LoadPage", {"Front", "common/background.htm"});
  Command("LoadPage", {"Back", "install/typo.htm"});
  EXPECT_EQ(TakeAnswers(), (std::vector<Answer>{{}, {}, {}}));
  EXPECT_EQ(FrameState(), "front=install/welcome.htm back=install/options.htm frames=2 overlays=0");
  EXPECT_EQ(Eval("Lumora.GetCurrentPage()"), "pages/install/options.htm");
}

TEST_F(FrameTest, SwapShowsTheWaitingPageAndDestroysTheOldOne) {
  StartWithPage("install/options.htm");
  Command("LoadPage", {"Back", "install/welcome.htm"});
  // A second page into the back buffer replaces the first before any swap.
  Command("LoadPage", {"Back", "common/background.htm"});
  EXPECT_EQ(FrameState(), "front=install/options.htm back=common/background.htm frames=2 overlays=0");
  TakeAnswers();
  Command("SwapBuffers");
  EXPECT_EQ(TakeAnswers(), kEmptyAnswer);
  EXPECT_EQ(FrameState(), "front=common/background.htm back=none frames=1 overlays=0");
  EXPECT_EQ(Eval("var f = $(#page-frame).front; return f.style[\"z-index\"] + \" \" + f.style[\"opacity\"] + \" \" + "
                 "f.style[\"visibility\"] + \" \" + f.style[\"transform\"]"),
            "0 1.0 visible translate(0px, 0px)");
  // The new page has the focus; without a back buffer a swap only resets it.
  EXPECT_EQ(Eval("$(#page-frame).front.first.state.focus"), "true");
  Command("SwapBuffers");
  EXPECT_EQ(TakeAnswers(), kEmptyAnswer);
  EXPECT_EQ(FrameState(), "front=common/background.htm back=none frames=1 overlays=0");
}

TEST_F(FrameTest, InvalidAnimationsSwapAndAnswerAtOnce) {
  struct Case {
    const char* effect;
    const char* duration;
    const char* ease;
  };
  const Case cases[] = {{"Fade", "0", "Linear"},       {"Fade", "-5", "Linear"},  {"Fade", "abc", "Linear"},
                        {"fade", "250", "Linear"},     {"Spin", "250", "Linear"}, {"Fade", "250", "linear"},
                        {"Fade", "250", "Quad-Inout"}, {"Fade", "250", "toString"}, {"toString", "250", "Linear"}};
  StartWithPage("install/options.htm");
  bool welcome = true;
  std::string next;
  for (const Case& c : cases) {
    next = welcome ? "install/welcome.htm" : "install/options.htm";
    welcome = !welcome;
    Command("LoadPage", {"Back", next});
    TakeAnswers();
    Command("AnimateBuffers", {c.effect, c.duration, c.ease});
    EXPECT_EQ(TakeAnswers(), kEmptyAnswer) << c.effect << " " << c.duration << " " << c.ease;
    EXPECT_EQ(FrameState(), "front=" + next + " back=none frames=1 overlays=0");
  }
  // A valid animation with nothing waiting behind keeps the page and answers too.
  Command("AnimateBuffers", {"Fade", "250", "Linear"});
  EXPECT_EQ(TakeAnswers(), kEmptyAnswer);
  EXPECT_EQ(FrameState(), "front=" + next + " back=none frames=1 overlays=0");
}

// Every transition, each with another ease, on the virtual clock: the answer
// comes at the end, the overlay lies over the pages meanwhile, and the step
// in the middle places the pages as the effect's kind, direction and edge
// shadow say. The frame has no layout size here, so the pages move by the
// shadow's spread alone.
TEST_F(FrameTest, EveryTransitionAnimatesAndAnswersAtItsEnd) {
  struct Case {
    const char* effect;
    const char* ease;
    const char* shadow;  // on the moving page, "" for none
    double spreadX, spreadY;
  };
  const Case cases[] = {
      {"Fade", "Linear", "", 0, 0},
      {"SlideOn-Up", "Quad-In", "shadow-top", 0, -46},
      {"SlideOn-Right", "Cubic-Out", "shadow-right", 46, 0},
      {"SlideOn-Down", "Quart-InOut", "shadow-bottom", 0, 46},
      {"SlideOn-Left", "Quint-In", "shadow-left", -46, 0},
      {"SlideOff-Up", "Expo-Out", "shadow-bottom", 0, 46},
      {"SlideOff-Right", "Circ-InOut", "shadow-left", -46, 0},
      {"SlideOff-Down", "Elastic-In", "shadow-top", 0, -46},
      {"SlideOff-Left", "Bounce-Out", "shadow-right", 46, 0},
      {"Scroll-Up", "Linear", "", 0, 0},
      {"Scroll-Right", "Elastic-InOut", "", 0, 0},
      {"Scroll-Down", "Bounce-InOut", "", 0, 0},
      {"Scroll-Left", "Expo-InOut", "", 0, 0},
  };
  StartWithPage("install/options.htm");
  bool welcome = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.effect);
    std::string previous = welcome ? "install/options.htm" : "install/welcome.htm";
    std::string next = welcome ? "install/welcome.htm" : "install/options.htm";
    welcome = !welcome;
    Command("LoadPage", {"Back", next});
    TakeAnswers();
    Command("AnimateBuffers", {c.effect, "400", c.ease});
    EXPECT_EQ(TakeAnswers(), std::vector<Answer>{});
    Advance(160);
    EXPECT_EQ(TakeAnswers(), std::vector<Answer>{});
    EXPECT_EQ(FrameState(), "front=" + previous + " back=" + next + " frames=2 overlays=1");

    double f = EvalNumber(std::string("$(#page-frame).eases[\"") + c.ease + "\"](0.4)");
    std::string kind = std::string(c.effect).substr(0, std::string(c.effect).find('-'));
    std::string front = "$(#page-frame).front";
    std::string back = "$(#page-frame).back";
    std::string moving = kind == "SlideOff" ? front : back;
    if (kind == "Fade") {
      EXPECT_NEAR(EvalNumber(front + ".style[\"opacity\"]"), std::min(1.0, std::max(0.0, 1 - f)), 1e-9);
      EXPECT_EQ(Eval(front + ".style[\"z-index\"] + \" \" + " + back + ".style[\"z-index\"]"), "0 -1");
    } else if (kind == "SlideOn") {
      auto [x, y] = Translation(Eval(back + ".style[\"transform\"]"));
      EXPECT_NEAR(x, c.spreadX * f - c.spreadX, 1e-9);
      EXPECT_NEAR(y, c.spreadY * f - c.spreadY, 1e-9);
      EXPECT_EQ(Eval(front + ".style[\"z-index\"] + \" \" + " + back + ".style[\"z-index\"]"), "-1 0");
    } else if (kind == "SlideOff") {
      auto [x, y] = Translation(Eval(front + ".style[\"transform\"]"));
      EXPECT_NEAR(x, -c.spreadX * f, 1e-9);
      EXPECT_NEAR(y, -c.spreadY * f, 1e-9);
      EXPECT_EQ(Eval(front + ".style[\"z-index\"] + \" \" + " + back + ".style[\"z-index\"]"), "0 -1");
    } else {
      // The frame shows the new page's colour where the two pages part.
      EXPECT_EQ(Eval("$(#page-frame).style[\"background-color\"]"), "#2C354B");
      for (const std::string& buffer : {front, back}) {
        auto [x, y] = Translation(Eval(buffer + ".style[\"transform\"]"));
        EXPECT_NEAR(x, 0, 1e-9);
        EXPECT_NEAR(y, 0, 1e-9);
      }
    }
    if (*c.shadow) EXPECT_EQ(Eval(moving + ".attributes.hasClass(\"" + c.shadow + "\")"), "true");

    Advance(300);
    EXPECT_EQ(TakeAnswers(), kEmptyAnswer);
    EXPECT_EQ(FrameState(), "front=" + next + " back=none frames=1 overlays=0");
    EXPECT_EQ(Eval(front + ".style[\"z-index\"] + \" \" + " + front + ".style[\"opacity\"] + \" \" + " + front +
                   ".style[\"transform\"]"),
              "0 1.0 translate(0px, 0px)");
    if (*c.shadow) EXPECT_EQ(Eval(front + ".attributes.hasClass(\"" + c.shadow + "\")"), "false");
    EXPECT_EQ(Eval(front + ".first.state.focus"), "true");
  }
}

TEST_F(FrameTest, AnEventDuringAnAnimationAnswersItAndTheEndAnswersNothing) {
  StartWithPage("install/welcome.htm");
  Command("LoadPage", {"Back", "install/options.htm"});
  TakeAnswers();
  Command("AnimateBuffers", {"SlideOn-Left", "250", "Linear"});
  Advance(100);
  // The user closes the window: the current page (the one coming in) reports it.
  EXPECT_TRUE(view->CanClose("by-chrome"));
  EXPECT_EQ(TakeAnswers(), (std::vector<Answer>{{"Event:WindowCloseButtonClick", "Page:options"}}));
  Advance(200);
  EXPECT_EQ(TakeAnswers(), std::vector<Answer>{});
  EXPECT_EQ(FrameState(), "front=install/options.htm back=none frames=1 overlays=0");
  // The next command is answered as usual.
  Command("SwapBuffers");
  EXPECT_EQ(TakeAnswers(), kEmptyAnswer);
}

// Answered early by an event, the animation is over for the installer: its
// next buffer command finds the incoming page in front, no overlay over it,
// and nothing that the animation's own end could still flip or cover.
TEST_F(FrameTest, ABufferCommandAfterAnEarlyAnswerFindsTheAnimationOver) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* state;
  };
  const Case cases[] = {
      {"SwapBuffers", {}, "front=install/options.htm back=none frames=1 overlays=0"},
      {"AnimateBuffers", {"Fade", "250", "Linear"}, "front=install/options.htm back=none frames=1 overlays=0"},
      {"LoadPage", {"Back", "common/background.htm"},
       "front=install/options.htm back=common/background.htm frames=2 overlays=0"},
      {"LoadPage", {"Front", "common/background.htm"}, "front=common/background.htm back=none frames=1 overlays=0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + std::string(" ") + (c.args.empty() ? "" : c.args[0]));
    StartWithPage("install/welcome.htm");
    Command("LoadPage", {"Back", "install/options.htm"});
    Command("AnimateBuffers", {"SlideOn-Left", "250", "Linear"});
    Advance(100);
    EXPECT_TRUE(view->CanClose("by-chrome"));
    TakeAnswers();

    Command(c.name, c.args);
    EXPECT_EQ(TakeAnswers(), kEmptyAnswer);
    EXPECT_EQ(FrameState(), c.state);
    // The pages take the mouse again.
    EXPECT_EQ(Eval("var f = $(#page-frame).front; return f.style[\"z-index\"] + \" \" + f.style[\"transform\"] + "
                   "\" \" + f.attributes.hasClass(\"shadow-left\");"),
              "0 translate(0px, 0px) false");
    Advance(300);
    EXPECT_EQ(TakeAnswers(), std::vector<Answer>{});
    EXPECT_EQ(FrameState(), c.state);
  }
}

}  // namespace
}  // namespace lumora::ui::test
