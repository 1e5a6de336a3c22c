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

  // A member that runs its function for the current page, with the page's
  // own arguments after it (missing ones take the function's defaults).
  function ForCurrentPage(body) {
    return function(values..) {
      body.apply(undefined, [GetCurrentPage()].concat(values));
      return krnl;
    };
  }
  krnl.setPropertyProcessCallback = ForCurrentPage(SetPropertyProcessCallback);
  krnl.setPropertyAssignCallback = ForCurrentPage(SetPropertyAssignCallback);
  krnl.setPropertyValue = ForCurrentPage(SetPropertyValueFor);
  krnl.updateProperty = ForCurrentPage(UpdatePropertyFor);
  krnl.updateAllProperties = ForCurrentPage(UpdateAllPropertiesFor);
  krnl.updateLanguageDependentProperties = ForCurrentPage(UpdateLanguageDependentPropertiesFor);
  krnl.registerProperty = ForCurrentPage(RegisterPropertyFor);
  krnl.registerBooleanProperty = ForCurrentPage(RegisterBooleanPropertyFor);
  krnl.registerIntegerProperty = ForCurrentPage(RegisterIntegerPropertyFor);
  krnl.registerProgressProperty = ForCurrentPage(RegisterProgressPropertyFor);
  krnl.registerStringProperty = ForCurrentPage(RegisterStringPropertyFor);
  krnl.registerTranslatedStringProperty = ForCurrentPage(RegisterTranslatedStringPropertyFor);
  krnl.registerUrlProperty = ForCurrentPage(RegisterURLPropertyFor);
  krnl.registerResourceProperty = ForCurrentPage(RegisterResourcePropertyFor);
  krnl.registerAreaProperty = ForCurrentPage(RegisterAreaPropertyFor);
  krnl.bindTranslation = ForCurrentPage(BindTranslationFor);
  krnl.bindTranslationEx = ForCurrentPage(BindTranslationExFor);
  krnl.bindCheckbox = ForCurrentPage(BindCheckboxFor);
  krnl.bindButton = ForCurrentPage(BindButtonFor);
  krnl.bindLink = ForCurrentPage(BindLinkFor);
  krnl.bindProgressBar = ForCurrentPage(BindProgressBarFor);
  krnl.bindDropdown = ForCurrentPage(BindDropdownFor);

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
  if (IsCurrentPageShown()) ApplyDefaultClientArea();
  view.update();
}
