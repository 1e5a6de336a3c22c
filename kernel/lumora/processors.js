// Processors turn the raw value of a layer into a valid one, or reject it with
// undefined so that reading falls through to the next layer.

function GenerateBooleanValue(value) {
  if (IsBoolean(value)) return value;
  if (!IsString(value)) return undefined;
  switch (value.toLowerCase()) {
    case "true": case "yes": case "t": case "y": return true;
    case "false": case "no": case "f": case "n": return false;
  }
  return undefined;
}

function GenerateVisibilityValue(value) {
  if (!IsString(value)) return undefined;
  var word = value.toLowerCase();
  return word == "none" || word == "hidden" || word == "visible" ? word : undefined;
}

function GenerateIntegerValue(value) {
  if (IsInteger(value)) return value;
  if (!IsString(value)) return undefined;
  var integer = value.toInteger();
  return IsInteger(integer) ? integer : undefined;
}

function GenerateClampedIntegerValue(value, a, b) {
  var integer = GenerateIntegerValue(value);
  if (!IsInteger(integer) || !IsInteger(a) || !IsInteger(b)) return integer;
  var low = a < b ? a : b;
  var high = a < b ? b : a;
  return integer < low ? low : (integer > high ? high : integer);
}

function GenerateSaturatedValue(value) { return GenerateClampedIntegerValue(value, 0, 100); }
function GenerateOversaturatedValue(value) { return GenerateClampedIntegerValue(value, 0, 1000); }
function GenerateDegreesValue(value) { return GenerateClampedIntegerValue(value, 0, 360); }
function GenerateProgressValue(value) { return GenerateClampedIntegerValue(value, 0, 32768); }

function GenerateStringValue(value) { return IsString(value) ? value : undefined; }
function GenerateStringArrayValue(value) { return IsStringArray(value) ? value : undefined; }

function GenerateTranslatedStringValue(value) {
  if (!IsString(value)) return undefined;
  if (!IsAnyLanguageCurrentlySet()) return value;
  var translation = Record(Current.stringMap, value);
  if (translation === undefined) return value;
  var text = translation[Current.languageConfig.localeCode];
  return IsString(text) ? text : value;
}

function GenerateURLValue(value) { return IsURL(value) ? value : undefined; }
function GenerateResourceValue(value) { return IsResource(value) ? value : undefined; }

function GenerateAreaValue(value) {
  if (!IsString(value)) return undefined;
  var area = value.toLowerCase();
  if (!Current.regularExpressions.areaValue.test(area)) return undefined;
  // The pattern bounds the digits' form, not their number: a side that the
  // script's integers cannot hold is no size.
  var sides = area.split("x");
  var width = sides[0].toInteger();
  var height = sides[1].toInteger();
  if (!IsPositiveInteger(width) || !IsPositiveInteger(height)) return undefined;
  return { width: width, height: height };
}
