// The installation's first page: the legal notice with its two links, the
// default-browser choice, the install button and the way to the options.

function getKrnl() { return $(#content).krnl; }

function reportEvent(eventName) {
  var krnl = getKrnl();
  krnl.resolveSyscall("Event:" + eventName,
                      "DefaultBrowser:" + krnl.printBooleanValue(krnl.getPropertyValue("defaultBrowserCheckbox.checked")));
}

// The notice's anchors are made anew whenever its text is assigned (at load
// and at every language change), so the link properties move to the new
// anchors and are assigned to them each time. The property keeps the assigner
// of the page's first visit, whose document a later visit has replaced: it
// works only on the element it is given and on the kernel object. A notice of
// the installer's own may lack an anchor: its link properties then rest on no
// element rather than on the anchor that the new text took away.
function bindLegalLinks(krnl, notice) {
  for (var (base, id) in { licenseAgreementLink: "#license-agreement-link", privacyPolicyLink: "#privacy-policy-link" }) {
    var anchor = notice.$({id});
    if (anchor) krnl.bindLink(anchor, base, undefined, undefined, false, "visible", undefined);
    for (var suffix in [".text", ".url", ".disabled", ".visibility", ".tabindex"]) {
      if (!anchor) krnl.registerProperty(undefined, base + suffix);
      krnl.updateProperty(base + suffix);
    }
  }
}

function legalNoticeAssigner(krnl) {
  return function(element, value) {
    krnl.assignElementHtml(element, value);
    bindLegalLinks(krnl, element);
  };
}

function onPageLoaded(krnl) {
  krnl.bindTo($(#content))
      .bindTranslation($(#page-title), "pageTitle", "IDS_PRODUCT_NAME")
      .bindTranslationEx($(#legal-notice), "legalNotice", "IDS_LEGAL_NOTICE", legalNoticeAssigner(krnl))
      .updateProperty("legalNotice.text")
      .bindCheckbox($(#default-browser-checkbox), "defaultBrowserCheckbox", "IDS_SET_DEFAULT_BROWSER", true, false, "visible", 3)
      .bindButton($(#install-button), "installButton", "IDS_ACCEPT_AND_INSTALL_UPPER", true, false, "visible", 4)
      .bindLink($(#options-link), "optionsLink", "IDS_OPTIONS", undefined, false, "visible", 5)
      .setPropertyValue("view.confirmExit", true);
}

function onLanguageChanged(krnl) {}

function onChangeValue(krnl, propertyName, newValue) { krnl.defOnChangeValue(propertyName, newValue); }

function onSelfClosing(krnl) { reportEvent("WindowCloseButtonClick"); }

event change $(#default-browser-checkbox) (evt) {
  onChangeValue(getKrnl(), "defaultBrowserCheckbox.checked", this.value);
  return true;
}

event click $(#license-agreement-link) (evt) {
  var krnl = getKrnl();
  krnl.launchInBrowser(krnl.getPropertyValue("licenseAgreementLink.url"));
  return true;
}

event click $(#privacy-policy-link) (evt) {
  var krnl = getKrnl();
  krnl.launchInBrowser(krnl.getPropertyValue("privacyPolicyLink.url"));
  return true;
}

event click $(#install-button) (evt) {
  reportEvent("InstallButtonClick");
  return true;
}

event click $(#options-link) (evt) {
  reportEvent("OptionsLinkClick");
  return true;
}
