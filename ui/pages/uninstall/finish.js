// The removal's last page: done, and a question to the user.

function getKrnl() { return $(#content).krnl; }

function reportEvent(eventName) { getKrnl().resolveSyscall("Event:" + eventName); }

function onPageLoaded(krnl) {
  krnl.bindTo($(#content))
      .bindTranslation($(#page-title), "pageTitle", "IDS_UNINSTALL_COMPLETE")
      .bindTranslation($(#page-subtitle), "pageSubTitle", "IDS_COULD_YOU_PLEASE_TELL_US_WHY")
      .bindButton($(#ok-button), "okButton", "IDS_OK_SURE_UPPER", false, false, "visible", 1);
}

function onLanguageChanged(krnl) {}

function onChangeValue(krnl, propertyName, newValue) { krnl.defOnChangeValue(propertyName, newValue); }

function onSelfClosing(krnl) { reportEvent("WindowCloseButtonClick"); }

event click $(#ok-button) (evt) {
  reportEvent("OKButtonClick");
  return true;
}
