// Named properties of the pages. The installer supplies raw values in two global
// layers (defaults and overrides), the page a third of its own; a read takes the
// first layer that the property's processor accepts, override first.

function RegisterPage(htmlFile) {
  if (!IsString(htmlFile)) return;
  var page = "pages/" + htmlFile;
  if (!IsResource(page) || IsRegisteredPage(page)) return;
  Current.pageConfig[page] = { properties: {}, propertyNames: [] };
}

function PropertyOf(page, propertyName) {
  return IsProperty(page, propertyName) ? Current.pageConfig[page].properties[propertyName] : undefined;
}

// The entry of a layer, a logical-physical map or an option list; names of the
// maps' own methods are no entries.
function MapEntry(map, key) {
  if (IsArray(map)) return IsInteger(key) && key >= 0 && key < map.length ? map[key] : undefined;
  if (typeof map != #object || !(IsString(key) || IsInteger(key))) return undefined;
  var entry = map[key];
  return IsFunction(entry) ? undefined : entry;
}

// A page shown again keeps its earlier values: registering an existing
// property only moves it to the element of the new document.
function RegisterPropertyFor(page, element, propertyName, initialValue, processCallback, assignCallback,
                             isLanguageDependent, isUsingPropertyStrings = false,
                             logicalToPhysicalMap = undefined, physicalToLogicalMap = undefined) {
  if (!IsElementOrUndefined(element)) return;
  var property = PropertyOf(page, propertyName);
  if (property !== undefined) {
    property.element = element;
    return;
  }
  if (!IsRegisteredPage(page) || !IsString(propertyName)) return;
  if (!IsFunction(processCallback) || !IsFunction(assignCallback)) return;
  var config = Current.pageConfig[page];
  config.properties[propertyName] = {
    processCallback: processCallback,
    assignCallback: assignCallback,
    unprocessedValue: initialValue,
    element: element,
    isLanguageDependent: isLanguageDependent === true,
    isUsingPropertyStrings: isUsingPropertyStrings === true,
    logicalToPhysicalMap: logicalToPhysicalMap,
    physicalToLogicalMap: physicalToLogicalMap
  };
  config.propertyNames.push(propertyName);
}

function RegisterBooleanPropertyFor(page, element, propertyName, initialValue, assignCallback, isLanguageDependent) {
  RegisterPropertyFor(page, element, propertyName, initialValue, GenerateBooleanValue, assignCallback, isLanguageDependent);
}

function RegisterIntegerPropertyFor(page, element, propertyName, initialValue, assignCallback, isLanguageDependent,
                                    logicalToPhysicalMap = undefined, physicalToLogicalMap = undefined) {
  RegisterPropertyFor(page, element, propertyName, initialValue, GenerateIntegerValue, assignCallback,
                      isLanguageDependent, false, logicalToPhysicalMap, physicalToLogicalMap);
}

function RegisterVisibilityPropertyFor(page, element, propertyName, initialValue, assignCallback, isLanguageDependent) {
  RegisterPropertyFor(page, element, propertyName, initialValue, GenerateVisibilityValue, assignCallback, isLanguageDependent);
}

function RegisterProgressPropertyFor(page, element, propertyName, initialValue, assignCallback, isLanguageDependent) {
  RegisterPropertyFor(page, element, propertyName, initialValue, GenerateProgressValue, assignCallback, isLanguageDependent);
}

function RegisterStringPropertyFor(page, element, propertyName, initialValue, assignCallback, isLanguageDependent) {
  RegisterPropertyFor(page, element, propertyName, initialValue, GenerateStringValue, assignCallback, isLanguageDependent);
}

function RegisterStringArrayPropertyFor(page, element, propertyName, initialValue, assignCallback, isLanguageDependent) {
  RegisterPropertyFor(page, element, propertyName, initialValue, GenerateStringArrayValue, assignCallback,
                      isLanguageDependent, true);
}

function RegisterTranslatedStringPropertyFor(page, element, propertyName, initialValue, assignCallback, isLanguageDependent) {
  RegisterPropertyFor(page, element, propertyName, initialValue, GenerateTranslatedStringValue, assignCallback,
                      isLanguageDependent);
}

function RegisterURLPropertyFor(page, element, propertyName, initialValue, assignCallback, isLanguageDependent) {
  RegisterPropertyFor(page, element, propertyName, initialValue, GenerateURLValue, assignCallback, isLanguageDependent);
}

function RegisterResourcePropertyFor(page, element, propertyName, initialValue, assignCallback, isLanguageDependent) {
  RegisterPropertyFor(page, element, propertyName, initialValue, GenerateResourceValue, assignCallback, isLanguageDependent);
}

function RegisterAreaPropertyFor(page, element, propertyName, initialValue, assignCallback, isLanguageDependent) {
  RegisterPropertyFor(page, element, propertyName, initialValue, GenerateAreaValue, assignCallback, isLanguageDependent);
}

function SetPropertyProcessCallback(page, propertyName, callback) {
  var property = PropertyOf(page, propertyName);
  if (property !== undefined && IsFunction(callback)) property.processCallback = callback;
}

function SetPropertyAssignCallback(page, propertyName, callback) {
  var property = PropertyOf(page, propertyName);
  if (property !== undefined && IsFunction(callback)) property.assignCallback = callback;
}

function SetPropertyValueFor(page, propertyName, newValue, physical = false) {
  var property = PropertyOf(page, propertyName);
  if (property === undefined || property.isUsingPropertyStrings) return;
  var toPhysical = property.logicalToPhysicalMap;
  property.unprocessedValue = physical !== true && !IsUndefinedOrNull(toPhysical) ? MapEntry(toPhysical, newValue) : newValue;
}

// Computed afresh on every read, so a layer changed by the installer shows at
// the next read without any bookkeeping. The page value is kept physical already.
function ValidPropertyValue(property, propertyName) {
  var override = MapEntry(Current.propertyOverrideValues, propertyName);
  var fallback = MapEntry(Current.propertyDefaultValues, propertyName);
  var toPhysical = property.logicalToPhysicalMap;
  if (!IsUndefinedOrNull(toPhysical)) {
    override = MapEntry(toPhysical, override);
    fallback = MapEntry(toPhysical, fallback);
  }
  var candidates = [override, property.unprocessedValue, fallback];
  for (var i = 0; i < candidates.length; ++i) {
    var value = property.processCallback(candidates[i]);
    if (!IsUndefinedOrNull(value)) return value;
  }
  return undefined;
}

function GetPropertyValueFor(page, propertyName, physical = false) {
  var property = PropertyOf(page, propertyName);
  if (property === undefined || property.isUsingPropertyStrings) return undefined;
  var value = ValidPropertyValue(property, propertyName);
  var toLogical = property.physicalToLogicalMap;
  return physical !== true && !IsUndefinedOrNull(toLogical) ? MapEntry(toLogical, value) : value;
}

// Nothing is assigned while no layer holds a valid value, so an element keeps
// what its document gave it.
function UpdatePropertyFor(page, propertyName) {
  var property = PropertyOf(page, propertyName);
  if (property === undefined) return;
  var value;
  if (property.isUsingPropertyStrings) {
    var list = Record(Current.propertyStrings, propertyName);
    if (list !== undefined) value = list.options;
  } else {
    value = GetPropertyValueFor(page, propertyName, true);
  }
  if (!IsUndefinedOrNull(value)) property.assignCallback(property.element, value);
}

function UpdatePropertiesFor(page, languageDependentOnly) {
  if (!IsRegisteredPage(page)) return;
  var config = Current.pageConfig[page];
  for (var i = 0; i < config.propertyNames.length; ++i) {
    var name = config.propertyNames[i];
    if (!languageDependentOnly || config.properties[name].isLanguageDependent) UpdatePropertyFor(page, name);
  }
}

function UpdateAllPropertiesFor(page) { UpdatePropertiesFor(page, false); }
function UpdateLanguageDependentPropertiesFor(page) { UpdatePropertiesFor(page, true); }

// Installer commands on the layers. Nothing is re-assigned: a new value shows at
// the property's next assignment.
function ChangeDefaultValue(propertyName, newDefaultValue, source = undefined) {
  var ticket = BeginSyscall(source);
  if (IsString(propertyName)) Current.propertyDefaultValues[propertyName] = newDefaultValue;
  EndSyscall(ticket);
}

function ChangeOverrideValue(propertyName, newOverrideValue, source = undefined) {
  var ticket = BeginSyscall(source);
  if (IsString(propertyName)) Current.propertyOverrideValues[propertyName] = newOverrideValue;
  EndSyscall(ticket);
}

function ChangeValue(propertyName, newValue, source = undefined) {
  var ticket = BeginSyscall(source);
  if (IsProperty(Current.page, propertyName)) CallPage("onChangeValue", Current.kernel, propertyName, newValue);
  EndSyscall(ticket);
}

// A key keeps the position of its first append; appending it again replaces its text.
function AppendValue(propertyName, newKey, newValue, source = undefined) {
  var ticket = BeginSyscall(source);
  if (IsString(propertyName) && IsString(newKey) && IsString(newValue)) {
    var list = Record(Current.propertyStrings, propertyName);
    if (list === undefined) {
      list = { stringMap: {}, options: [], keys: [], indices: {} };
      Current.propertyStrings[propertyName] = list;
    }
    list.stringMap[newKey] = newValue;
    var index = MapEntry(list.indices, newKey);
    if (IsInteger(index)) {
      list.options[index] = newValue;
    } else {
      index = list.options.length;
      list.options.push(newValue);
      list.keys.push(newKey);
      list.indices[newKey] = index;
    }
  }
  EndSyscall(ticket);
}

function TriggerUpdate(propertyName, source = undefined) {
  var ticket = BeginSyscall(source);
  UpdatePropertyFor(Current.page, propertyName);
  EndSyscall(ticket);
}
