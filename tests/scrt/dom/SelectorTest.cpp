/*
 * Checks selector parsing, matching and specificity against one small element tree. The fixture
 * parses the markup and sets the element states by hand, and the tests then query it through
 * SelectAll, SelectFirst, Closest and Matches, or call Selector directly where a pseudo-element or
 * a weight matters. Results are compared as lists of ids, so the order of the matches counts as
 * well.
 */
#include "dom/Selector.h"

#include "dom/HtmlParser.h"

#include <gtest/gtest.h>

namespace scrt::dom {
namespace {

// Joins the ids with single spaces, in the order given. Elements that tests expect to find need an
// id, since one without it would leave no readable trace in the result.
std::string Ids(const std::vector<Element*>& elements) {
  std::string out;
  for (Element* e : elements) out += (out.empty() ? "" : " ") + e->Id();
  return out;
}

// Every test gets a freshly parsed tree, so states set in one cannot leak into another.
class SelectorTest : public ::testing::Test {
protected:
  void SetUp() override {
    root = ParseDocument(R"(
      <html #root dir="ltr"><body #body>
        <group #g1 class="left horizontal">
          <lu-button #b1 class="prominent inline" tabindex="4">One</lu-button>
          <lu-button #b2 class="mirrored" aria-hidden="true">Two</lu-button>
          <lu-checkbox #c1 data-kind="check-box big"/>
        </group>
        <group #g2 dir="rtl" lang="he-IL">
          <lu-title #t1 class="nowrap"/>
          <select #s1><option #o1>a</option><option #o2>b</option></select>
        </group>
        <frame #f1/>
      </body></html>)");
    // State pseudo-classes such as :hover read these flags. SetState marks just the one element:
    // the table expects :hover to find b1 and none of its ancestors.
    root->SelectFirst("#b1")->SetState(State::Hover, true);
    root->SelectFirst("#c1")->SetState(State::Checked, true);
    root->SelectFirst("#b2")->SetState(State::Disabled, true);
    root->SelectFirst("#o2")->SetState(State::Current, true);
  }
  // Owns the tree; the raw element pointers used in the tests are valid only while this is held.
  std::shared_ptr<Element> root;
};

// SelectAll searches below its element, so the root itself is not found by * or :root, though it
// still counts as a parent in ":root > body". In ":not(group, body) > :first-child", body
// qualifies through the root and o1 through the select, while g1, b1 and t1 have excluded parents.
// An element matched by two alternatives is listed once, in document order.
TEST_F(SelectorTest, MatchesByTable) {
  struct Case {
    const char* selector;
    const char* ids;
  } cases[] = {
      {"lu-button", "b1 b2"},
      {"#c1", "c1"},
      {".prominent", "b1"},
      {".prominent.inline", "b1"},
      {"lu-button.mirrored", "b2"},
      {"*", "body g1 b1 b2 c1 g2 t1 s1 o1 o2 f1"},
      {"group > lu-button", "b1 b2"},
      {"body > lu-button", ""},
      {"body lu-button", "b1 b2"},
      {"lu-button + lu-button", "b2"},
      {"lu-button ~ lu-checkbox", "c1"},
      {"lu-checkbox ~ lu-button", ""},
      {"[tabindex]", "b1"},
      {"[aria-hidden=true]", "b2"},
      {"[aria-hidden=\"true\"]", "b2"},
      {"[data-kind~=big]", "c1"},
      {"[data-kind^=check]", "c1"},
      {"[data-kind$=big]", "c1"},
      {"[data-kind*=box]", "c1"},
      {"[lang|=he]", "g2"},
      {":hover", "b1"},
      {":checked", "c1"},
      {":disabled", "b2"},
      {"lu-button:enabled", "b1"},
      {"option:current", "o2"},
      {":rtl", "g2 t1 s1 o1 o2"},
      {"lu-title:ltr", ""},
      {"lu-button:ltr", "b1 b2"},
      {"lu-button:not(.prominent)", "b2"},
      {":not(group, body) > :first-child", "body o1"},
      {"group :last-child", "c1 s1 o2"},
      {"select:only-child", ""},
      {"lu-checkbox:empty", "c1"},
      {"lu-title, #s1, lu-title", "t1 s1"},
      {"LU-BUTTON", "b1 b2"},
      {"group.left > .prominent:hover", "b1"},
      {":root", ""},
      {":root > body", "body"},
  };
  for (const Case& c : cases) {
    std::vector<Element*> found = root->SelectAll(c.selector);
    EXPECT_EQ(Ids(found), c.ids) << c.selector;
  }
}

TEST_F(SelectorTest, MalformedOrUnknownSelectorsMatchNothing) {
  for (const char* bad : {"", "#", ".", "[x", "a >", "a)", "lu-button:not(.x", "::", ":nth-child(2"}) {
    // Broken syntax fails the parse as a whole, and SelectAll must turn that failure into an empty
    // result.
    EXPECT_FALSE(Selector::Parse(bad).has_value()) << bad;
    EXPECT_TRUE(root->SelectAll(bad).empty()) << bad;
  }
  // Unknown pseudo-classes and pseudo-elements spoil only their own selector.
  for (const char* unknown : {":no-such-state", "lu-button::before", "lu-title:nth-child(2n+1)", "a:visited"}) {
    // Well-formed but unsupported selectors do parse, which lets the other alternatives in a
    // comma-separated list keep working.
    EXPECT_TRUE(Selector::Parse(unknown).has_value()) << unknown;
    EXPECT_TRUE(root->SelectAll(unknown).empty()) << unknown;
  }
  // Both lu-title alternatives are dropped, so t1 is found through its id alone.
  EXPECT_EQ(Ids(root->SelectAll("lu-title::marker, #t1, lu-title:popup")), "t1");
}

// The which column names the box being asked about, with None meaning the element itself. A
// selector has to end in exactly that pseudo-element to match, so a plain "lu-checkbox" does not
// match the After box.
TEST_F(SelectorTest, PseudoElementsMatchTheGeneratedBoxNotTheElement) {
  const Element& c1 = *root->SelectFirst("#c1");
  using P = PseudoElement;
  struct Case {
    const char* selector;
    P which;
    bool matches;
  } cases[] = {
      {"lu-checkbox:checked::after", P::After, true},
      {"lu-checkbox:checked::after", P::Before, false},
      {"lu-checkbox:checked::after", P::None, false},
      {"group > LU-CHECKBOX:AFTER", P::After, true},
      {"#g1 :before", P::Before, true},
      {"lu-checkbox:not(:checked)::after", P::After, false},
      {"lu-button::after", P::After, false},
      {"lu-checkbox::after.big", P::After, false},      // nothing selects inside a generated box
      {"lu-checkbox::after > x", P::After, false},
      {"lu-checkbox::before::after", P::After, false},
      {"lu-checkbox::marker", P::None, false},
      {"lu-checkbox", P::After, false},
      {"lu-checkbox::after, lu-checkbox", P::None, true},
  };
  for (const Case& c : cases) {
    std::optional<Selector> sel = Selector::Parse(c.selector);
    ASSERT_TRUE(sel.has_value()) << c.selector;
    bool matched = false;
    // One matching alternative is enough: in the last row the ::after part fails for None and the
    // plain type matches.
    for (const auto& alternative : sel->Alternatives())
      matched = matched || Selector::MatchesComplex(alternative, c1, {}, c.which);
    EXPECT_EQ(matched, c.matches) << c.selector;
  }
  // SelectAll returns elements, and a generated box is not one.
  EXPECT_TRUE(root->SelectAll("lu-checkbox::after").empty());
  // A pseudo-element counts like a type.
  EXPECT_EQ(Selector::Parse("lu-checkbox::after")->Alternatives()[0].specificity,
            Selector::Parse("group lu-checkbox")->Alternatives()[0].specificity);
}

TEST_F(SelectorTest, SelectionStartsAtItsElement) {
  Element* select = root->SelectFirst("#s1");
  // A leading combinator is taken relative to the element the search starts from, here the select.
  EXPECT_EQ(Ids(select->SelectAll("> option")), "o1 o2");
  // The t1 element exists but sits under g2, outside the searched subtree.
  EXPECT_EQ(Ids(root->SelectFirst("#g1")->SelectAll("#t1")), "");
  EXPECT_EQ(root->SelectFirst("#o1")->Closest("group")->Id(), "g2");
  EXPECT_TRUE(root->SelectFirst("#b1")->Matches("group lu-button.inline"));
}

TEST_F(SelectorTest, SpecificityOrdersIdsClassesAndTags) {
  Element& b1 = *root->SelectFirst("#b1");
  // Weighs a selector for b1, counting only alternatives that match it. The parse result is used
  // unchecked, so pass only selectors that parse.
  auto weight = [&](const char* s) { return Selector::Parse(s)->MatchSpecificity(b1); };
  // The first alternative on the right needs a class x that b1 lacks, so one id is compared with
  // two classes.
  EXPECT_GT(weight("#b1"), weight("group .prominent.inline.x, .prominent.inline"));
  // A single class outweighs three types, so the levels do not add up into one another.
  EXPECT_GT(weight(".prominent"), weight("body group lu-button"));
  EXPECT_GT(weight("lu-button:hover"), weight("lu-button"));
  // No match gives -1, which keeps it distinct from a matching selector of weight zero.
  EXPECT_EQ(weight("#nothing"), -1);
  EXPECT_EQ(weight("#nothing, lu-button"), weight("lu-button"));
}

}  // namespace
}  // namespace scrt::dom
