// The removal's first page: whether to delete the browsing data, and the
// three mirrored buttons. Each button's visibility also rules its group, so a
// hidden button leaves no gap; the repair button stays hidden until the
// installer shows it.

const BUTTON_VISIBILITIES = ["uninstallButton.visibility", "repairButton.visibility", "cancelButton.visibility"];

function getKrnl() { return $(#content).krnl; }

function reportEvent(eventName) {
  var krnl = getKrnl();
  krnl.resolveSyscall("Event:" + eventName,
                      "DeleteBrowsingData:" +
                          krnl.printBooleanValue(krnl.getPropertyValue("deleteBrowsingDataCheckbox.checked")));
}

function onPageLoaded(krnl) {
  krnl.bindTo($(#content))
      .bindTranslation($(#page-title), "pageTitle", "IDS_WERE_SORRY_TO_SEE_YOU_GO")
      .bindCheckbox($(#delete-browsing-data-checkbox), "deleteBrowsingDataCheckbox", "IDS_ALSO_DELETE_BROWSING_DATA", true, false, "visible", 1)
      .bindButton($(#uninstall-button), "uninstallButton", "IDS_UNINSTALL_UPPER", false, false, "visible", 2)
      .bindTranslation($(#uninstall-button-duplicate0), "uninstallButton.duplicate0", "IDS_REPAIR_UPPER")
      .bindTranslation($(#uninstall-button-duplicate1), "uninstallButton.duplicate1", "IDS_CANCEL_UPPER")
      .bindButton($(#repair-button), "repairButton", "IDS_REPAIR_UPPER", false, false, "none", 3)
      .bindTranslation($(#repair-button-duplicate0), "repairButton.duplicate0", "IDS_CANCEL_UPPER")
      .bindTranslation($(#repair-button-duplicate1), "repairButton.duplicate1", "IDS_UNINSTALL_UPPER")
      .bindButton($(#cancel-button), "cancelButton", "IDS_CANCEL_UPPER", false, false, "visible", 4)
      .bindTranslation($(#cancel-button-duplicate0), "cancelButton.duplicate0", "IDS_UNINSTALL_UPPER")
      .bindTranslation($(#cancel-button-duplicate1), "cancelButton.duplicate1", "IDS_REPAIR_UPPER")
      .updateAllProperties();
  for (var name in BUTTON_VISIBILITIES) onChangeValue(krnl, name, krnl.getPropertyValue(name));
}

function onLanguageChanged(krnl) {}

function onChangeValue(krnl, propertyName, newValue) {
  if (BUTTON_VISIBILITIES.indexOf(propertyName) >= 0) {
    var button = $(#{propertyName.substr(0, propertyName.indexOf("Button"))}-button);
    if (button && button.parent) button.parent.style["visibility"] = newValue;
  }
  krnl.defOnChangeValue(propertyName, newValue);
}

function onSelfClosing(krnl) { reportEvent("WindowCloseButtonClick"); }

event change $(#delete-browsing-data-checkbox) (evt) {
  onChangeValue(getKrnl(), "deleteBrowsingDataCheckbox.checked", this.value);
  return true;
}

event click $(#uninstall-button) (evt) {
  reportEvent("UninstallButtonClick");
  return true;
}

event click $(#repair-button) (evt) {
  reportEvent("RepairButtonClick");
  return true;
}

event click $(#cancel-button) (evt) {
  reportEvent("CancelButtonClick");
  return true;
}
