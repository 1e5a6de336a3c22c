// Bindings tie a control to the properties the installer may change on it; every
// property is named by the control's base name, a point and a fixed suffix.

// The page's scripts fetch the kernel object from their content element.
function BindTo(element) {
  if (IsElement(element)) element.krnl = Current.kernel;
}

function CanBind(page, element, base) {
  return IsRegisteredPage(page) && IsElement(element) && IsString(base);
}

function BindTranslationFor(page, element, base, initialValue) {
  if (!CanBind(page, element, base)) return;
  RegisterTranslatedStringPropertyFor(page, element, base + ".text", initialValue, AssignElementText, true);
}

function BindTranslationExFor(page, element, base, initialValue, assignCallback) {
  if (!CanBind(page, element, base) || !IsFunction(assignCallback)) return;
  RegisterTranslatedStringPropertyFor(page, element, base + ".text", initialValue, assignCallback, true);
}

// The states that checkboxes, buttons and links share.
function BindControlStatesFor(page, element, base, initiallyDisabled, visibility, tabindex) {
  RegisterBooleanPropertyFor(page, element, base + ".disabled", initiallyDisabled, AssignElementStateDisabled, false);
  RegisterVisibilityPropertyFor(page, element, base + ".visibility", visibility, AssignElementVisibility, false);
  RegisterIntegerPropertyFor(page, element, base + ".tabindex", tabindex, AssignElementTabIndexAttribute, false);
}

function BindCheckboxFor(page, element, base, checkboxCaption, initiallyChecked, initiallyDisabled, visibility, tabindex) {
  if (!CanBind(page, element, base)) return;
  var caption = element.select("caption");
  RegisterTranslatedStringPropertyFor(page, IsElement(caption) ? caption : undefined, base + ".text", checkboxCaption,
                                      AssignElementText, true);
  RegisterBooleanPropertyFor(page, element, base + ".checked", initiallyChecked, AssignElementChecked, false);
  BindControlStatesFor(page, element, base, initiallyDisabled, visibility, tabindex);
}

function BindButtonFor(page, element, base, buttonText, initiallyProminent, initiallyDisabled, visibility, tabindex) {
  if (!CanBind(page, element, base)) return;
  RegisterTranslatedStringPropertyFor(page, element, base + ".text", buttonText, AssignElementText, true);
  RegisterBooleanPropertyFor(page, element, base + ".prominent", initiallyProminent, AssignElementProminent, false);
  BindControlStatesFor(page, element, base, initiallyDisabled, visibility, tabindex);
}

function BindLinkFor(page, element, base, linkText, linkUrl, initiallyDisabled, visibility, tabindex) {
  if (!CanBind(page, element, base)) return;
  RegisterTranslatedStringPropertyFor(page, element, base + ".text", linkText, AssignElementText, true);
  RegisterURLPropertyFor(page, element, base + ".url", linkUrl, AssignNothing, false);
  BindControlStatesFor(page, element, base, initiallyDisabled, visibility, tabindex);
}

function BindProgressBarFor(page, element, base, initialValue) {
  if (!CanBind(page, element, base)) return;
  RegisterProgressPropertyFor(page, element, base + ".value", initialValue, AssignElementValue, false);
}

// The current choice is kept as the option's index and reported as its key;
// that needs the option list to exist when the dropdown is bound, otherwise the
// choice works with indices only.
function BindDropdownFor(page, element, base, initiallyDisabled, size, tabindex) {
  if (!CanBind(page, element, base)) return;
  RegisterStringArrayPropertyFor(page, element, base + ".options", undefined, AssignTranslatedElementOptions, true);
  var list = Record(Current.propertyStrings, base + ".options");
  RegisterIntegerPropertyFor(page, element, base + ".current", undefined, AssignElementValue, true,
                             list === undefined ? undefined : list.indices,
                             list === undefined ? undefined : list.keys);
  // A list appended after the page first registered its dropdown must still map its choice.
  var current = PropertyOf(page, base + ".current");
  if (current !== undefined && list !== undefined) {
    current.logicalToPhysicalMap = list.indices;
    current.physicalToLogicalMap = list.keys;
  }
  RegisterBooleanPropertyFor(page, element, base + ".disabled", initiallyDisabled, AssignElementStateDisabled, false);
  RegisterIntegerPropertyFor(page, element, base + ".size", size, AssignElementSizeAttribute, false);
  RegisterIntegerPropertyFor(page, element, base + ".tabindex", tabindex, AssignElementTabIndexAttribute, false);
}

// The window's own properties, which every page has on its content element.
function RegisterBasePropertiesFor(page, element) {
  RegisterAreaPropertyFor(page, element, "view.clientArea", undefined, AssignWindowClientArea, false);
  RegisterResourcePropertyFor(page, element, "view.titleBar.icon", undefined, AssignWindowIcon, false);
  RegisterTranslatedStringPropertyFor(page, element, "view.titleBar.text", undefined, AssignWindowCaption, true);
  RegisterBooleanPropertyFor(page, element, "view.closeButton.disabled", false, AssignWindowCloseButtonDisabled, false);
  RegisterBooleanPropertyFor(page, element, "view.confirmExit", false, AssignNothing, false);
  RegisterPropertyFor(page, element, "view.overlay.blur", undefined, GenerateSaturatedValue, AssignNothing, false);
  RegisterPropertyFor(page, element, "view.overlay.grayscale", undefined, GenerateSaturatedValue, AssignNothing, false);
}
