namespace Util {
  function IsUndefinedOrNull(value) { return value === undefined || value === null; }
  function IsBoolean(value) { return typeof value == #boolean; }
  function IsString(value) { return typeof value == #string; }
  function IsStringOrUndefined(value) { return IsString(value) || IsUndefinedOrNull(value); }
  function IsInteger(value) { return typeof value == #integer; }
  function IsIntegerOrUndefined(value) { return IsInteger(value) || IsUndefinedOrNull(value); }
  function IsPositiveInteger(value) { return IsInteger(value) && value > 0; }
  function IsFloat(value) { return typeof value == #float; }
  function IsElement(value) { return value instanceof Element; }
  function IsFunction(value) { return typeof value == #function; }
}
