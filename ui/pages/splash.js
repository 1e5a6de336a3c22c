// The splash shown while the installer starts: the product's name over the
// animated splash picture, which fixes the window's size.

function getKrnl() { return $(#content).krnl; }

function reportEvent(eventName) { getKrnl().resolveSyscall("Event:" + eventName); }

function onPageLoaded(krnl) {
  krnl.bindTo($(#content))
      .bindTranslation($(#page-title), "pageTitle", "IDS_PRODUCT_NAME")
      .bindTranslation($(#page-subtitle), "pageSubTitle", "IDS_STARTING")
      .setPropertyValue("view.clientArea", "400x265")
      .setPropertyValue("view.closeButton.disabled", true);
}

function onLanguageChanged(krnl) {}

function onChangeValue(krnl, propertyName, newValue) { krnl.defOnChangeValue(propertyName, newValue); }

function onSelfClosing(krnl) { reportEvent("WindowCloseButtonClick"); }
