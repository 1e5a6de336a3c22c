// Message boxes, the rules for closing the window, and web links.

// The host function of a button set and the string ids of its labels, in order.
function MessageBoxButtons(buttons) {
  switch (buttons) {
    case "OK": return { show: Host.MessageBoxOK, labels: ["IDS_OK"] };
    case "OKCancel": return { show: Host.MessageBoxOKCancel, labels: ["IDS_OK", "IDS_CANCEL"] };
    case "AbortRetryIgnore": return { show: Host.MessageBoxAbortRetryIgnore, labels: ["IDS_ABORT", "IDS_RETRY", "IDS_IGNORE"] };
    case "YesNoCancel": return { show: Host.MessageBoxYesNoCancel, labels: ["IDS_YES", "IDS_NO", "IDS_CANCEL"] };
    case "YesNo": return { show: Host.MessageBoxYesNo, labels: ["IDS_YES", "IDS_NO"] };
    case "RetryCancel": return { show: Host.MessageBoxRetryCancel, labels: ["IDS_RETRY", "IDS_CANCEL"] };
  }
  return undefined;
}

function PrintMessageBoxEvent(result) {
  if (!IsString(result)) return "Undefined";
  switch (result) {
    case "Yes": case "No": case "OK": case "Cancel": case "Abort": case "Retry": case "Ignore":
      return result + "ButtonClick";
  }
  return "Undefined";
}

// Modal: returns when the user has closed the box, the page covered meanwhile.
function MessageBox(text, caption, buttons, icon, source = undefined) {
  var ticket = BeginSyscall(source);
  var set = IsString(buttons) ? MessageBoxButtons(buttons) : undefined;
  var result;
  var answer = [];
  if (IsString(text) && IsString(caption) && set !== undefined && IsStringOrUndefined(icon)) {
    var strings = [GenerateTranslatedStringValue(text), GenerateTranslatedStringValue(caption),
                   IsUndefinedOrNull(icon) ? "" : icon];
    for (var i = 0; i < set.labels.length; ++i) strings.push(GenerateTranslatedStringValue(set.labels[i]));
    var rightToLeft = GetCurrentLanguageAttributes().dir == "rtl";
    ShowOverlay();
    result = set.show(strings, rightToLeft);
    HideOverlay();
    answer = ["Event:" + PrintMessageBoxEvent(result)];
  }
  EndSyscall(ticket, answer);
  return result;
}

function ConfirmExit() {
  return MessageBox("IDS_ARE_YOU_SURE_YOU_WISH_TO_CANCEL", "IDS_PRODUCT_NAME_SETUP_CANCEL", "YesNo", "Question") == "Yes";
}

// A close asked by script is refused; one while the native side shuts down, or
// before any page, is allowed without an event.
function OnSelfClosing(reason) {
  if (reason == "by-code") return false;
  if (Host.IsEngineShuttingDown() === true || !IsAnyPageCurrentlyLoaded()) return true;
  return DefOnSelfClosing(Current.kernel, reason == "by-chrome");
}

function DefOnSelfClosing(krnl, altF4) {
  if (altF4 !== true) return true;
  if (GetPropertyValueFor(Current.page, "view.closeButton.disabled") === true) return false;
  if (GetPropertyValueFor(Current.page, "view.confirmExit") === true && !krnl.confirmExit()) return false;
  CallPage("onSelfClosing", krnl);
  return true;
}

function LaunchInBrowser(url) {
  if (IsURL(url)) Sciter.launch(url);
}
