// The interface language: string ids show in the current language.

// Makes name an alias of the id base; an existing id is never redefined.
function RegisterTranslation(name, base) {
  if (IsStringMapID(base) && IsString(name) && !IsStringMapID(name)) Current.stringMap[name] = Current.stringMap[base];
}

// Only the current page is updated at once; a page loaded later takes the
// language when it loads.
function ChangeLanguage(language, source = undefined) {
  var ticket = BeginSyscall(source);
  if (!IsLanguageMapID(language)) {
    var fallback = MapEntry(Current.propertyDefaultValues, "language.fallback");
    if (IsString(fallback)) language = fallback;
  }
  if (IsLanguageMapID(language) && language != Current.languageConfig.localeCode) {
    var attributes = Current.languageMap[language];
    Current.languageConfig.localeCode = language;
    Current.languageConfig.attributes = attributes;
    self.attributes["lang"] = attributes.lang;
    self.attributes["dir"] = attributes.dir;
    if (attributes.dir == "rtl") Host.EnableWindowLayoutRTL();
    else Host.DisableWindowLayoutRTL();
    if (IsAnyPageCurrentlyLoaded()) {
      CallPage("onLanguageChanged", Current.kernel);
      UpdateLanguageDependentPropertiesFor(Current.page);
    }
  }
  EndSyscall(ticket);
}
