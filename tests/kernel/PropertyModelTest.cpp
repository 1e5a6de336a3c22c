// The property model: processors, layers, option lists, bindings and when
// properties are assigned.
#include "KernelFixture.h"

namespace lumora::kernel::test {
namespace {

// One row of a table: a snippet for Eval and the "type:text" it must give.
struct Case {
  const char* snippet;
  const char* expected;
};

// Adds helpers for tables and for reading properties. They hand names over as script text without
// escaping, so a property name must not contain quotes.
class PropertyModelTest : public KernelTest {
 protected:
  void ExpectAll(const std::vector<Case>& cases) {
    // The checks are not fatal, so one failing row does not hide the others, and its snippet is
    // printed to tell which row it was.
    for (const Case& c : cases) EXPECT_EQ(Eval(c.snippet), c.expected) << c.snippet;
  }
  // Reads a property of the current page as the kernel object does.
  std::string Read(const std::string& name, bool physical = false) {
    // The third argument asks for the value in the form the element uses. For a dropdown's current
    // choice that is the option's index, where the plain form is its key.
    return Eval("Lumora.GetPropertyValueFor(Lumora.GetCurrentPage(), \"" + name + "\"" +
                (physical ? ", true" : "") + ")");
  }
  // This is script text and not a page: it is evaluated anew in each snippet, so after another
  // load it means the page of the buffer that is current then.
  std::string Page() { return "frame.CurrentBuffer.page"; }
};

// Processors turn a raw value into a typed one, or into undefined when they cannot use it. That
// undefined is what makes a layer count as missing, so the refused rows matter as much as the
// accepted ones. They need neither Init nor a page.
TEST_F(PropertyModelTest, Processors) {
  // Limits may come in either order: 15 between 10 and 0 becomes 10. A limit that is no integer is
  // not applied, so 15 stays 15 next to "x". Progress ends at 32768, so 40000 is cut while 16384
  // passes. The side 4294967697 is 2 to the power of 32 plus 401; cut to 32 bits it would look
  // like a plausible width of 401, so it has to be refused.
  ExpectAll({
      // Boolean words in any case, or a boolean.
      {"Lumora.GenerateBooleanValue(\"Yes\")", "boolean:true"},
      {"Lumora.GenerateBooleanValue(\"TRUE\")", "boolean:true"},
      {"Lumora.GenerateBooleanValue(\"t\")", "boolean:true"},
      {"Lumora.GenerateBooleanValue(\"Y\")", "boolean:true"},
      {"Lumora.GenerateBooleanValue(\"no\")", "boolean:false"},
      {"Lumora.GenerateBooleanValue(\"False\")", "boolean:false"},
      {"Lumora.GenerateBooleanValue(\"F\")", "boolean:false"},
      {"Lumora.GenerateBooleanValue(\"n\")", "boolean:false"},
      {"Lumora.GenerateBooleanValue(false)", "boolean:false"},
      {"Lumora.GenerateBooleanValue(\"1\")", "undefined:undefined"},
      {"Lumora.GenerateBooleanValue(\"\")", "undefined:undefined"},
      {"Lumora.GenerateBooleanValue(\"yes \")", "undefined:undefined"},
      {"Lumora.GenerateBooleanValue(1)", "undefined:undefined"},
      // Visibility words, lower-cased.
      {"Lumora.GenerateVisibilityValue(\"Hidden\")", "string:hidden"},
      {"Lumora.GenerateVisibilityValue(\"none\")", "string:none"},
      {"Lumora.GenerateVisibilityValue(\"VISIBLE\")", "string:visible"},
      {"Lumora.GenerateVisibilityValue(\"collapse\")", "undefined:undefined"},
      {"Lumora.GenerateVisibilityValue(true)", "undefined:undefined"},
      // Integers from text or as they are, and the clamps.
      {"Lumora.GenerateIntegerValue(\"42\")", "integer:42"},
      {"Lumora.GenerateIntegerValue(\"-7\")", "integer:-7"},
      {"Lumora.GenerateIntegerValue(7)", "integer:7"},
      {"Lumora.GenerateIntegerValue(7.5)", "undefined:undefined"},
      {"Lumora.GenerateIntegerValue(\"abc\")", "undefined:undefined"},
      {"Lumora.GenerateIntegerValue(\"\")", "undefined:undefined"},
      {"Lumora.GenerateClampedIntegerValue(\"15\", 10, 0)", "integer:10"},
      {"Lumora.GenerateClampedIntegerValue(\"-3\", 0, 10)", "integer:0"},
      {"Lumora.GenerateClampedIntegerValue(\"15\", 0, \"x\")", "integer:15"},
      {"Lumora.GenerateSaturatedValue(\"250\")", "integer:100"},
      {"Lumora.GenerateSaturatedValue(\"-1\")", "integer:0"},
      {"Lumora.GenerateOversaturatedValue(\"1500\")", "integer:1000"},
      {"Lumora.GenerateOversaturatedValue(\"999\")", "integer:999"},
      {"Lumora.GenerateDegreesValue(\"361\")", "integer:360"},
      {"Lumora.GenerateDegreesValue(\"90\")", "integer:90"},
      {"Lumora.GenerateProgressValue(\"40000\")", "integer:32768"},
      {"Lumora.GenerateProgressValue(\"-5\")", "integer:0"},
      {"Lumora.GenerateProgressValue(\"16384\")", "integer:16384"},
      {"Lumora.GenerateProgressValue(\"x\")", "undefined:undefined"},
      // Strings and lists of them; the empty text is a valid string.
      {"Lumora.GenerateStringValue(\"\")", "string:"},
      {"Lumora.GenerateStringValue(5)", "undefined:undefined"},
      {"Lumora.GenerateStringArrayValue([\"a\", \"b\"]).length", "integer:2"},
      {"Lumora.GenerateStringArrayValue([]).length", "integer:0"},
      {"Lumora.GenerateStringArrayValue([\"a\", 1])", "undefined:undefined"},
      // Secure web addresses only.
      {"Lumora.GenerateURLValue(\"https://example.com/terms\")", "string:https://example.com/terms"},
      {"Lumora.GenerateURLValue(\"https://x\")", "string:https://x"},
      {"Lumora.GenerateURLValue(\"https://\")", "undefined:undefined"},
      {"Lumora.GenerateURLValue(\"http://example.com\")", "undefined:undefined"},
      {"Lumora.GenerateURLValue(\"HTTPS://example.com\")", "undefined:undefined"},
      {"Lumora.GenerateURLValue(\"https://exa mple.com\")", "undefined:undefined"},
      // Packaged paths only.
      {"Lumora.GenerateResourceValue(\"images/setup.ico\")", "string:images/setup.ico"},
      {"Lumora.GenerateResourceValue(\"Images/setup.ico\")", "undefined:undefined"},
      // Areas: width "x" height, no leading zeros, both above 0, any case.
      {"var a = Lumora.GenerateAreaValue(\"400x265\"); return (typeof a.width) + \" \" + a.width + \"x\" + a.height;",
       "string:integer 400x265"},
      {"var a = Lumora.GenerateAreaValue(\"400X265\"); return a.width + \"x\" + a.height;", "string:400x265"},
      {"Lumora.GenerateAreaValue(\"0x265\")", "undefined:undefined"},
      {"Lumora.GenerateAreaValue(\"400x0265\")", "undefined:undefined"},
      {"Lumora.GenerateAreaValue(\"400x\")", "undefined:undefined"},
      {"Lumora.GenerateAreaValue(\"400 x 265\")", "undefined:undefined"},
      {"Lumora.GenerateAreaValue(\"-400x265\")", "undefined:undefined"},
      // A side beyond the script's integers is no size either.
      {"Lumora.GenerateAreaValue(\"99999999999x265\")", "undefined:undefined"},
      {"Lumora.GenerateAreaValue(\"400x99999999999\")", "undefined:undefined"},
      {"Lumora.GenerateAreaValue(\"4294967697x265\")", "undefined:undefined"},
  });
}

// Without a language a known id is returned as it is, so a page can be filled before the installer
// has chosen one.
TEST_F(PropertyModelTest, TranslatedStringsShowTheirIdUntilALanguageIsSet) {
  Command("Init");
  ExpectAll({
      {"Lumora.GenerateTranslatedStringValue(\"IDS_OPTIONS\")", "string:IDS_OPTIONS"},
      {"Lumora.GenerateTranslatedStringValue(\"IDS_PRODUCT_NAME\")", "string:IDS_PRODUCT_NAME"},
  });
  Command("ChangeLanguage", {"de_DE"});
  // IDS_PRODUCT_NAME has no text of its own and reaches "Glide" through the alias from onInit. A
  // text that is no id is passed through. The word "toString" must also count as plain text and
  // not be mistaken for a member of the map object. A number is no string and gives undefined.
  ExpectAll({
      {"Lumora.GenerateTranslatedStringValue(\"IDS_OPTIONS\")", "string:Optionen"},
      {"Lumora.GenerateTranslatedStringValue(\"IDS_PRODUCT_NAME\")", "string:Glide"},  // the brand's alias
      {"Lumora.GenerateTranslatedStringValue(\"Plain text\")", "string:Plain text"},
      {"Lumora.GenerateTranslatedStringValue(\"\")", "string:"},
      {"Lumora.GenerateTranslatedStringValue(\"toString\")", "string:toString"},
      {"Lumora.GenerateTranslatedStringValue(3)", "undefined:undefined"},
  });
}

// A null pointer means that the layer is not set at all, while an empty string is a set value that
// the processor rejects. The page value is script source, so "\"n\"" is a string and "false" a
// boolean.
struct LayerCase {
  const char* override;  // nullptr: none
  const char* pageValue; // set through the page; nullptr: the page's initial true
  const char* fallback;  // the default; nullptr: none
  const char* expected;
};

// Override over page value over default; a layer the processor rejects is skipped.
TEST_F(PropertyModelTest, LayersOfABooleanProperty) {
  // In the second row the override "maybe" is no boolean word, so the page's true wins over the
  // default "no". In the fifth the page's "x" is rejected and the default decides. In the last all
  // three are rejected, and the result is undefined instead of false.
  const LayerCase cases[] = {
      {"no", nullptr, "yes", "boolean:false"},
      {"maybe", nullptr, "no", "boolean:true"},
      {nullptr, nullptr, "no", "boolean:true"},
      {nullptr, "\"n\"", "yes", "boolean:false"},
      {nullptr, "\"x\"", "no", "boolean:false"},
      {"Y", "false", "no", "boolean:true"},
      {"", "\"x\"", "?", "undefined:undefined"},
  };
  StartWithPage();
  for (const LayerCase& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.override ? c.override : "-") << " / " << (c.pageValue ? c.pageValue : "-")
                                    << " / " << (c.fallback ? c.fallback : "-"));
    // One page serves all rows, so both global layers are emptied and the page value is written
    // again, as true when the row names none. Without this a row would inherit the values of the
    // row before.
    Run("Lumora.Current.propertyOverrideValues = {}; Lumora.Current.propertyDefaultValues = {};"
        "Lumora.SetPropertyValueFor(Lumora.GetCurrentPage(), \"box.checked\", " +
        std::string(c.pageValue ? c.pageValue : "true") + ");");
    // Override and default go in as commands, as the installer would set them, and so arrive as
    // text.
    if (c.override) Command("ChangeOverrideValue", {"box.checked", c.override});
    if (c.fallback) Command("ChangeDefaultValue", {"box.checked", c.fallback});
    EXPECT_EQ(Read("box.checked"), c.expected);
  }
}

// The layers are global: a default set before the page exists applies when it loads.
TEST_F(PropertyModelTest, LayersApplyToPagesLoadedLater) {
  // Both layers are filled before any page is loaded, so they cannot be stored with a page.
  Command("Init");
  Command("ChangeDefaultValue", {"pageTitle.text", "From the installer"});
  Command("ChangeOverrideValue", {"box.checked", "no"});
  Command("LoadPage", {"Front", "install/options.htm"});
  EXPECT_EQ(Eval(Page() + ".title.text"), "string:IDS_OPTIONS");  // the page value wins over the default
  // The page binds the checkbox as checked, and the override's "no" wins without any update
  // command, because loading assigns the properties.
  EXPECT_EQ(Eval(Page() + ".checkbox.state.checked"), "boolean:false");
  EXPECT_EQ(Eval(Page() + ".checkbox.select(\"caption\").text"), "string:IDS_YES");
  // The page gave the tab index as the integer 3, and the element's attribute holds it as text.
  // The dropdown's size of 30 below is treated alike.
  EXPECT_EQ(Eval(Page() + ".checkbox.attributes[\"tabindex\"]"), "string:3");
  EXPECT_EQ(Eval(Page() + ".checkbox.style[\"visibility\"]"), "string:visible");
  EXPECT_EQ(Eval(Page() + ".dropdown.attributes[\"size\"]"), "string:30");
}

// Changing a layer just stores the value. The element follows when something assigns the property
// again, such as TriggerUpdate or, for translated texts, a change of language.
TEST_F(PropertyModelTest, ChangedLayersShowAtTheNextAssignment) {
  StartWithPage();
  Command("ChangeOverrideValue", {"pageTitle.text", "Hello"});
  // The old text is still shown although the override is already in place.
  EXPECT_EQ(Eval(Page() + ".title.text"), "string:IDS_OPTIONS");
  Command("TriggerUpdate", {"pageTitle.text"});
  EXPECT_EQ(Eval(Page() + ".title.text"), "string:Hello");

  // A value no layer supplies leaves the element as it is.
  Run(Page() + ".title.text = \"As written\";");
  Command("ChangeOverrideValue", {"pageTitle.text", "IDS_OPTIONS"});
  // The text written by hand is replaced, which shows that the language change assigned the title
  // again. The override's id is translated on the way.
  Command("ChangeLanguage", {"en_US"});  // language-dependent: assigned again
  EXPECT_EQ(Eval(Page() + ".title.text"), "string:Options");
  Command("ChangeOverrideValue", {"box.checked", "nonsense"});
  // Override and page value are both unusable and there is no default, so no layer has a value.
  // The marker is a string that a boolean property would never assign, so its survival shows that
  // the element was not touched.
  Run("Lumora.SetPropertyValueFor(Lumora.GetCurrentPage(), \"box.checked\", \"nonsense\");"
      + Page() + ".checkbox.state.checked = \"untouched\";");
  Command("TriggerUpdate", {"box.checked"});
  EXPECT_EQ(Eval(Page() + ".checkbox.state.checked"), "string:untouched");
}

// The change is offered to the page first, which logs it and passes it on to defOnChangeValue.
// Without that last step the value would not be stored. The element follows at once, with no
// TriggerUpdate.
TEST_F(PropertyModelTest, ChangeValueGoesThroughThePage) {
  StartWithPage();
  Command("ChangeValue", {"box.checked", "no"});
  EXPECT_EQ(Eval(Page() + ".calls.join(\",\")"), "string:loaded,change box.checked=no");
  EXPECT_EQ(Eval(Page() + ".checkbox.state.checked"), "boolean:false");
  // A property the page does not have never reaches it.
  Command("ChangeValue", {"other.checked", "no"});
  // The two entries are the load and the first change, so the unknown property added none.
  EXPECT_EQ(Eval(Page() + ".calls.length"), "integer:2");
}

// A page shown again finds the values of its earlier visit on its new elements.
TEST_F(PropertyModelTest, AReloadedPageKeepsItsValues) {
  // The fake frame makes new elements with every load, while the kernel keeps the property values
  // under the page's name. The second visit must bring the two together.
  StartWithPage();
  Command("ChangeValue", {"box.checked", "no"});
  Command("LoadPage", {"Back", "install/welcome.htm"});
  // In the fake frame a swap makes the back buffer the front one and leaves no back buffer, so the
  // next load into the back gets a new element.
  Command("SwapBuffers");
  Command("LoadPage", {"Back", "install/options.htm"});
  EXPECT_EQ(Eval(Page() + ".url"), "string:this://app/pages/install/options.htm");
  // Loading binds the checkbox again with an initial value of true. The "no" of the first visit
  // remains, so an initial value does not replace a stored one.
  EXPECT_EQ(Eval(Page() + ".checkbox.state.checked"), "boolean:false");
  // The stored property has to point to the new checkbox, or later assignments would go to an
  // element that is no longer shown.
  EXPECT_EQ(Eval("Lumora.Current.pageConfig[\"pages/install/options.htm\"].properties[\"box.checked\"].element === " +
                 Page() + ".checkbox"),
            "boolean:true");
}

TEST_F(PropertyModelTest, RegistrationOrderStartsWithTheBaseProperties) {
  StartWithPage();
  // The window's own properties come before those the page binds. Setting view.clientArea in the
  // page adds no second entry. In the dropdown the options stand before the current choice, which
  // fits the order needed when a list is rebuilt: a choice can only be shown once its option
  // exists.
  EXPECT_EQ(Eval("Lumora.Current.pageConfig[\"pages/install/options.htm\"].propertyNames.join(\",\")"),
            "string:view.clientArea,view.titleBar.icon,view.titleBar.text,view.closeButton.disabled,"
            "view.confirmExit,view.overlay.blur,view.overlay.grayscale,pageTitle.text,box.text,box.checked,"
            "box.disabled,box.visibility,box.tabindex,languageDropdown.options,languageDropdown.current,"
            "languageDropdown.disabled,languageDropdown.size,languageDropdown.tabindex");
  // The kernel object hangs on the page's content element, where the fake page's report function
  // picks it up.
  EXPECT_EQ(Eval(Page() + ".content.krnl === Lumora.GetKernel()"), "boolean:true");
  // A name that script objects may know on their own, such as toString, must not pass for a
  // property. The splash page is registered but was never loaded, so reading from it gives
  // undefined and no error.
  ExpectAll({
      {"Lumora.IsRegisteredPage(\"pages/splash.htm\")", "boolean:true"},
      {"Lumora.IsRegisteredPage(\"pages/not-packaged.htm\")", "boolean:false"},
      {"Lumora.IsProperty(\"pages/install/options.htm\", \"toString\")", "boolean:false"},
      {"Lumora.GetPropertyValueFor(\"pages/splash.htm\", \"box.checked\")", "undefined:undefined"},
  });
}

TEST_F(PropertyModelTest, RegistrationRefusesWhatItCannotUse) {
  StartWithPage();
  // The first two calls bring something that is no element and a processor that is no function,
  // and the third a name that is no string. A refused call still returns the kernel, so the chain
  // reaches the last one. That one has no element but is accepted. Registering for an unknown page
  // must not create the page.
  Run("var k = Lumora.GetKernel(); var e = new Element();"
      "k.registerBooleanProperty(\"not an element\", \"a.checked\", true, k.assignElementChecked, false)"
      " .registerProperty(e, \"b.checked\", true, \"no function\", k.assignElementChecked, false)"
      " .registerProperty(e, 7, true, Lumora.GenerateBooleanValue, k.assignElementChecked, false)"
      " .registerProperty(undefined, \"c.checked\", true, Lumora.GenerateBooleanValue, Lumora.AssignNothing, false);"
      "Lumora.RegisterBooleanPropertyFor(\"pages/unknown.htm\", e, \"d.checked\", true, Lumora.AssignNothing, false);");
  ExpectAll({
      {"Lumora.IsProperty(Lumora.GetCurrentPage(), \"a.checked\")", "boolean:false"},
      {"Lumora.IsProperty(Lumora.GetCurrentPage(), \"b.checked\")", "boolean:false"},
      {"Lumora.IsProperty(Lumora.GetCurrentPage(), \"c.checked\")", "boolean:true"},
      {"Lumora.IsRegisteredPage(\"pages/unknown.htm\")", "boolean:false"},
  });
  // Replacing the processor and the assigner of an existing property.
  Run("Lumora.GetKernel().setPropertyProcessCallback(\"c.checked\", function(v) { return v === \"on\" ? \"ON\" : undefined; })"
      " .setPropertyAssignCallback(\"c.checked\", function(e, v) { assigned = v; });"
      "var assigned = undefined;"
      "Lumora.ChangeOverrideValue(\"c.checked\", \"on\"); Lumora.TriggerUpdate(\"c.checked\");");
  // The new processor turns "on" into "ON" and the new assigner writes it to a global, so this one
  // value shows that both replacements were used.
  EXPECT_EQ(Eval("assigned"), "string:ON");
}

// Keys keep the position of their first append; the current choice is the
// option's key to the installer and its index to the element.
TEST_F(PropertyModelTest, OptionListsWithKeysAndIndices) {
  // onInit has already appended both keys, so the commands below change texts and add no entries.
  // The text of en_US is replaced twice and the last one stays, while de keeps index 0 and en_US
  // index 1.
  StartWithPage();
  Command("AppendValue", {"languageDropdown.options", "de", "IDS_LANG_GERMAN"});
  Command("AppendValue", {"languageDropdown.options", "en_US", "Second text"});
  Command("AppendValue", {"languageDropdown.options", "en_US", "IDS_LANG_ENGLISH"});
  ExpectAll({
      {"Lumora.Current.propertyStrings[\"languageDropdown.options\"].options.join(\",\")",
       "string:IDS_LANG_GERMAN,IDS_LANG_ENGLISH"},
      {"Lumora.Current.propertyStrings[\"languageDropdown.options\"].keys.join(\",\")", "string:de,en_US"},
      {"Lumora.Current.propertyStrings[\"languageDropdown.options\"].indices[\"en_US\"]", "integer:1"},
      {"Lumora.Current.propertyStrings[\"languageDropdown.options\"].stringMap[\"en_US\"]", "string:IDS_LANG_ENGLISH"},
  });
  // No layer holds a choice yet, and a list of options is not readable as a property value.
  EXPECT_EQ(Read("languageDropdown.current"), "undefined:undefined");
  EXPECT_EQ(Read("languageDropdown.options"), "undefined:undefined");

  Command("ChangeDefaultValue", {"languageDropdown.current", "en_US"});
  // The same choice read in two forms: the key en_US for the installer, and its index 1 for the
  // element.
  EXPECT_EQ(Read("languageDropdown.current"), "string:en_US");
  EXPECT_EQ(Read("languageDropdown.current", true), "integer:1");
  Command("ChangeOverrideValue", {"languageDropdown.current", "fr"});  // no such key: skipped
  EXPECT_EQ(Read("languageDropdown.current"), "string:en_US");

  // The user's choice arrives as the element's index.
  Run("Lumora.GetKernel().defOnChangeValue(\"languageDropdown.current\", \"0\", true);");
  // The true passed as the last argument marks the value as the element's own form, so "0" is
  // turned into the key de. The override "fr" is still set but is skipped again, and the page
  // value wins over the default en_US.
  EXPECT_EQ(Read("languageDropdown.current"), "string:de");
  EXPECT_EQ(Eval(Page() + ".dropdown.value"), "integer:0");
  // Here the value is a key, as pages and installer write it, and it is stored without conversion
  // from an index.
  Run("Lumora.GetKernel().setPropertyValue(\"languageDropdown.current\", \"en_US\");");
  EXPECT_EQ(Read("languageDropdown.current", true), "integer:1");

  Command("TriggerUpdate", {"languageDropdown.options"});
  // The elements carry the index as their value, not the key. The texts are ids because no
  // language is set yet.
  EXPECT_EQ(Eval(Page() + ".dropdown.options.optionList()"), "string:0=IDS_LANG_GERMAN,1=IDS_LANG_ENGLISH");
  // A language change rebuilds the options in the new language, then the choice.
  Run(Page() + ".dropdown.value = undefined;");
  // The dropdown's value was cleared just before, so the 1 found below shows that the choice was
  // assigned again after the options had been rebuilt.
  Command("ChangeLanguage", {"de_DE"});
  EXPECT_EQ(Eval(Page() + ".dropdown.options.optionList()"), "string:0=Deutsch,1=Englisch");
  EXPECT_EQ(Eval(Page() + ".dropdown.value"), "integer:1");

  // An option list takes no page value.
  Run("Lumora.SetPropertyValueFor(Lumora.GetCurrentPage(), \"languageDropdown.options\", [\"x\"]);");
  Command("TriggerUpdate", {"languageDropdown.options"});
  // Two options remain after the update, so the single-item list written as a page value was
  // ignored.
  EXPECT_EQ(Eval(Page() + ".dropdown.options.children.length"), "integer:2");
}

// A dropdown bound before its list existed has no maps: indices only.
TEST_F(PropertyModelTest, ADropdownBoundBeforeItsListWorksWithIndices) {
  // The dropdown takes its key and index maps when it is bound. The order of binding first and
  // appending afterwards is what this test is about.
  StartWithPage();
  Run("var importDropdown = new Element(\"lu-dropdown\");"
      "Lumora.GetKernel().bindDropdown(importDropdown, \"importDropdown\", false, 30, 2);");
  Command("AppendValue", {"importDropdown.options", "a", "A"});
  Command("ChangeDefaultValue", {"importDropdown.current", "a"});
  // The key "a" exists in the list by now, but the dropdown cannot translate it and takes it for
  // an unusable index. The "0" below is accepted as an integer.
  EXPECT_EQ(Read("importDropdown.current"), "undefined:undefined");
  Command("ChangeDefaultValue", {"importDropdown.current", "0"});
  EXPECT_EQ(Read("importDropdown.current"), "integer:0");
  Command("TriggerUpdate", {"importDropdown.options"});
  // This dropdown has no separate options element, unlike the one of the fake page, so the options
  // are put into the dropdown itself.
  EXPECT_EQ(Eval("importDropdown.optionList()"), "string:0=A");
}

TEST_F(PropertyModelTest, BindingsRegisterTheirProperties) {
  StartWithPage();
  // The elements are declared at the top level so that the checks below can read them as globals.
  // The final updateAllProperties assigns the new properties to the elements. The binding to
  // something that is no element registers nothing and does not interrupt the chain.
  Run("var k = Lumora.GetKernel();"
      "var button = new Element(\"lu-button\"), link = new Element(\"a\"), bar = new Element(\"lu-progress\");"
      "var notice = new Element(\"lu-legal-title\");"
      "k.bindButton(button, \"installButton\", \"IDS_YES\", true, false, \"visible\", 4)"
      " .bindLink(link, \"optionsLink\", \"IDS_OPTIONS\", undefined, false, \"Hidden\", 5)"
      " .bindProgressBar(bar, \"progress\", \"40000\")"
      " .bindTranslationEx(notice, \"legalNotice\", \"<b>IDS_NO</b>\", k.assignElementHtml)"
      " .bindTranslation(\"not an element\", \"nothing\", \"IDS_NO\")"
      " .updateAllProperties();");
  // Being prominent shows as a class on the element, and a disabled state as a flag. The progress
  // of 40000 is cut to 32768, and "Hidden" is lower-cased for the style.
  ExpectAll({
      {"button.text", "string:IDS_YES"},
      {"button.attributes.classes.join(\",\")", "string:prominent"},
      {"button.attributes[\"tabindex\"]", "string:4"},
      {"button.state.disabled", "boolean:false"},
      {"link.text", "string:IDS_OPTIONS"},
      {"link.style[\"visibility\"]", "string:hidden"},
      {"bar.value", "integer:32768"},
      {"notice.html", "string:<b>IDS_NO</b>"},
      {"Lumora.IsProperty(Lumora.GetCurrentPage(), \"nothing.text\")", "boolean:false"},
  });
  Command("ChangeOverrideValue", {"installButton.prominent", "no"});
  Command("ChangeOverrideValue", {"optionsLink.url", "https://example.com/options"});
  // The update reaches the named property alone; taking "prominent" away removes the class again.
  Command("TriggerUpdate", {"installButton.prominent"});
  EXPECT_EQ(Eval("button.attributes.classes.length"), "integer:0");
  // No update was triggered for the address, yet the new value is read at once: a read goes
  // through the layers each time, and only the element waits for an assignment.
  EXPECT_EQ(Read("optionsLink.url"), "string:https://example.com/options");
}

// The window's own properties: size scaled by the display, caption, icon and
// close button.
TEST_F(PropertyModelTest, WindowProperties) {
  // The scale must be set before Init, which reads it. At 120 pixels per inch the factor is 1.25,
  // so 400x265 becomes 500 by 331.25, and the window is given the whole number 331.
  rt.SetPixelsPerInch(120);
  StartWithPage();
  EXPECT_EQ(Eval("view.moves.join(\";\")"), "string:100 50 500 331 true");
  // Neither the page nor a layer supplies a title, so the caption is left alone and not set to an
  // empty text.
  EXPECT_EQ(Eval("view.windowCaption"), "undefined:undefined");

  Command("ChangeOverrideValue", {"view.titleBar.text", "IDS_OPTIONS"});
  Command("ChangeOverrideValue", {"view.titleBar.icon", "images/setup.ico"});
  Command("ChangeOverrideValue", {"view.closeButton.disabled", "yes"});
  Command("ChangeOverrideValue", {"view.clientArea", "0x100"});  // unusable: the page's own size stays
  // Each stored override needs its own update before the window shows it.
  Command("TriggerUpdate", {"view.titleBar.text"});
  Command("TriggerUpdate", {"view.titleBar.icon"});
  Command("TriggerUpdate", {"view.closeButton.disabled"});
  Command("TriggerUpdate", {"view.clientArea"});
  // The second move equals the first. The override "0x100" has a side of 0 and is rejected, so the
  // update applies the page's 400x265 once more. The icon is given to the view as a full address,
  // not as the packaged path.
  ExpectAll({
      {"view.windowCaption", "string:IDS_OPTIONS"},
      {"view.windowIcon", "string:this://app/images/setup.ico"},
      {"view.moves.join(\";\")", "string:100 50 500 331 true;100 50 500 331 true"},
  });
  // Caption, icon and size are set on the view. Just the close button goes through the host, so it
  // is the only call recorded.
  EXPECT_EQ(TakeHostCalls(), (std::vector<std::string>{"DisableWindowCloseButton"}));

  Command("ChangeOverrideValue", {"view.titleBar.icon", "images/missing.ico"});
  Command("ChangeOverrideValue", {"view.closeButton.disabled", "n"});
  Command("TriggerUpdate", {"view.titleBar.icon"});
  Command("TriggerUpdate", {"view.closeButton.disabled"});
  // The missing icon is not packaged and no other layer names one, so the update assigns nothing
  // and the earlier icon stays. The close button behaves differently: "n" is a usable value and
  // enables it again.
  EXPECT_EQ(Eval("view.windowIcon"), "string:this://app/images/setup.ico");
  EXPECT_EQ(TakeHostCalls(), (std::vector<std::string>{"EnableWindowCloseButton"}));
}

}  // namespace
}  // namespace lumora::kernel::test
