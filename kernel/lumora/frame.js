// The kernel's side of the page frame: which page is current, and when the
// buffer commands answer.

// The client area of a page that no installer value and no page sizes, at 96 dpi.
const DEFAULT_CLIENT_AREA = "600x400";

function RegisterPageFrame(element) {
  if (IsElement(element)) Current.pageFrame = element;
}

// A page loaded into the back buffer is current at once, while the front buffer
// still shows the previous one.
function LoadPage(bufferName, htmlFile, source = undefined) {
  var ticket = BeginSyscall(source);
  var frame = Current.pageFrame;
  if (IsElement(frame) && IsString(htmlFile) && frame.IsLoadBufferAllowed(bufferName) === true) {
    var buffer = frame.GetBuffer(bufferName);
    var page = "pages/" + htmlFile;
    var firstPage = !IsAnyPageCurrentlyLoaded();
    if (IsElement(buffer) && IsRegisteredPage(page) && page != Current.page) {
      Current.page = page;
      frame.LoadBuffer(buffer, GetResourceURL(page));
      CallPage("onPageLoaded", Current.kernel);
      // The first page sizes the window wherever it loads: the window is
      // centred and shown with that size below.
      if (bufferName === "Front" || firstPage) ApplyDefaultClientArea();
      if (IsAnyLanguageCurrentlySet()) CallPage("onLanguageChanged", Current.kernel);
      UpdateAllPropertiesFor(page);
      // The window stays hidden until there is a page to show.
      if (firstPage) {
        CenterWindowOnPrimaryDisplay();
        ShowWindow();
      }
    }
  }
  EndSyscall(ticket);
}

function SwapBuffers(source = undefined) {
  var ticket = BeginSyscall(source);
  var frame = Current.pageFrame;
  if (IsElement(frame)) {
    ShowingCurrentPage(frame);
    frame.SwapBuffers(function() { EndSyscall(ticket); });
  } else {
    EndSyscall(ticket);
  }
}

// The answer waits for the animation's end; the frame swaps at once, and so
// answers at once, when an argument is not usable.
function AnimateBuffers(effect, duration, ease, source = undefined) {
  var ticket = BeginSyscall(source);
  var frame = Current.pageFrame;
  if (IsElement(frame)) {
    ShowingCurrentPage(frame);
    frame.AnimateBuffers(effect, GenerateIntegerValue(duration), ease, function() { EndSyscall(ticket); });
  } else {
    EndSyscall(ticket);
  }
}

// The current page waits in the back buffer until a swap or a transition
// brings it to the front.
function IsCurrentPageShown() {
  var frame = Current.pageFrame;
  return IsAnyPageCurrentlyLoaded() && IsElement(frame) && !frame.IsBackBufferAvailable();
}

// A swap or a transition is about to show the page waiting in the back buffer.
function ShowingCurrentPage(frame) {
  if (frame.IsBackBufferAvailable()) ApplyDefaultClientArea();
}

// A page that nothing sizes gets the size that pages are laid out for, once it
// shows (the first page at once): until then the window keeps the size of the
// page in front.
function ApplyDefaultClientArea() {
  if (GetPropertyValueFor(Current.page, "view.clientArea", false) === undefined)
    AssignWindowClientArea(undefined, GenerateAreaValue(DEFAULT_CLIENT_AREA));
}

function ShowOverlay() {
  var frame = Current.pageFrame;
  if (!IsElement(frame)) return;
  frame.ShowOverlay({
    blur: GetPropertyValueFor(Current.page, "view.overlay.blur"),
    grayscale: GetPropertyValueFor(Current.page, "view.overlay.grayscale")
  });
  // The box that follows keeps the UI thread in its own message loop until the
  // person answers, and the view lays out what scripts changed only when they
  // return: the overlay is laid out and drawn now.
  view.update();
}

function HideOverlay() {
  var frame = Current.pageFrame;
  if (IsElement(frame)) frame.HideOverlay();
}
