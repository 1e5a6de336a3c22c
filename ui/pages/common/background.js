// An empty page in the brand's colour, shown while the installer works
// without a page of its own. The window cannot be closed from it.

function getKrnl() { return $(#content).krnl; }

function reportEvent(eventName) {
  getKrnl().resolveSyscall("Event:" + eventName);
}

function onPageLoaded(krnl) {
  krnl.bindTo($(#content))
      .setPropertyValue("view.closeButton.disabled", true);
}

function onLanguageChanged(krnl) {}

function onChangeValue(krnl, propertyName, newValue) {
  krnl.defOnChangeValue(propertyName, newValue);
}

function onSelfClosing(krnl) {
  reportEvent("WindowCloseButtonClick");
}
