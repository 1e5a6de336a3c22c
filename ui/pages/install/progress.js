// The installation's progress: what the product offers, and the bar that the
// installer moves.

function getKrnl() { return $(#content).krnl; }

function reportEvent(eventName) { getKrnl().resolveSyscall("Event:" + eventName); }

function onPageLoaded(krnl) {
  krnl.bindTo($(#content))
      .bindTranslation($(#page-title), "pageTitle", "IDS_PRODUCT_NAME_IS_INSTALLING")
      .bindTranslation($(#browse-fast-caption), "browseFast", "IDS_BROWSE_FAST")
      .bindTranslation($(#be-secure-caption), "beSecure", "IDS_BE_SECURE")
      .bindTranslation($(#stay-private-caption), "stayPrivate", "IDS_STAY_PRIVATE")
      .bindProgressBar($(#progress), "progress", undefined)
      .bindTranslation($(#progress-caption), "progress", "IDS_INSTALLING_PRODUCT_NAME")
      .setPropertyValue("view.closeButton.disabled", true);
}

function onLanguageChanged(krnl) {}

function onChangeValue(krnl, propertyName, newValue) { krnl.defOnChangeValue(propertyName, newValue); }

function onSelfClosing(krnl) { reportEvent("WindowCloseButtonClick"); }
