// The installation's options: the browser's language, where to import data
// from, and which shortcuts to make. The choices are kept as page values, so
// they are still there when the user comes back from the welcome page.

// The five checkboxes and the state items they report, in their order.
const CHECKBOXES = [
  ["#launch-after-setup-checkbox", "launchAfterSetupCheckbox", "LaunchAfterSetup"],
  ["#desktop-to-web-checkbox", "desktopToWebCheckbox", "DesktopToWeb"],
  ["#desktop-shortcut-checkbox", "desktopShortcutCheckbox", "DesktopShortcut"],
  ["#taskbar-shortcut-checkbox", "taskbarShortcutCheckbox", "TaskbarShortcut"],
  ["#start-menu-shortcut-checkbox", "startMenuShortcutCheckbox", "StartMenuShortcut"]
];

function getKrnl() { return $(#content).krnl; }

function reportEvent(eventName) {
  var krnl = getKrnl();
  var strings = ["Event:" + eventName,
                 "BrowserLanguage:" + krnl.printStringValue(krnl.getPropertyValue("languageDropdown.current")),
                 "ImportDataFrom:" + krnl.printStringValue(krnl.getPropertyValue("importDropdown.current"))];
  for (var checkbox in CHECKBOXES)
    strings.push(checkbox[2] + ":" + krnl.printBooleanValue(krnl.getPropertyValue(checkbox[1] + ".checked")));
  krnl.resolveSyscall.apply(krnl, strings);
}

function onPageLoaded(krnl) {
  krnl.bindTo($(#content))
      .bindTranslation($(#page-title), "pageTitle", "IDS_OPTIONS")
      .bindTranslation($(#language-label), "languageLabel", "IDS_LANGUAGE")
      .bindTranslation($(#import-label), "importLabel", "IDS_IMPORT_DATA_FROM")
      .bindTranslation($(#create-shortcuts-label), "createShortcutsLabel", "IDS_CREATE_SHORTCUTS_FOR_PRODUCT_NAME")
      .bindDropdown($(#language-dropdown), "languageDropdown", false, 30, 1)
      .bindDropdown($(#import-dropdown), "importDropdown", false, 30, 2)
      .bindCheckbox($(#launch-after-setup-checkbox), "launchAfterSetupCheckbox", "IDS_LAUNCH_PRODUCT_NAME_AFTER_SETUP", true, false, "visible", 3)
      .bindCheckbox($(#desktop-to-web-checkbox), "desktopToWebCheckbox", "IDS_CREATE_SHORTCUTS_TO_POPULAR_WEBSITES", true, false, "none", 4)
      .bindCheckbox($(#desktop-shortcut-checkbox), "desktopShortcutCheckbox", "IDS_ON_DESKTOP", true, false, "visible", 5)
      .bindCheckbox($(#taskbar-shortcut-checkbox), "taskbarShortcutCheckbox", "IDS_IN_TASKBAR", true, false, "visible", 6)
      .bindCheckbox($(#start-menu-shortcut-checkbox), "startMenuShortcutCheckbox", "IDS_IN_START_MENU", true, false, "visible", 7)
      .bindButton($(#install-button), "installButton", "IDS_ACCEPT_AND_INSTALL_UPPER", true, false, "visible", 8)
      .bindLink($(#back-link), "backLink", "IDS_LT_BACK", undefined, false, "visible", 9)
      .setPropertyValue("view.confirmExit", true);
}

function onLanguageChanged(krnl) {}

function onChangeValue(krnl, propertyName, newValue) { krnl.defOnChangeValue(propertyName, newValue); }

function onSelfClosing(krnl) { reportEvent("WindowCloseButtonClick"); }

event change $(#language-dropdown) (evt) {
  getKrnl().defOnChangeValue("languageDropdown.current", this.value, true);
  return true;
}

event change $(#import-dropdown) (evt) {
  getKrnl().defOnChangeValue("importDropdown.current", this.value, true);
  return true;
}

// The choice is stored without assigning it again: the box shows it already.
event change $(lu-checkbox) (evt) {
  for (var checkbox in CHECKBOXES)
    if (this.id == checkbox[0].substr(1)) getKrnl().setPropertyValue(checkbox[1] + ".checked", this.value);
  return true;
}

event click $(#install-button) (evt) {
  reportEvent("InstallButtonClick");
  return true;
}

event click $(#back-link) (evt) {
  reportEvent("BackLinkClick");
  return true;
}
