// Start-up: main.js configures the interface through the loader object, and the
// pages get the kernel object, through which they reach everything else.

function BuildLoader() {
  return {
    getBrand: function() { return Host.GetBrand(); },
    registerPageFrame: RegisterPageFrame,
    registerPage: RegisterPage,
    registerTranslation: RegisterTranslation,
    changeDefaultValue: function(propertyName, newDefaultValue) { ChangeDefaultValue(propertyName, newDefaultValue); },
    appendValue: function(propertyName, newKey, newValue) { AppendValue(propertyName, newKey, newValue); }
  };
}

// Members that act on the current page give the kernel object back, so a page
// can chain its bindings.
function BuildKernel() {
  var krnl = {
    getDpi: GetDPI,
    getDisplayScaleFactor: GetDisplayScaleFactor,
    printStringValue: PrintStringValue,
    printBooleanValue: PrintBooleanValue,
    generateBooleanValue: GenerateBooleanValue,
    generateIntegerValue: GenerateIntegerValue,
    generateClampedIntegerValue: GenerateClampedIntegerValue,
    generateSaturatedValue: GenerateSaturatedValue,
    generateOversaturatedValue: GenerateOversaturatedValue,
    generateDegreesValue: GenerateDegreesValue,
    generateProgressValue: GenerateProgressValue,
    generateStringValue: GenerateStringValue,
    generateTranslatedStringValue: GenerateTranslatedStringValue,
    generateUrlValue: GenerateURLValue,
    generateResourceValue: GenerateResourceValue,
    generateAreaValue: GenerateAreaValue,
    assignNothing: AssignNothing,
    assignElementText: AssignElementText,
    assignElementHtml: AssignElementHTML,
    assignElementOptions: AssignElementOptions,
    assignTranslatedElementOptions: AssignTranslatedElementOptions,
    assignElementChecked: AssignElementChecked,
    assignElementStateDisabled: AssignElementStateDisabled,
    assignElementValue: AssignElementValue,
    assignElementProminent: AssignElementProminent,
    assignElementSizeAttribute: AssignElementSizeAttribute,
    assignElementTabIndexAttribute: AssignElementTabIndexAttribute,
    assignWindowCaption: AssignWindowCaption,
    assignWindowIcon: AssignWindowIcon,
    assignWindowCloseButtonDisabled: AssignWindowCloseButtonDisabled,
    assignWindowClientArea: AssignWindowClientArea
  };

  krnl.setPropertyProcessCallback = function(propertyName, callback) {
    SetPropertyProcessCallback(GetCurrentPage(), propertyName, callback);
    return krnl;
  };
  krnl.setPropertyAssignCallback = function(propertyName, callback) {
    SetPropertyAssignCallback(GetCurrentPage(), propertyName, callback);
    return krnl;
  };
  krnl.setPropertyValue = function(propertyName, newValue, physical = false) {
    SetPropertyValueFor(GetCurrentPage(), propertyName, newValue, physical);
    return krnl;
  };
  krnl.updateProperty = function(propertyName) {
    UpdatePropertyFor(GetCurrentPage(), propertyName);
    return krnl;
  };
  krnl.updateAllProperties = function() {
    UpdateAllPropertiesFor(GetCurrentPage());
    return krnl;
  };
  krnl.updateLanguageDependentProperties = function() {
    UpdateLanguageDependentPropertiesFor(GetCurrentPage());
    return krnl;
  };
  krnl.registerProperty = function(element, propertyName, initialValue, processCallback, assignCallback, isLanguageDependent) {
    RegisterPropertyFor(GetCurrentPage(), element, propertyName, initialValue, processCallback, assignCallback, isLanguageDependent);
    return krnl;
  };
  krnl.registerBooleanProperty = function(element, propertyName, initialValue, assignCallback, isLanguageDependent) {
    RegisterBooleanPropertyFor(GetCurrentPage(), element, propertyName, initialValue, assignCallback, isLanguageDependent);
    return krnl;
  };
  krnl.registerIntegerProperty = function(element, propertyName, initialValue, assignCallback, isLanguageDependent) {
    RegisterIntegerPropertyFor(GetCurrentPage(), element, propertyName, initialValue, assignCallback, isLanguageDependent);
    return krnl;
  };
  krnl.registerProgressProperty = function(element, propertyName, initialValue, assignCallback, isLanguageDependent) {
    RegisterProgressPropertyFor(GetCurrentPage(), element, propertyName, initialValue, assignCallback, isLanguageDependent);
    return krnl;
  };
  krnl.registerStringProperty = function(element, propertyName, initialValue, assignCallback, isLanguageDependent) {
    RegisterStringPropertyFor(GetCurrentPage(), element, propertyName, initialValue, assignCallback, isLanguageDependent);
    return krnl;
  };
  krnl.registerTranslatedStringProperty = function(element, propertyName, initialValue, assignCallback, isLanguageDependent) {
    RegisterTranslatedStringPropertyFor(GetCurrentPage(), element, propertyName, initialValue, assignCallback, isLanguageDependent);
    return krnl;
  };
  krnl.registerUrlProperty = function(element, propertyName, initialValue, assignCallback, isLanguageDependent) {
    RegisterURLPropertyFor(GetCurrentPage(), element, propertyName, initialValue, assignCallback, isLanguageDependent);
    return krnl;
  };
  krnl.registerResourceProperty = function(element, propertyName, initialValue, assignCallback, isLanguageDependent) {
    RegisterResourcePropertyFor(GetCurrentPage(), element, propertyName, initialValue, assignCallback, isLanguageDependent);
    return krnl;
  };
  krnl.registerAreaProperty = function(element, propertyName, initialValue, assignCallback, isLanguageDependent) {
    RegisterAreaPropertyFor(GetCurrentPage(), element, propertyName, initialValue, assignCallback, isLanguageDependent);
    return krnl;
  };
  krnl.bindTranslation = function(element, propertyBaseName, initialValue) {
    BindTranslationFor(GetCurrentPage(), element, propertyBaseName, initialValue);
    return krnl;
  };
  krnl.bindTranslationEx = function(element, propertyBaseName, initialValue, assignCallback) {
    BindTranslationExFor(GetCurrentPage(), element, propertyBaseName, initialValue, assignCallback);
    return krnl;
  };
  krnl.bindCheckbox = function(element, propertyBaseName, checkboxCaption, initiallyChecked, initiallyDisabled, visibility, tabindex) {
    BindCheckboxFor(GetCurrentPage(), element, propertyBaseName, checkboxCaption, initiallyChecked, initiallyDisabled, visibility, tabindex);
    return krnl;
  };
  krnl.bindButton = function(element, propertyBaseName, buttonText, initiallyProminent, initiallyDisabled, visibility, tabindex) {
    BindButtonFor(GetCurrentPage(), element, propertyBaseName, buttonText, initiallyProminent, initiallyDisabled, visibility, tabindex);
    return krnl;
  };
  krnl.bindLink = function(element, propertyBaseName, linkText, linkUrl, initiallyDisabled, visibility, tabindex) {
    BindLinkFor(GetCurrentPage(), element, propertyBaseName, linkText, linkUrl, initiallyDisabled, visibility, tabindex);
    return krnl;
  };
  krnl.bindProgressBar = function(element, propertyBaseName, initialValue) {
    BindProgressBarFor(GetCurrentPage(), element, propertyBaseName, initialValue);
    return krnl;
  };
  krnl.bindDropdown = function(element, propertyBaseName, initiallyDisabled, size, tabindex) {
    BindDropdownFor(GetCurrentPage(), element, propertyBaseName, initiallyDisabled, size, tabindex);
    return krnl;
  };

  krnl.getPropertyValue = function(propertyName, physical = false) {
    return GetPropertyValueFor(GetCurrentPage(), propertyName, physical);
  };
  krnl.bindTo = function(element) {
    BindTo(element);
    RegisterBasePropertiesFor(GetCurrentPage(), element);
    return krnl;
  };
  // A page event: it answers whatever command waits, or is dropped.
  krnl.resolveSyscall = function(strings..) {
    ResolveSyscall(strings);
    return krnl;
  };
  krnl.launchInBrowser = function(url) {
    LaunchInBrowser(url);
    return krnl;
  };
  krnl.changeLanguage = function(language) {
    ChangeLanguage(language);
    return krnl;
  };
  krnl.msgbox = function(text, caption, buttons, icon = undefined) {
    return MessageBox(text, caption, buttons, icon);
  };
  krnl.confirmExit = function() { return ConfirmExit(); };
  krnl.defOnChangeValue = function(propertyName, newValue, physical = false) {
    SetPropertyValueFor(GetCurrentPage(), propertyName, newValue, physical);
    UpdatePropertyFor(GetCurrentPage(), propertyName);
    return krnl;
  };
  return krnl;
}

// Nothing else works before this first command: the page frame, the pages and
// the kernel object are all set up here.
function Init(source = undefined) {
  var ticket = BeginSyscall(source);
  onInit(BuildLoader());
  Current.kernel = BuildKernel();
  OnDPIChanged();
  EndSyscall(ticket);
}

// The window keeps its size in 96-dpi pixels; on a display of another scale it
// is sized again by the new factor.
function OnDPIChanged() {
  var ppi = 1in.toFloat(#px);
  Current.dpiConfig = { dpi: ppi.toInteger(), displayScaleFactor: ppi / 96.0 };
  if (IsAnyPageCurrentlyLoaded()) UpdatePropertyFor(Current.page, "view.clientArea");
  view.update();
}
