// Inline style changes: a new transform or opacity of an element whose style
// is current is computed for that element alone and handed to the window as
// a box to move or fade; everything else restyles the documents.
#include "Fixtures.h"

#include <gtest/gtest.h>

namespace scrt::dom {
namespace {

using testing::TestView;

class ElementStyleTest : public ::testing::Test {
protected:
  ElementStyleTest() {
    doc = Document::FromHtml(view.env, "this://app/page.htm", R"(<html><head><style>
        #moving { opacity: 0.5; }
        #fading { transition: opacity 100ms linear; }
        #pinned { opacity: 0.25 !important; }
      </style></head><body><div #moving><p #inner>text</p></div><div #fading/><div #pinned/>
      <progress #bar max="10"/></body></html>)");
    for (Element* e : doc->SelectAll("*")) e->Style();  // as a layout reads them
    view.env.TakeComposited();
  }
  Element& At(const char* selector) { return *doc->SelectFirst(selector); }

  TestView view;
  std::shared_ptr<Document> doc;
};

TEST_F(ElementStyleTest, TransformAndOpacityOfACurrentStyleMoveOnlyTheElement) {
  struct Case {
    const char* selector;
    const char* property;
    const char* value;
    bool restyles;   // the documents' styles are computed again
    bool composited; // the window is told to move or fade the element's box
    const char* shown;  // the element's style value afterwards
  } cases[] = {
      {"#moving", "transform", "translate(10px, 0px)", false, true, "translate(10px, 0px)"},
      {"#moving", "opacity", "0.75", false, true, "0.75"},
      {"#pinned", "opacity", "1", false, false, "0.25"},          // an important rule wins
      {"#fading", "opacity", "0.5", true, false, "0.5"},          // it moves into place over time
      {"#moving", "margin-top", "4px", true, false, "4px"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.selector) + " " + c.property + ": " + c.value);
    std::uint64_t generation = view.env.StyleGeneration(), changes = view.env.Changes();
    At(c.selector).SetStyle(c.property, c.value);
    EXPECT_EQ(view.env.StyleGeneration() != generation, c.restyles);
    EXPECT_EQ(view.env.Changes() != changes, c.restyles);
    std::vector<std::shared_ptr<Element>> moved = view.env.TakeComposited();
    EXPECT_EQ(moved.size(), c.composited ? 1u : 0u);
    if (c.composited && !moved.empty()) EXPECT_EQ(moved[0].get(), &At(c.selector));
    EXPECT_EQ(At(c.selector).StyleValue(c.property), c.shown);
    // Neither passes to the children, whose styles stay current.
    EXPECT_EQ(At("#inner").StyleValue("transform"), "");
  }
}

TEST_F(ElementStyleTest, TheSameInlineValueAgainChangesNothing) {
  At("#moving").SetStyle("margin-top", "4px");
  for (Element* e : doc->SelectAll("*")) e->Style();
  std::uint64_t generation = view.env.StyleGeneration();
  At("#moving").SetStyle("margin-top", "4px");
  At("#fading").ClearStyle("margin-top");  // it had none
  EXPECT_EQ(view.env.StyleGeneration(), generation);
}

TEST_F(ElementStyleTest, AStyleNotComputedSinceTheLastChangeWaitsForTheRestyle) {
  At("#inner").SetStyle("color", "red");
  std::uint64_t generation = view.env.StyleGeneration();
  At("#moving").SetStyle("transform", "translate(1px, 0px)");
  EXPECT_NE(view.env.StyleGeneration(), generation);
  EXPECT_TRUE(view.env.TakeComposited().empty());
  EXPECT_EQ(At("#moving").StyleValue("transform"), "translate(1px, 0px)");
}

TEST_F(ElementStyleTest, AProgressValueReachesTheLayoutWithoutARestyle) {
  std::uint64_t generation = view.env.StyleGeneration(), changes = view.env.Changes();
  At("#bar").SetValue(Value(4));
  EXPECT_EQ(view.env.StyleGeneration(), generation);
  EXPECT_NE(view.env.Changes(), changes);
  changes = view.env.Changes();
  At("#bar").SetValue(Value(4));
  EXPECT_EQ(view.env.Changes(), changes);
}

// A change of an element's states or children restyles what it can reach:
// the element itself, what lies below it and below its later siblings, the
// page of a frame and an ancestor in a transition, whose values move with time.
TEST(ElementRestyleTest, StatesAndChildrenRestyleWhatTheyReach) {
  TestView view;
  view.source.files["this://app/inner.htm"] = "<html><body><p #framed>x</p></body></html>";
  auto doc = Document::FromHtml(view.env, "this://app/page.htm", R"(<html><head><style>
      #moving { color: black; transition: color linear 100ms; }
      #moving:hover { color: white; }
      section { color: black; }
      section:empty, frame:empty { color: red; }
      section:checked { color: green; }
      section:empty + p, section:checked ~ p { margin-top: 1px; }
      i:last-child { font-weight: bold; }
    </style></head><body><div #moving><div #s-parent><section #s/><p #after>x</p></div></div>
    <frame #f src="inner.htm"/></body></html>)");
  auto at = [&](const char* selector) -> Element& { return *doc->SelectFirst(selector); };
  auto restyle = [&] {
    for (Element* e : doc->SelectAll("*")) e->Style();  // as a layout reads them
  };
  restyle();
  // The frame was empty while it bound, then took its page.
  EXPECT_EQ(at("#f").StyleValue("color"), "");
  EXPECT_EQ(at("#f").FrameDocument()->SelectFirst("#framed")->StyleValue("color"), "");
  EXPECT_EQ(at("#s").StyleValue("color"), "red");
  EXPECT_EQ(at("#after").StyleValue("margin-top"), "1px");

  std::shared_ptr<Element> first = Element::Create("i"), second = Element::Create("i");
  at("#s").Append(first);
  restyle();
  EXPECT_EQ(at("#s").StyleValue("color"), "black");
  EXPECT_EQ(at("#after").StyleValue("margin-top"), "");
  EXPECT_EQ(first->StyleValue("font-weight"), "bold");
  at("#s").Append(second);
  restyle();
  EXPECT_EQ(first->StyleValue("font-weight"), "");
  EXPECT_EQ(second->StyleValue("font-weight"), "bold");

  at("#s").SetState(State::Checked, true);
  restyle();
  EXPECT_EQ(at("#s").StyleValue("color"), "green");
  EXPECT_EQ(first->StyleValue("color"), "green");
  EXPECT_EQ(at("#after").StyleValue("margin-top"), "1px");
  second->Detach();
  restyle();
  EXPECT_EQ(first->StyleValue("font-weight"), "bold");

  at("#moving").SetState(State::Hover, true);
  const std::string start = at("#moving").StyleValue("color");
  view.clock.Set(50);
  first->Detach();
  EXPECT_NE(at("#moving").StyleValue("color"), start);
  EXPECT_NE(at("#moving").StyleValue("color"), "white");
}

}  // namespace
}  // namespace scrt::dom
