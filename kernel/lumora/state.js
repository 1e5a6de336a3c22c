// Kernel state and the small tests every page-side script leans on.

include "language.js";
include "strings.js";

const Host = view.GetHost();

const Current = {
  languageMap: LANGUAGE_MAP,
  stringMap: STRING_MAP,
  pageFrame: undefined,
  page: undefined,
  languageConfig: { localeCode: undefined, attributes: { lang: undefined, dir: undefined } },
  dpiConfig: { dpi: undefined, displayScaleFactor: undefined },
  pageConfig: {},
  propertyDefaultValues: {},
  propertyOverrideValues: {},
  propertyStrings: {},
  regularExpressions: {
    areaValue: /^([1-9][0-9]*)x([1-9][0-9]*)$/,
    urlValue: /^(https:\/\/\S+)$/
  },
  // request counts the commands marked so far; an answer carries the count of
  // the command it was started for, so a late one cannot answer the next.
  flags: { syscall: false, request: 0 },
  kernel: {}
};

function IsUndefinedOrNull(value) { return value === undefined || value === null; }
function IsBoolean(value) { return typeof value == #boolean; }
function IsString(value) { return typeof value == #string; }
function IsStringOrUndefined(value) { return IsString(value) || IsUndefinedOrNull(value); }
function IsInteger(value) { return typeof value == #integer; }
function IsPositiveInteger(value) { return IsInteger(value) && value > 0; }
function IsFunction(value) { return typeof value == #function; }
function IsElement(value) { return value instanceof Element; }
function IsElementOrUndefined(value) { return IsElement(value) || IsUndefinedOrNull(value); }
function IsArray(value) { return typeof value == #array; }

function IsStringArray(value) {
  if (!IsArray(value)) return false;
  for (var i = 0; i < value.length; ++i)
    if (!IsString(value[i])) return false;
  return true;
}

// The maps are plain objects: a name that happens to be one of the object's own
// methods ("toString") must not pass for an entry, so only records count.
function Record(map, key) {
  if (!IsString(key)) return undefined;
  var entry = map[key];
  return typeof entry == #object ? entry : undefined;
}

function IsLanguageMapID(value) { return Record(Current.languageMap, value) !== undefined; }
function IsStringMapID(value) { return Record(Current.stringMap, value) !== undefined; }
function IsURL(value) { return IsString(value) && Current.regularExpressions.urlValue.test(value); }
function IsRegisteredPage(page) { return Record(Current.pageConfig, page) !== undefined; }

function IsProperty(page, propertyName) {
  var config = Record(Current.pageConfig, page);
  return config !== undefined && Record(config.properties, propertyName) !== undefined;
}

function IsSyscallInProgress() { return Current.flags.syscall === true; }
function IsAnyPageCurrentlyLoaded() { return !IsUndefinedOrNull(Current.page); }
function IsAnyLanguageCurrentlySet() { return !IsUndefinedOrNull(Current.languageConfig.localeCode); }

function GetPageFrame() { return Current.pageFrame; }

// The current page's functions live in the namespace of the buffer loaded last.
function GetPageNS() {
  var frame = Current.pageFrame;
  return IsElement(frame) ? frame.GetBufferNS(frame.CurrentBuffer) : undefined;
}

// Calls a function of the current page's script, if the page defines it.
function CallPage(name, args..) {
  var ns = GetPageNS();
  if (IsUndefinedOrNull(ns)) return;
  var fn = ns[name];
  if (IsFunction(fn)) fn.apply(ns, args);
}

function GetCurrentPage() { return Current.page; }
function GetCurrentLanguage() { return Current.languageConfig.localeCode; }
function GetCurrentLanguageAttributes() { return Current.languageConfig.attributes; }
function GetKernel() { return Current.kernel; }

function GetDPI() {
  var dpi = Current.dpiConfig.dpi;
  return IsUndefinedOrNull(dpi) ? 96 : dpi;
}

function GetDisplayScaleFactor() {
  var factor = Current.dpiConfig.displayScaleFactor;
  return IsUndefinedOrNull(factor) ? 1.0 : factor;
}

function IsResource(resource) { return IsString(resource) && Host.IsValidResource(resource) === true; }
function IsResourceURL(resourceUrl) { return IsString(resourceUrl) && Host.IsValidResourceUrl(resourceUrl) === true; }
function GetResourceURL(resource) { return IsResource(resource) ? Host.GetResourceUrl(resource) : undefined; }

function PrintStringValue(value) { return IsString(value) ? value : "Undefined"; }

function PrintBooleanValue(value) {
  if (value === true) return "Yes";
  if (value === false) return "No";
  return "Undefined";
}
