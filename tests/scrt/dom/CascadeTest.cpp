/*
 * Loads small pages with their style sheets and compares the computed value of single properties,
 * covering the cascade, inheritance, shorthands, media conditions, style sets and generated boxes.
 * Most tests follow one path: Load parses the page, Get selects an element and reads one property
 * as text. Others change a state, class, attribute or media variable and read again to see that
 * the style follows. The last group reads the log of the test binding, which records in order what
 * the styles attach to and detach from elements.
 */
#include "Fixtures.h"

#include <gtest/gtest.h>

namespace scrt::dom {
namespace {

using testing::TestView;

class CascadeTest : public ::testing::Test {
protected:
  Document& Load(const std::string& html) {
    doc = Document::FromHtml(view.env, "this://app/pages/install/welcome.htm", html);
    return *doc;
  }
  std::string Get(const char* selector, const char* property) {
    Element* e = doc->SelectFirst(selector);
    // The marker tells a selector that matches nothing from an element whose property has no
    // value.
    return e ? e->StyleValue(property) : "<missing>";
  }
  // Declared before the document, so that it is destroyed after it; the document was made with
  // this view's environment.
  TestView view;
  std::shared_ptr<Document> doc;
};

TEST_F(CascadeTest, SpecificityOrderInlineAndImportance) {
  Load(R"(<html><head><style>
      lu-button { color: red; margin: 1px 2px 3px; }
      .prominent { color: green; }
      lu-button { color: blue; }
      #b2 { color: navy; border-left: 2px solid #ADADAD; }
      lu-button.x { background-color: gray !important; }
      lu-button { padding: 0.85em 1.7em 0.75em 1.7em; }
    </style></head><body>
      <lu-button #b1/>
      <lu-button #b2 .prominent .x style="color: white; background-color: black; margin-top: 9px"/>
    </body></html>)");
  // Three margin values mean top, both sides, bottom, so #b1 gets 1px, 2px, 3px, 2px. The inline
  // margin-top of #b2 replaces just that one side, and border-left leaves the other borders alone.
  struct Case {
    const char* selector;
    const char* property;
    const char* expected;
  } cases[] = {
      {"#b1", "color", "blue"},             // the later of two equal rules
      {"#b2", "color", "white"},            // inline over an id rule
      {"#b2", "background-color", "gray"},  // important over inline
      {"#b1", "margin-top", "1px"},         // shorthands expand
      {"#b1", "margin-right", "2px"},
      {"#b1", "margin-bottom", "3px"},
      {"#b1", "margin-left", "2px"},
      {"#b2", "margin-top", "9px"},
      {"#b2", "border-left-width", "2px"},
      {"#b2", "border-left-style", "solid"},
      {"#b2", "border-left-color", "#ADADAD"},
      {"#b2", "border-top-width", ""},
      {"#b1", "padding-left", "1.7em"},
      {"#b1", "padding-bottom", "0.75em"},
  };
  for (const Case& c : cases) EXPECT_EQ(Get(c.selector, c.property), c.expected) << c.selector << " " << c.property;

  // Scripts' inline styles take effect at once and can be cleared.
  Element& b1 = *doc->SelectFirst("#b1");
  b1.SetStyle("color", "#FFF");
  // The short form doubles each digit, and the typed value prints in the long form.
  EXPECT_EQ(b1.Style().GetColor("color")->ToString(), "#FFFFFF");
  b1.ClearStyle("color");
  // Clearing the inline value uncovers the rule's blue again; it does not leave the colour unset.
  EXPECT_EQ(b1.StyleValue("color"), "blue");
  b1.SetStyle("--Ripple", "#0076D7");
  b1.SetStyle("margin", "4px");
  EXPECT_EQ(b1.StyleValue("--Ripple"), "#0076D7");
  EXPECT_EQ(b1.StyleValue("margin-left"), "4px");
  b1.ClearStyle("--Ripple");
  // Clearing the shorthand removes the four longhands it set, and the left margin falls back to
  // the rule's 2px.
  b1.ClearStyle("margin");
  EXPECT_EQ(b1.StyleValue("--Ripple"), "");
  EXPECT_EQ(b1.StyleValue("margin-left"), "2px");
}

TEST_F(CascadeTest, InheritanceDirectionAndCustomProperties) {
  // The root is rtl and the second group turns ltr, so the two titles differ only through their
  // parents. The name --missing is defined nowhere, so its var() takes the fallback.
  Load(R"(<html dir="rtl"><head><style>
      body { color: #2C354B; --accent: DodgerBlue; margin-top: 5px; }
      lu-title { border-top-color: var(--accent); outline-color: var(--missing, GreenYellow); }
      #ltr { dir-test: 1; }
      .plain { color: inherit; }
    </style></head><body>
      <group><lu-title #t/></group>
      <group dir="ltr"><lu-title #ltr/></group>
      <div style="color: red"><span .plain #p/></div>
    </body></html>)");
  EXPECT_EQ(Get("#t", "color"), "#2C354B");  // inherited
  EXPECT_EQ(Get("#t", "margin-top"), "");    // not inherited
  EXPECT_EQ(Get("#t", "border-top-color"), "DodgerBlue");
  EXPECT_EQ(Get("#t", "outline-color"), "GreenYellow");
  EXPECT_EQ(doc->SelectFirst("#t")->Style().Direction(), "rtl");
  EXPECT_EQ(doc->SelectFirst("#ltr")->Style().Direction(), "ltr");
  EXPECT_EQ(Get("#p", "color"), "red");
  // Nothing in the sheet sets display or visibility, so the typed accessors answer with defaults:
  // inline for an unknown element, block for group.
  EXPECT_EQ(doc->SelectFirst("#t")->Style().Display(), "inline");
  EXPECT_EQ(doc->SelectFirst("group")->Style().Display(), "block");
  EXPECT_EQ(doc->SelectFirst("#t")->Style().Visibility(), "visible");

  // The root's direction reaches every element once the language changes it.
  doc->Root().SetAttribute("dir", "ltr");
  // No reload comes between the change and the reading: an inherited value must be worked out anew
  // when an ancestor's attribute changes.
  EXPECT_EQ(doc->SelectFirst("#t")->Style().Direction(), "ltr");
}

TEST_F(CascadeTest, ContentAlignmentPassesDownExceptIntoDropdowns) {
  Load(R"(<html><head><style>
      group { horizontal-align: center; }
      lu-dropdown { behavior: dropdown-select; }
      lu-dropdown.centred { text-align: center; }
    </style></head><body>
      <group><lu-checkbox #c><caption #cc/></lu-checkbox>
        <lu-dropdown #d><popup><option #o/></popup></lu-dropdown><lu-dropdown #dc .centred/></group>
    </body></html>)");
  EXPECT_EQ(Get("#cc", "horizontal-align"), "center");
  EXPECT_EQ(Get("#d", "horizontal-align"), "start");
  EXPECT_EQ(Get("#o", "text-align"), "start");  // the list follows its dropdown
  EXPECT_EQ(Get("#dc", "text-align"), "center");  // its own rules still count
}

TEST_F(CascadeTest, OutlineFontAndRadiusShorthandsSetTheirLonghands) {
  Load(R"(<html><head><style>
      @const focus: GreenYellow;
      #o { outline: 4px solid @focus; }
      #w { outline: dashed; }
      #f { font: italic bold 12px/16px 'Segoe UI', Helvetica, sans-serif; }
      #g { font-weight: 900; font: 11px Arial; }
      #bad { font-family: Arial; font: bold Arial; }
      #r1 { border-radius: 3px; }
      #r3 { border-radius: 1px 2px 3px; }
      #re { border-radius: 10px 5px / 20px 5px; }
    </style></head><body><div #o/><div #w/><div #f/><div #g/><div #bad/><div #r1/><div #r3/><div #re/></body></html>)");
  // Three radii mean top left, then top right with bottom left, then bottom right. In "10px 5px /
  // 20px 5px" the part after the slash holds the vertical radii: the top left corner becomes 10px
  // 20px, while the top right has 5px both ways and reads as a single 5px. For #g the later font
  // shorthand resets the weight of 900 written before it, and for #bad the whole invalid
  // declaration is dropped, so not even its bold survives.
  struct Case {
    const char* selector;
    const char* property;
    const char* expected;
  } cases[] = {
      {"#o", "outline-width", "4px"},
      {"#o", "outline-style", "solid"},
      {"#o", "outline-color", "GreenYellow"},
      {"#o", "outline", "4px solid GreenYellow"},  // a shorthand reads as its longhands compose it
      {"#f", "font", "italic bold 12px/16px 'Segoe UI', Helvetica, sans-serif"},
      {"#r3", "border-radius", "1px 2px 3px"},
      {"#re", "border-radius", "10px 5px / 20px 5px"},
      {"#bad", "font", ""},
      {"#w", "outline-width", "medium"},  // what the shorthand leaves out is reset
      {"#w", "outline-color", "currentcolor"},
      {"#f", "font-style", "italic"},
      {"#f", "font-weight", "bold"},
      {"#f", "font-size", "12px"},
      {"#f", "line-height", "16px"},
      {"#f", "font-family", "'Segoe UI', Helvetica, sans-serif"},
      {"#g", "font-weight", "normal"},
      {"#g", "line-height", "normal"},
      {"#g", "font-family", "Arial"},
      {"#bad", "font-family", "Arial"},  // no size: not a font
      {"#bad", "font-weight", ""},
      {"#r1", "border-bottom-left-radius", "3px"},
      {"#r3", "border-top-right-radius", "2px"},
      {"#r3", "border-bottom-right-radius", "3px"},
      {"#r3", "border-bottom-left-radius", "2px"},
      {"#re", "border-top-left-radius", "10px 20px"},
      {"#re", "border-top-right-radius", "5px"},
      {"#re", "border-bottom-right-radius", "10px 20px"},
  };
  for (const Case& c : cases) EXPECT_EQ(Get(c.selector, c.property), c.expected) << c.selector << " " << c.property;

  // Clearing a shorthand from a script clears what it set, and no more.
  Element& o = *doc->SelectFirst("#o");
  o.SetStyle("border-radius", "2px");
  o.SetStyle("border", "1px solid red");
  // The names border-top-left-radius and border-top-width both begin with "border-", but border
  // does not set the radii. Clearing by name prefix would lose the 2px.
  o.ClearStyle("border");
  EXPECT_EQ(o.StyleValue("border-top-left-radius"), "2px");
  EXPECT_EQ(o.StyleValue("border-top-width"), "");
  o.ClearStyle("border-radius");
  EXPECT_EQ(o.StyleValue("border-top-left-radius"), "");
}

TEST_F(CascadeTest, ChildrenInheritWhatRelativeFontLengthsComeTo) {
  Load(R"(<html><head><style>
      :root { --accent: #0076D7; }
      #outer { font-size: 20px; line-height: 100%; color: var(--accent); }
      #mid { font-size: 1.5em; }
      #inner { font-size: 50%; --accent: red; }
      #copy { font-size: inherit; line-height: inherit; color: inherit; }
      #factor { line-height: 1.2; }
      #kw { font-size: small; }
      #outer { outline: 2px dotted red; font-style: italic; }
      #keep { outline: inherit; font: inherit; color: unset; font-family: initial; }
    </style></head><body>
      <div #outer><div #mid><div #inner><span #leaf/><span #copy/></div></div><span #keep/></div>
      <div #factor><span #f2 style="font-size: 2em"/></div><div #kw/>
    </body></html>)");
  // Lengths are resolved where they are written and inherited as pixels: 20px * 1.5 = 30px for
  // #mid, and half of that, 15px, for #inner. The line height of 100% was fixed at 20px on #outer,
  // so the smaller text below keeps 20px, while the bare 1.2 goes down as a factor. For #f2, 2em
  // of the default 16px gives 32px.
  struct Case {
    const char* selector;
    const char* property;
    const char* expected;
  } cases[] = {
      {"#mid", "font-size", "30px"},    // not 1.5em again below
      {"#inner", "font-size", "15px"},  // 50% of the parent's 30px
      {"#leaf", "font-size", "15px"},
      {"#leaf", "line-height", "20px"},  // 100% of the 20px where it was written
      {"#copy", "line-height", "20px"},
      {"#leaf", "color", "#0076D7"},  // the colour came resolved, the child's own --accent does not change it
      {"#inner", "--accent", "red"},
      {"#f2", "font-size", "32px"},
      {"#f2", "line-height", "1.2"},  // a plain number stays a factor
      {"#kw", "font-size", "13px"},
      {"#keep", "outline", "2px dotted red"},  // a keyword given to a shorthand goes to each longhand
      {"#keep", "font-style", "italic"},
      {"#keep", "font-size", "20px"},
      {"#keep", "color", "#0076D7"},  // unset keeps what is inherited
      {"#keep", "font-family", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Get(c.selector, c.property), c.expected) << c.selector << " " << c.property;
}

TEST_F(CascadeTest, ConstantsMixinsAndMediaVariablesPerBrand) {
  // Constants defined inside a matching media block can be used by rules outside it, so one
  // lu-page rule serves the three brands. The brand may be compared with or without quotes, and
  // the mixin's declarations are inserted where lu-title names it.
  const char* sheet = R"(
    @media brand == "tirvo"    { @const lu-company-logo-width: 70px; @const lu-page-background-color: #2C354B; }
    @media brand == "orlex"    { @const lu-company-logo-width: 54px; @const lu-page-background-color: #2C354B; }
    @media brand == "velobrix" { @const lu-company-logo-width: 83px; @const lu-page-background-color: #F8F8F8; }
    @const lu-company-logo-height: 22px;
    @mixin lu-text-block { max-width: auto; width: max-content; text-align: center; }
    lu-company-logo { width: @lu-company-logo-width; height: @lu-company-logo-height; }
    lu-page { background-color: @lu-page-background-color; }
    lu-title { @lu-text-block; font-size: 13.3334px; }
    @media brand == velobrix { lu-page { color: #000; } }
  )";
  struct Case {
    const char* brand;
    const char* width;
    const char* background;
    const char* color;
  } cases[] = {
      {"tirvo", "70px", "#2C354B", ""}, {"orlex", "54px", "#2C354B", ""}, {"velobrix", "83px", "#F8F8F8", "#000"}};
  for (const Case& c : cases) {
    // Set before Load, so that the sheet is read with this brand's constants.
    view.env.SetMediaVariable("brand", c.brand);
    Load(std::string("<html><head><style>") + sheet +
         "</style></head><body><lu-page><lu-company-logo/><lu-title/></lu-page></body></html>");
    EXPECT_EQ(Get("lu-company-logo", "width"), c.width) << c.brand;
    EXPECT_EQ(Get("lu-company-logo", "height"), "22px") << c.brand;
    EXPECT_EQ(Get("lu-page", "background-color"), c.background) << c.brand;
    // The last media block matches one brand, so the other two pages have no colour of their own.
    EXPECT_EQ(Get("lu-page", "color"), c.color) << c.brand;
    EXPECT_EQ(Get("lu-title", "width"), "max-content") << c.brand;
    EXPECT_EQ(Get("lu-title", "text-align"), "center") << c.brand;
  }
}

TEST_F(CascadeTest, ResolutionPicksThePictureAndFollowsChanges) {
  view.source.files["this://app/main.css"] = R"(
    lu-feature-card.be-secure { background-image: url(images/be_secure.bmp); }
    @media (resolution > 96dpi) and (resolution <= 120dpi) { lu-feature-card.be-secure { background-image: url(images/hidpi/be_secure.125.bmp); } }
    @media (resolution > 120dpi) and (resolution <= 144dpi) { lu-feature-card.be-secure { background-image: url(images/hidpi/be_secure.150.bmp); } }
    @media (resolution > 144dpi) and (resolution <= 168dpi) { lu-feature-card.be-secure { background-image: url("images/hidpi/be_secure.175.bmp"); } }
  )";
  Load(R"(<html><head><link rel="stylesheet" href="../../main.css"></head>
          <body><lu-feature-card #card .be-secure/></body></html>)");
  struct Case {
    double dpi;
    const char* picture;
  } cases[] = {{96, "url(this://app/images/be_secure.bmp)"},
               {120, "url(this://app/images/hidpi/be_secure.125.bmp)"},
               {144, "url(this://app/images/hidpi/be_secure.150.bmp)"},
               {145, "url(this://app/images/hidpi/be_secure.175.bmp)"}};
  for (const Case& c : cases) {
    view.env.SetResolution(c.dpi);
    // The page is loaded once, so each reading shows that the media rules were matched again for
    // the new resolution.
    EXPECT_EQ(Get("#card", "background-image"), c.picture) << c.dpi;
  }
}

TEST_F(CascadeTest, ARefreshBindsWhatTheNewMediaSelect) {
  Load(R"(<style>@media (resolution > 120dpi) { lu-product-logo { prototype: LargeLogo; } }</style>
          <lu-product-logo #logo/>)");
  // Drops what loading logged, so that just the effects of the two refreshes remain.
  view.binding.log.clear();
  view.env.SetResolution(144);
  doc->Refresh();
  view.env.SetResolution(96);
  doc->Refresh();
  // The prototype is bound when its media rule begins to match and released when it stops, once
  // each. It names no script, which leaves two spaces in the attach entry where the address would
  // stand.
  EXPECT_EQ(view.binding.log, (std::vector<std::string>{"attach LargeLogo  #logo", "detach LargeLogo #logo"}));
}

TEST_F(CascadeTest, StyleSetsApplyToTheirOwnerAndItsContent) {
  // Inside a set, :root means the element that names the set in style-set, not the page's root, so
  // ":root > caption" reaches captions directly inside such a checkbox. Both checkbox rules below
  // use the same set and differ in display.
  view.source.files["this://app/controls/lu-checkbox.css"] = R"(
    @set lu-checkbox {
      :root { prototype: CheckboxControl url(lu-checkbox.js); behavior: check; flow: horizontal; color: black; }
      :root:checked > checkmark { visibility: visible; }
      :root > caption { white-space: nowrap; }
      :root:disabled > caption { color: GrayText; }
    }
    lu-checkbox { style-set: lu-checkbox; display: block; }
    lu-checkbox.inline { style-set: lu-checkbox; display: inline-block; }
  )";
  Load(R"(<html><head><style>@import url(../../controls/lu-checkbox.css); #c2 { color: red; }</style></head><body>
            <lu-checkbox #c1><checkmark/><caption #cap1/></lu-checkbox>
            <lu-checkbox #c2 .inline checked disabled><checkmark #mark2/><caption #cap2/></lu-checkbox>
            <caption #outside/>
          </body></html>)");
  EXPECT_EQ(Get("#c1", "display"), "block");
  EXPECT_EQ(Get("#c2", "display"), "inline-block");
  EXPECT_EQ(Get("#c1", "flow"), "horizontal");
  EXPECT_EQ(Get("#c1", "color"), "black");
  EXPECT_EQ(Get("#c2", "color"), "red");  // the page's own rules win over the set
  EXPECT_EQ(Get("#cap1", "white-space"), "nowrap");
  // This caption lies outside any checkbox, so the set's caption rule must not touch it.
  EXPECT_EQ(Get("#outside", "white-space"), "");
  // The checked and disabled attributes alone put #c2 in those states, which is why its caption
  // turns grey and its mark visible while #c1 shows neither.
  EXPECT_EQ(Get("#cap2", "color"), "GrayText");
  EXPECT_EQ(Get("#mark2", "visibility"), "visible");
  EXPECT_EQ(Get("#c1 > checkmark", "visibility"), "");
  // The script's address is resolved against the sheet that holds the set, so it points into
  // controls although the page lies elsewhere.
  EXPECT_EQ(Get("#c1", "prototype"), "CheckboxControl url(this://app/controls/lu-checkbox.js)");
}

TEST_F(CascadeTest, GeneratedBoxesTakeTheirRulesInheritFromTheirElementAndFollowStates) {
  // The rule that gives ::after its content requires the checked state, so the box comes and goes
  // with it. The ::before rule sets a display but no content, which is not enough to make a box.
  view.source.files["this://app/controls/lu-checkbox.css"] = R"(
    @set lu-checkbox {
      :root { color: navy; font-size: 10px; }
      checkmark { color: black; }
      :root:checked > checkmark::after { content: ""; display: block; width: 2em; border: 0 solid; }
      :root:checked:rtl > checkmark::after { transform: rotate(45deg); }
      :root:checked > checkmark::before { display: block; }
    }
    lu-checkbox { style-set: lu-checkbox; }
  )";
  Load(R"(<html><head><style>@import url(../../controls/lu-checkbox.css);
            p:before { content: 'a'; } p::after { content: none; } #n::before { content: normal; }</style></head><body>
            <lu-checkbox #c1><checkmark #m1/></lu-checkbox>
            <lu-checkbox #c2 dir="rtl"><checkmark #m2/></lu-checkbox>
            <p #p/><p #n/>
          </body></html>)");
  Element& c1 = *doc->SelectFirst("#c1");
  const Element& m1 = *doc->SelectFirst("#m1");
  // A null style means that the element has no such box.
  EXPECT_EQ(m1.PseudoStyle(PseudoElement::After), nullptr);
  // The state is set on the checkbox, yet the box belongs to its child, so a state change must
  // restyle the descendants too.
  c1.SetState(State::Checked, true);
  const ComputedStyle* tick = m1.PseudoStyle(PseudoElement::After);
  ASSERT_NE(tick, nullptr);
  EXPECT_EQ(tick->Get("display"), "block");
  EXPECT_EQ(tick->Get("color"), "black");  // from its element, not the set's owner
  // The size set on the checkbox passes through the checkmark to the box, while the checkmark's
  // own black stops the owner's navy on the way.
  EXPECT_EQ(tick->Get("font-size"), "10px");
  EXPECT_EQ(tick->Get("transform"), "");
  EXPECT_EQ(m1.StyleValue("width"), "");  // the element keeps its own style
  EXPECT_EQ(m1.PseudoStyle(PseudoElement::Before), nullptr);  // no content, no box
  c1.SetState(State::Checked, false);
  // The style is asked for again after the change; the pointer taken earlier is not used once the
  // box is gone.
  EXPECT_EQ(m1.PseudoStyle(PseudoElement::After), nullptr);

  doc->SelectFirst("#c2")->SetState(State::Checked, true);
  const ComputedStyle* mirrored = doc->SelectFirst("#m2")->PseudoStyle(PseudoElement::After);
  ASSERT_NE(mirrored, nullptr);
  EXPECT_EQ(mirrored->Get("transform"), "rotate(45deg)");
  const Element& p = *doc->SelectFirst("#p");
  ASSERT_NE(p.PseudoStyle(PseudoElement::Before), nullptr);
  // The old spelling with one colon, p:before, makes the same box as p::before.
  EXPECT_EQ(p.PseudoStyle(PseudoElement::Before)->Get("content"), "'a'");
  EXPECT_EQ(p.PseudoStyle(PseudoElement::After), nullptr);
  // Neither "normal" here nor "none" for the ::after of #p generates a box.
  EXPECT_EQ(doc->SelectFirst("#n")->PseudoStyle(PseudoElement::Before), nullptr);
}

TEST_F(CascadeTest, PrototypeAspectAndBehaviorBindOncePerBinding) {
  view.source.files["this://app/controls/lu-button.css"] = R"(
    @set lu-button {
      :root { prototype: ButtonControl url(lu-button.js); behavior: button; }
      :root.prominent { aspect: "RippleEffect" url(lu-button.js); -ripple-from-color: #09884C; }
      :root.duplicate { behavior: none; }
    }
    lu-button { style-set: lu-button; }
  )";
  Load(R"(<html><head><link rel="stylesheet" href="/controls/lu-button.css"></head>
          <body><lu-button #b1 .prominent/><lu-button #b2/></body></html>)");
  // A reference, so that it keeps showing what the binding records later in the test.
  auto& log = view.binding.log;
  // The order is part of the check: scripts come before any binding, elements follow in document
  // order with the prototype before the aspect, and ready comes last.
  EXPECT_EQ(log, (std::vector<std::string>{
                     "scripts this://app/pages/install/welcome.htm",
                     "attach ButtonControl this://app/controls/lu-button.js #b1",
                     "aspect RippleEffect this://app/controls/lu-button.js #b1",
                     "attach ButtonControl this://app/controls/lu-button.js #b2",
                     "ready this://app/pages/install/welcome.htm",
                 }));
  Element& b1 = *doc->SelectFirst("#b1");
  Element& b2 = *doc->SelectFirst("#b2");
  EXPECT_EQ(b1.BehaviorName(), "button");
  EXPECT_EQ(b1.StyleValue("-ripple-from-color"), "#09884C");
  log.clear();

  // Unrelated changes and moves keep the bindings; a class change binds the aspect.
  b1.SetAttribute("tabindex", "4");
  b2.AddClass("prominent");
  b2.Parent()->Insert(b2.shared_from_this(), 0);
  // Three changes leave one entry. The tabindex matches no rule, and moving b2 within its parent
  // is not a detach, so just the class that turns the aspect on is logged.
  EXPECT_EQ(log, (std::vector<std::string>{"aspect RippleEffect this://app/controls/lu-button.js #b2"}));
  log.clear();

  // A duplicate keeps its class but loses its behaviour.
  b2.AddClass("duplicate");
  // The set's duplicate rule comes after the one giving the button behavior and is more specific,
  // so none wins. The empty log shows that the prototype and aspect stay bound.
  EXPECT_EQ(b2.BehaviorName(), "");
  EXPECT_EQ(b2.GetBehavior(), nullptr);
  EXPECT_TRUE(log.empty());

  // Detaching runs "detached"; inserting again binds afresh.
  auto kept = b1.Detach();
  EXPECT_EQ(log, (std::vector<std::string>{"detach ButtonControl #b1"}));
  EXPECT_EQ(b1.Prototype(), std::nullopt);
  doc->SelectFirst("body")->Append(kept);
  // The log was not cleared after the detach, so the three entries are that one, the new attach at
  // index 1, and one more for the aspect, as b1 is still prominent.
  EXPECT_EQ(log.size(), 3u);
  EXPECT_EQ(log[1], "attach ButtonControl this://app/controls/lu-button.js #b1");
}

}  // namespace
}  // namespace scrt::dom
