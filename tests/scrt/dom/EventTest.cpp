#include "Fixtures.h"

#include "dom/Events.h"
#include "dom/Input.h"

#include <gtest/gtest.h>

namespace scrt::dom {
namespace {

using testing::TestView;

class EventTest : public ::testing::Test {
protected:
  void SetUp() override {
    view.source.files["this://app/page.htm"] = R"(<html><head><style>
        lu-button { behavior: button; }
        lu-checkbox { behavior: check; }
        lu-dropdown { behavior: dropdown-select; prototype: DropdownControl; }
        lu-progress { behavior: progress; }
        lu-dropdown > popup { prototype: DropdownList; }
      </style></head><body>
        <lu-page #content>
          <group #buttons><lu-button #install-button><span #label>Install</span></lu-button>
                          <lu-button #off disabled/></group>
          <lu-checkbox #default-browser-checkbox checked/>
          <lu-dropdown #language-dropdown><popup><option>en</option><option selected>de</option><option>fr</option></popup></lu-dropdown>
          <lu-progress #progress max="500" value="20"/>
          <a href="" #options-link>Options</a>
        </lu-page>
      </body></html>)";
    doc = Document::Load(view.env, "this://app/page.htm");
    ASSERT_NE(doc, nullptr);
  }
  Element& Get(const char* selector) { return *doc->SelectFirst(selector); }
  // Records every event that reaches the element, answering handled as given.
  void Record(Element& e, const std::string& type, const std::string& selector, bool handled) {
    e.On(type, selector, [this, type, handled, &e](Element& self, Event& ev) {
      trace.push_back((e.Id().empty() ? e.Tag() : e.Id()) + ":" + type + "@" + self.Id() + "<" + ev.target->Id());
      return handled;
    });
  }

  TestView view;
  std::shared_ptr<Document> doc;
  Input input;
  std::vector<std::string> trace;
};

TEST_F(EventTest, SelectorHandlersBubbleUntilHandled) {
  Record(Get("#buttons"), "click", "", false);
  Record(doc->Root(), "click", "#install-button", true);
  Record(doc->Root(), "click", "#options-link", true);
  Record(doc->Root(), "click", "", false);

  // A click on the label inside the button: the button behaviour makes the
  // click, which bubbles to the group and then to the document's handler.
  EXPECT_TRUE(input.Click(Get("#label")));
  EXPECT_EQ(trace, (std::vector<std::string>{"buttons:click@buttons<install-button",
                                             "html:click@install-button<install-button"}));
  trace.clear();

  // Links click as well; an unhandled event runs every handler on the way.
  input.Click(Get("#options-link"));
  EXPECT_EQ(trace, (std::vector<std::string>{"html:click@options-link<options-link"}));
  trace.clear();
  Event custom{"click"};
  EXPECT_FALSE(Dispatch(Get("#default-browser-checkbox"), custom));
  EXPECT_EQ(trace, (std::vector<std::string>{"html:click@<default-browser-checkbox"}));
  trace.clear();

  // A disabled button makes no click.
  input.Click(Get("#off"));
  EXPECT_TRUE(trace.empty());
}

TEST_F(EventTest, MarkupSetAsInnerHtmlBindsAndHandlesClicks) {
  Element& content = Get("#content");
  content.SetInnerHtml(R"(By clicking, you agree to the<br><a href="" #license-agreement-link tabindex="1">License</a>)");
  Element* link = doc->SelectFirst("#license-agreement-link");
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->BehaviorName(), "hyperlink");
  Record(doc->Root(), "click", "#license-agreement-link", true);
  EXPECT_TRUE(input.Click(*link));
  EXPECT_EQ(trace.size(), 1u);
}

TEST_F(EventTest, ButtonsClickOnReleaseInsideAndOnEnterOrSpace) {
  Record(doc->Root(), "click", "lu-button", true);
  Element& button = Get("#install-button");

  input.MouseMove(&button);
  EXPECT_TRUE(button.HasState(State::Hover));
  EXPECT_TRUE(doc->Root().HasState(State::Hover));
  input.MouseDown();
  EXPECT_TRUE(button.HasState(State::Active));
  EXPECT_TRUE(button.Matches(":active:hover:focus"));
  input.MouseMove(&Get("#content"));  // released outside: no click
  input.MouseUp();
  EXPECT_FALSE(button.HasState(State::Active));
  EXPECT_FALSE(button.HasState(State::Hover));
  EXPECT_TRUE(trace.empty());

  input.SetFocus(&button, true);
  EXPECT_TRUE(button.Matches(":tab-focus"));
  EXPECT_TRUE(input.KeyDown(keys::Enter));
  EXPECT_TRUE(input.KeyDown(keys::Space));
  EXPECT_FALSE(input.KeyDown('A'));
  EXPECT_EQ(trace.size(), 2u);
}

TEST_F(EventTest, CheckBoxTogglesAndReportsTheChange) {
  Element& box = Get("#default-browser-checkbox");
  EXPECT_EQ(box.GetValue(), Value(true));  // from the attribute
  Record(doc->Root(), "change", "#default-browser-checkbox", true);
  input.Click(box);
  EXPECT_EQ(box.GetValue(), Value(false));
  EXPECT_TRUE(box.Matches(":not(:checked)"));
  EXPECT_EQ(trace, (std::vector<std::string>{"html:change@default-browser-checkbox<default-browser-checkbox"}));
  // Setting the value is no user action: no event.
  box.SetValue(true);
  EXPECT_TRUE(box.HasState(State::Checked));
  EXPECT_EQ(trace.size(), 1u);
}

TEST_F(EventTest, DropdownMovesWithArrowsAndTheClassSeesKeysFirst) {
  Element& dropdown = Get("#language-dropdown");
  EXPECT_EQ(dropdown.GetValue(), Value(1));
  std::vector<int> changes;
  dropdown.On("change", "", [&](Element& self, Event&) {
    changes.push_back(std::get<int>(self.GetValue()));
    return true;
  });
  // The script class turns Left and Right into Up and Down and leaves the
  // event unhandled for the behaviour.
  view.binding.onEvent = [](Element&, Event& ev) {
    if (ev.type == events::KeyDown && ev.keyCode == keys::Left) ev.keyCode = keys::Up;
    if (ev.type == events::KeyDown && ev.keyCode == keys::Right) ev.keyCode = keys::Down;
    return false;
  };
  input.SetFocus(&dropdown);
  EXPECT_TRUE(input.KeyDown(keys::Down));
  EXPECT_TRUE(input.KeyDown(keys::Down));  // on the last option: consumed, no change
  EXPECT_TRUE(input.KeyDown(keys::Left));
  EXPECT_TRUE(input.KeyDown(keys::Up));
  EXPECT_TRUE(input.KeyDown(keys::Up));
  EXPECT_EQ(changes, (std::vector<int>{2, 1, 0}));
  EXPECT_FALSE(input.KeyDown('X'));

  // Clicking opens the list, clicking an option chooses it and closes.
  input.Click(dropdown);
  EXPECT_TRUE(dropdown.Matches(":expanded"));
  input.Click(*dropdown.SelectAll("option")[2]);
  EXPECT_FALSE(dropdown.HasState(State::Expanded));
  EXPECT_EQ(dropdown.GetValue(), Value(2));
  EXPECT_EQ(changes.back(), 2);

  // Options carrying their index as value, as the property model builds them.
  dropdown.SetValue(0);
  EXPECT_TRUE(dropdown.SelectAll("option")[0]->HasState(State::Current));
  dropdown.SetValue(7);
  EXPECT_EQ(dropdown.GetValue(), Value());
  EXPECT_EQ(changes.size(), 4u);
}

TEST_F(EventTest, TheDropdownsArrowButtonIsPartOfTheControl) {
  Element& dropdown = Get("#language-dropdown");
  auto buttons = [&] { return dropdown.SelectAll("> button"); };
  ASSERT_EQ(buttons().size(), 1u);
  Element& button = *buttons()[0];
  EXPECT_EQ(dropdown.ChildElements().back(), &button);  // at the trailing end
  EXPECT_EQ(button.GetBehavior(), nullptr);
  doc->Refresh();
  EXPECT_EQ(buttons().size(), 1u);  // bound again, not made again

  // A press on it opens the list and focuses the dropdown, as one on the field.
  input.Click(button);
  EXPECT_TRUE(dropdown.HasState(State::Expanded));
  EXPECT_EQ(input.Focused(), &dropdown);
  input.Click(button);
  EXPECT_FALSE(dropdown.HasState(State::Expanded));
  // Tab passes it by.
  input.MoveFocus(true);
  EXPECT_NE(input.Focused(), &button);
  EXPECT_NE(input.Focused(), &dropdown);

  // A button of the page's own is kept.
  std::shared_ptr<Element> own = Element::Create("lu-dropdown");
  own->Append(Element::Create("button"));
  Get("#content").Append(own);
  EXPECT_EQ(own->SelectAll("> button").size(), 1u);
}

TEST_F(EventTest, AnOpenDropdownHandsItsKeysToThePopupFirst) {
  Element& dropdown = Get("#language-dropdown");
  Element& popup = *dropdown.SelectFirst("popup");
  std::vector<std::string> seen;
  // The list's class takes Enter (choosing and closing) and leaves the rest.
  view.binding.onEvent = [&](Element& self, Event& ev) {
    if (&self != &popup || ev.type != events::KeyDown) return false;
    seen.push_back(std::to_string(ev.keyCode));
    if (ev.keyCode != keys::Enter) return false;
    dropdown.SetState(State::Expanded, false);
    return true;
  };
  input.SetFocus(&dropdown);
  input.KeyDown(keys::Down);  // closed: the popup sees nothing
  EXPECT_TRUE(seen.empty());
  input.KeyDown(keys::Enter);  // opens
  EXPECT_TRUE(dropdown.HasState(State::Expanded));
  EXPECT_TRUE(input.KeyDown(keys::Up));  // the popup leaves it, the dropdown moves
  EXPECT_EQ(dropdown.GetValue(), Value(1));
  EXPECT_TRUE(input.KeyDown(keys::Enter));
  EXPECT_FALSE(dropdown.HasState(State::Expanded));
  EXPECT_EQ(seen, (std::vector<std::string>{"38", "13"}));
}

TEST_F(EventTest, APressOutsideAnOpenDropdownClosesItAsEscapeDoes) {
  Element& dropdown = Get("#language-dropdown");
  Element& popup = *dropdown.SelectFirst("popup");
  std::vector<int> keysSeen;
  view.binding.onEvent = [&](Element& self, Event& ev) {
    if (&self == &dropdown && ev.type == events::KeyDown) keysSeen.push_back(ev.keyCode);
    return false;
  };
  input.Click(dropdown);
  ASSERT_TRUE(dropdown.HasState(State::Expanded));
  // Inside the list but between its options it stays open.
  input.Click(popup);
  EXPECT_TRUE(dropdown.HasState(State::Expanded));
  input.Click(Get("#content"));
  EXPECT_FALSE(dropdown.HasState(State::Expanded));
  EXPECT_EQ(keysSeen, (std::vector<int>{keys::Escape}));
  EXPECT_EQ(dropdown.GetValue(), Value(1));

  // Moving the focus away with Tab closes it too.
  input.Click(dropdown);
  ASSERT_TRUE(dropdown.HasState(State::Expanded));
  input.KeyDown(keys::Tab);
  EXPECT_NE(input.Focused(), &dropdown);
  EXPECT_FALSE(dropdown.HasState(State::Expanded));
}

TEST_F(EventTest, TheOpenListsOwnKeysMoveTheChoiceWithAChange) {
  Element& dropdown = Get("#language-dropdown");
  Element& popup = *dropdown.SelectFirst("popup");
  std::vector<Element*> options = dropdown.SelectAll("option");
  int changes = 0;
  dropdown.On("change", "", [&](Element&, Event&) { return ++changes, true; });
  // The list's class moves the value itself, as the pages' lists do.
  view.binding.onEvent = [&](Element& self, Event& ev) {
    if (&self != &popup || ev.type != events::KeyDown || ev.keyCode != keys::Down) return false;
    dropdown.SetValue(2);
    return true;
  };
  input.SetFocus(&dropdown);
  input.KeyDown(keys::Enter);
  ASSERT_TRUE(dropdown.HasState(State::Expanded));
  EXPECT_TRUE(options[1]->Scroll().reveal);  // opening shows the current option
  options[1]->Scroll().reveal = false;
  EXPECT_TRUE(input.KeyDown(keys::Down));
  EXPECT_EQ(dropdown.GetValue(), Value(2));
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(options[2]->Scroll().reveal);
  EXPECT_TRUE(input.KeyDown(keys::Down));  // nothing moves: no change
  EXPECT_EQ(changes, 1);
}

TEST_F(EventTest, PlainElementsClickOnPressAndReleaseOverThem) {
  Record(doc->Root(), "click", "#content", true);
  EXPECT_TRUE(input.Click(Get("#content")));
  EXPECT_EQ(trace, (std::vector<std::string>{"html:click@content<content"}));
  trace.clear();
  // Released over a child of the pressed element: still its click; released
  // elsewhere: none.
  input.MouseMove(&Get("#content"));
  input.MouseDown();
  input.MouseMove(&Get("#buttons"));
  EXPECT_TRUE(input.MouseUp());
  EXPECT_EQ(trace, (std::vector<std::string>{"html:click@content<content"}));
  trace.clear();
  input.MouseMove(&Get("#content"));
  input.MouseDown();
  input.MouseMove(nullptr);
  EXPECT_FALSE(input.MouseUp());
  // Controls make their own clicks: one each, none from a disabled one.
  input.Click(Get("#label"));
  input.Click(Get("#off"));
  EXPECT_EQ(trace, (std::vector<std::string>{"html:click@content<install-button"}));
}

TEST_F(EventTest, TabWithNothingFocusedStartsAtAnEndOfTheViewsTabOrder) {
  view.source.files["this://app/main.htm"] =
      R"(<style>lu-button { behavior: button; }</style><body><lu-button #top/><frame #f src="page.htm"/></body>)";
  auto mainDoc = Document::Load(view.env, "this://app/main.htm");
  EXPECT_FALSE(input.KeyDown(keys::Tab));  // no view yet
  input.SetRoot(&mainDoc->Root());
  EXPECT_TRUE(input.KeyDown(keys::Tab));
  EXPECT_EQ(input.Focused()->Id(), "top");
  EXPECT_TRUE(input.Focused()->HasState(State::TabFocus));
  input.SetFocus(nullptr);
  // Backwards: the last control inside the frame's page.
  EXPECT_TRUE(input.KeyDown(keys::Tab, modifiers::Shift));
  EXPECT_EQ(input.Focused()->Id(), "options-link");
  EXPECT_NE(input.Focused()->OwnerDocument(), mainDoc.get());
}

// A press on an empty part of a page focuses the frame around it, which
// takes no part in the tab order; from there Tab enters the page it shows.
TEST_F(EventTest, TabFromAFocusedFrameEntersItsPageAtAnEnd) {
  view.source.files["this://app/main.htm"] =
      R"(<style>lu-button { behavior: button; }</style><body><frame #f tabindex="-1" src="page.htm"/></body>)";
  auto mainDoc = Document::Load(view.env, "this://app/main.htm");
  input.SetRoot(&mainDoc->Root());
  Element& frame = *mainDoc->SelectFirst("#f");
  const struct {
    int modifiers;
    const char* focused;
  } cases[] = {{0, "install-button"}, {modifiers::Shift, "options-link"}};
  for (const auto& c : cases) {
    input.MouseMove(frame.FrameDocument()->SelectFirst("#progress"));
    input.MouseDown();
    input.MouseUp();
    ASSERT_EQ(input.Focused(), &frame);
    EXPECT_TRUE(input.KeyDown(keys::Tab, c.modifiers));
    ASSERT_NE(input.Focused(), nullptr);
    EXPECT_EQ(input.Focused()->Id(), c.focused);
    EXPECT_TRUE(input.Focused()->HasState(State::TabFocus));
  }
}

TEST_F(EventTest, ProgressHoldsAnIntegerUpToItsMaximum) {
  Element& bar = Get("#progress");
  EXPECT_EQ(bar.GetValue(), Value(20));
  bar.SetAttribute("max", "32768");
  bar.SetValue(40000);
  EXPECT_EQ(bar.GetValue(), Value(32768));
  bar.SetValue(-5);
  EXPECT_EQ(bar.GetValue(), Value(0));
  bar.SetValue(std::string("123"));
  EXPECT_EQ(bar.GetValue(), Value(123));
  // Elements without a behaviour take text.
  Element& page = Get("#options-link");
  page.SetValue(std::string("Back"));
  EXPECT_EQ(page.GetValue(), Value(std::string("Back")));
}

TEST_F(EventTest, TabMovesTheFocusAlongTheTabOrder) {
  view.source.files["this://app/tabs.htm"] =
      R"(<style>lu-button { behavior: button; } lu-progress { behavior: progress; }</style>
      <lu-button #a tabindex="2"/><lu-button #b tabindex="1"/><lu-button #c/><lu-button #d tabindex="-1"/>
      <lu-button #e disabled/><lu-button #f style="visibility: hidden"/><div style="display: none"><lu-button #h/></div>
      <lu-progress #p/><a href="" #g>link</a><span #s>text</span>)";
  auto tabs = Document::Load(view.env, "this://app/tabs.htm");
  input.SetFocus(tabs->SelectFirst("#b"));
  std::string order;
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(input.KeyDown(keys::Tab));
    order += input.Focused()->Id();
  }
  EXPECT_EQ(order, "acgba");
  EXPECT_TRUE(input.Focused()->HasState(State::TabFocus));
  input.KeyDown(keys::Tab, modifiers::Shift);
  input.KeyDown(keys::Tab, modifiers::Shift);
  EXPECT_EQ(input.Focused()->Id(), "g");
  // A handler that takes Tab keeps the focus where it is.
  tabs->Root().On("keydown", "", [](Element&, Event& ev) { return ev.keyCode == keys::Tab; });
  input.KeyDown(keys::Tab);
  EXPECT_EQ(input.Focused()->Id(), "g");
  // Pressing the mouse focuses the nearest control above the target.
  input.MouseMove(tabs->SelectFirst("#s"));
  input.MouseDown();
  EXPECT_EQ(input.Focused()->Id(), "g");
  input.Click(*tabs->SelectFirst("#d"));
  EXPECT_EQ(input.Focused()->Id(), "d");
  EXPECT_FALSE(input.Focused()->HasState(State::TabFocus));
}

TEST_F(EventTest, MouseEnterAndLeaveFollowTheHoverChain) {
  Element& label = Get("#label");
  Element& other = Get("#default-browser-checkbox");
  for (Element* e : {&Get("#install-button"), &label, &other}) {
    Record(*e, "mouseenter", "", false);
    Record(*e, "mouseleave", "", false);
  }
  input.MouseMove(&label);
  input.MouseMove(&other);
  input.MouseMove(nullptr);
  EXPECT_EQ(trace, (std::vector<std::string>{
                       "label:mouseenter@label<label", "install-button:mouseenter@install-button<install-button",
                       "label:mouseleave@label<label", "install-button:mouseleave@install-button<install-button",
                       "default-browser-checkbox:mouseenter@default-browser-checkbox<default-browser-checkbox",
                       "default-browser-checkbox:mouseleave@default-browser-checkbox<default-browser-checkbox"}));
  EXPECT_FALSE(doc->Root().HasState(State::Hover));
}

TEST_F(EventTest, EventsFromAFrameBubbleIntoTheMainDocument) {
  view.source.files["this://app/main.htm"] = R"(<body><frame #f src="page.htm"/></body>)";
  auto mainDoc = Document::Load(view.env, "this://app/main.htm");
  Document* page = mainDoc->SelectFirst("#f")->FrameDocument();
  ASSERT_NE(page, nullptr);
  Record(mainDoc->Root(), "click", "#install-button", true);  // a selector of the other document
  Record(mainDoc->Root(), "click", "frame", false);
  Record(mainDoc->Root(), "click", "", true);
  EXPECT_TRUE(input.Click(*page->SelectFirst("#install-button")));
  EXPECT_EQ(trace, (std::vector<std::string>{"html:click@f<install-button", "html:click@<install-button"}));
}

}  // namespace
}  // namespace scrt::dom
