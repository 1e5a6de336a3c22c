include "gen/kernel.js";

// As the shipped main script configures the kernel, with two language options.
function onInit(ldr) {
  ldr.registerPageFrame($(#page-frame));
  for (var page in ["splash.htm", "install/welcome.htm", "install/options.htm", "install/progress.htm",
                    "uninstall/welcome.htm", "uninstall/progress.htm", "uninstall/finish.htm", "common/background.htm",
                    "test/controls.htm"])
    ldr.registerPage(page);
  var brand = ldr.getBrand();
  if (brand == "tirvo") ldr.registerTranslation("IDS_PRODUCT_NAME", "IDS_TIRVO_GLIDE");
  else if (brand == "orlex") ldr.registerTranslation("IDS_PRODUCT_NAME", "IDS_ORLEX_GLIDE");
  else if (brand == "velobrix") ldr.registerTranslation("IDS_PRODUCT_NAME", "IDS_VELOBRIX_GLIDE");
  ldr.changeDefaultValue("language.fallback", "en_US");
  ldr.appendValue("languageDropdown.options", "de", "IDS_LANG_GERMAN");
  ldr.appendValue("languageDropdown.options", "en_US", "IDS_LANG_ENGLISH");
}

// The texts the tests read, joined.
function TextOf(selector) {
  var frame = $(#page-frame);
  var e = frame.CurrentBuffer.document.$({selector});
  return e ? e.text : "<none>";
}

// The names of the properties that a page has registered, in their order, one
// line each.
function PropertyNamesOf(page) {
  return Lumora.Current.pageConfig["pages/" + page].propertyNames.join("\n");
}

// An event of the current page, reported as its own handlers report one.
function ReportPageEvent(name) {
  Lumora.GetPageNS().reportEvent(name);
}
