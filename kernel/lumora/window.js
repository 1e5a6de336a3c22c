// Window commands of the installer; the native side does the work.

function CenterWindowOnPrimaryDisplay(source = undefined) {
  var ticket = BeginSyscall(source);
  Host.CenterWindowOnPrimaryDisplay();
  EndSyscall(ticket);
}

function ShowWindow(source = undefined) {
  var ticket = BeginSyscall(source);
  Host.ShowWindow();
  EndSyscall(ticket);
}

function HideWindow(source = undefined) {
  var ticket = BeginSyscall(source);
  Host.HideWindow();
  EndSyscall(ticket);
}

function MinimizeWindow(source = undefined) {
  var ticket = BeginSyscall(source);
  Host.MinimizeWindow();
  EndSyscall(ticket);
}

function RestoreWindow(source = undefined) {
  var ticket = BeginSyscall(source);
  Host.RestoreWindow();
  EndSyscall(ticket);
}

// The framed window takes the engine's frame before the native border changes,
// the frameless one after it; either way the pixel scale may change with it.
function ShowWindowBorder(source = undefined) {
  var ticket = BeginSyscall(source);
  view.windowFrame = #standard;
  Host.ShowWindowBorder();
  OnDPIChanged();
  EndSyscall(ticket);
}

function HideWindowBorder(shadow = true, source = undefined) {
  var ticket = BeginSyscall(source);
  Host.HideWindowBorder();
  view.windowFrame = GenerateBooleanValue(shadow) === true ? #solid-with-shadow : #solid;
  OnDPIChanged();
  EndSyscall(ticket);
}

// The answer comes from the next page event; with no page there is none to wait for.
function WaitForSingleEvent(source = undefined) {
  var ticket = BeginSyscall(source);
  if (!IsAnyPageCurrentlyLoaded()) EndSyscall(ticket);
}
