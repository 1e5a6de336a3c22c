// The removal's progress: the bar that the installer moves.

function getKrnl() { return $(#content).krnl; }

function reportEvent(eventName) { getKrnl().resolveSyscall("Event:" + eventName); }

function onPageLoaded(krnl) {
  krnl.bindTo($(#content))
      .bindTranslation($(#page-title), "pageTitle", "IDS_UNINSTALLING")
      .bindTranslation($(#page-subtitle), "pageSubTitle", "IDS_REMOVING_PRODUCT_NAME")
      .bindProgressBar($(#progress), "progress", undefined)
      .bindTranslation($(#progress-caption), "progress", "IDS_UNINSTALLING_PRODUCT_NAME")
      .setPropertyValue("view.closeButton.disabled", true);
}

function onLanguageChanged(krnl) {}

function onChangeValue(krnl, propertyName, newValue) { krnl.defOnChangeValue(propertyName, newValue); }

function onSelfClosing(krnl) { reportEvent("WindowCloseButtonClick"); }
