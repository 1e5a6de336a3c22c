// Assigners put a valid value onto an element or the window. Each does nothing
// unless its element and its value have the kinds it works with.

function AssignNothing(element, value) {}

function AssignElementText(element, value) {
  if (IsElement(element) && IsString(value)) element.text = value;
}

function AssignElementHTML(element, value) {
  if (IsElement(element) && IsString(value)) element.html = value;
}

// A dropdown keeps its options in a list element of its own; any other element
// takes them as its children.
function ReplaceElementOptions(element, texts) {
  var list = IsElement(element.options) ? element.options : element;
  list.clear();
  for (var i = 0; i < texts.length; ++i) {
    var option = new Element("option");
    list.append(option);
    option.attributes["value"] = i.toString();
    option.text = texts[i];
  }
}

function AssignElementOptions(element, value) {
  if (IsElement(element) && IsStringArray(value)) ReplaceElementOptions(element, value);
}

function AssignTranslatedElementOptions(element, value) {
  if (!IsElement(element) || !IsStringArray(value)) return;
  var texts = [];
  for (var i = 0; i < value.length; ++i) texts.push(GenerateTranslatedStringValue(value[i]));
  ReplaceElementOptions(element, texts);
}

function AssignElementChecked(element, value) {
  if (IsElement(element) && IsBoolean(value)) element.state.checked = value;
}

function AssignElementStateDisabled(element, value) {
  if (IsElement(element) && IsBoolean(value)) element.state.disabled = value;
}

function AssignElementVisibility(element, value) {
  if (IsElement(element) && IsString(value)) element.style["visibility"] = value;
}

function AssignElementValue(element, value) {
  if (IsElement(element) && IsInteger(value)) element.value = value;
}

function AssignElementProminent(element, value) {
  if (!IsElement(element) || !IsBoolean(value)) return;
  if (value) element.attributes.addClass("prominent");
  else element.attributes.removeClass("prominent");
}

function AssignElementSizeAttribute(element, value) {
  if (IsElement(element) && IsInteger(value)) element.attributes["size"] = value.toString();
}

function AssignElementTabIndexAttribute(element, value) {
  if (IsElement(element) && IsInteger(value)) element.attributes["tabindex"] = value.toString();
}

function AssignWindowCaption(element, value) {
  if (IsString(value)) view.windowCaption = value;
}

function AssignWindowIcon(element, value) {
  if (IsResource(value)) view.windowIcon = GetResourceURL(value);
}

function AssignWindowCloseButtonDisabled(element, value) {
  if (value === true) Host.DisableWindowCloseButton();
  else if (value === false) Host.EnableWindowCloseButton();
}

// The window is sized in device pixels: the page asks for its size at 96 dpi,
// and the user may not resize it.
function AssignWindowClientArea(element, value) {
  if (typeof value != #object || !IsPositiveInteger(value.width) || !IsPositiveInteger(value.height)) return;
  var width = value.width;
  var height = value.height;
  var factor = GetDisplayScaleFactor();
  if (factor > 1.0) {
    width = (width * factor).toInteger();
    height = (height * factor).toInteger();
  }
  view.windowMinSize = (width, height);
  view.windowMaxSize = (width, height);
  view.move(view.box(#left, #client, #screen), view.box(#top, #client, #screen), width, height, true);
}
