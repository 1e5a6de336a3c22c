/*
 * Keeps one engine per host window in a registry and joins that window's messages, timers and
 * callbacks to the view that runs the document. Messages enter through Proc, which offers them to
 * the renderer before handling them itself; the view calls back through the ViewHost methods for
 * data, host functions and window changes. Entry points such as LoadFile and Call hold a Busy
 * guard, and the outermost guard to end either updates the drawing or completes a window
 * destruction that arrived meanwhile. That completion, in Destroyed, deletes the engine itself.
 */
#include "window/WindowEngine.h"

#include "dom/Document.h"
#include "dom/Url.h"
#include "members.h"

#include <shellapi.h>

#include <algorithm>
#include <cstdint>
#include <mutex>

// Older Windows headers (the target version of this build) lack it.
#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

namespace scrt::window {

using script::Value;

namespace {

// Timer ids of the engine on the host's window, far from the small numbers hosts use.
constexpr UINT_PTR kTimerId = 0x5C7A0001;
constexpr UINT_PTR kCloseTimerId = 0x5C7A0002;
// The due time noted for a timer that has just fired: no timer has it, so the
// window's timer, which repeats, is set again or killed afterwards.
constexpr std::int64_t kFiredTimerDue = INT64_MIN;

// Guards the map alone, not the engines in it. It cannot be taken twice by one thread, so no host
// callback may run while it is held.
std::mutex registryLock;
std::map<HWND, std::unique_ptr<WindowEngine>>& Registry() {
  static std::map<HWND, std::unique_ptr<WindowEngine>> engines;
  return engines;
}

// Constant-initialised to null, so a static constructor in another file can set it through
// UseClock during start-up without its being overwritten later.
const dom::Clock* virtualClock = nullptr;

const dom::Clock& EngineClock() {
  static dom::SteadyClock steady;
  return virtualClock ? *virtualClock : steady;
}

std::string Utf8(std::u16string_view s) { return script::Utf16ToUtf8(s); }
std::u16string Utf16(std::string_view s) { return script::Utf8ToUtf16(s); }
const wchar_t* Wide(const std::u16string& s) { return reinterpret_cast<const wchar_t*>(s.c_str()); }

SC_UINT DataType(dom::ResourceKind kind) {
  switch (kind) {
    case dom::ResourceKind::Document: return RT_DATA_HTML;
    case dom::ResourceKind::StyleSheet: return RT_DATA_STYLE;
    case dom::ResourceKind::Script: return RT_DATA_SCRIPT;
    case dom::ResourceKind::Image: return RT_DATA_IMAGE;
    default: return RT_DATA_RAW;
  }
}

double WindowDpi(HWND hwnd) {
  using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
  // Looked up once at run time, because user32.dll on older Windows does not export it. Without it
  // the DPI of the screen is used, and 96, the 100% scale, if even that cannot be read.
  static auto getDpi = reinterpret_cast<GetDpiForWindowFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
  if (getDpi) {
    if (UINT dpi = getDpi(hwnd)) return dpi;
  }
  HDC dc = GetDC(hwnd);
  int dpi = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
  if (dc) ReleaseDC(hwnd, dc);
  return dpi > 0 ? dpi : 96;
}

// What the engine loads by itself when the host lets it: local files.
std::optional<std::string> ReadLocal(const std::string& url) {
  if (dom::UrlScheme(url) != "file") return std::nullopt;
  std::string path = url.substr(5);
  while (!path.empty() && path[0] == '/') path.erase(0, 1);
  // Read with the system's own calls: the standard library's file streams
  // would bring its whole locale machinery into the engine library.
  const std::u16string wide = Utf16(path);
  HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(wide.c_str()), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  std::string text;
  char chunk[16384];
  DWORD got = 0;
  // A successful read of zero bytes is the end of the file. If the loop ends because a read
  // failed, this stays false and the partial text is discarded.
  bool complete = false;
  while (ReadFile(file, chunk, sizeof chunk, &got, nullptr)) {
    if (got == 0) {
      complete = true;
      break;
    }
    text.append(chunk, got);
  }
  CloseHandle(file);
  if (!complete) return std::nullopt;
  return text;
}

// The first image of an icon file, at the size Windows asks for.
HICON IconFrom(const std::string& data, int size) {
  // An icon file starts with a 6-byte header followed by 16-byte directory entries, so anything
  // shorter cannot hold one image.
  if (data.size() < 6 + 16) return nullptr;
  // Little-endian reads, so the bytes 01 02 give 0x0201. Going through unsigned char keeps bytes
  // from 0x80 up from being sign-extended.
  auto u16 = [&](std::size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(data[at])) |
                                          static_cast<unsigned>(static_cast<unsigned char>(data[at + 1])) << 8; };
  auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
  if (u16(0) != 0 || u16(2) != 1) return nullptr;
  unsigned count = u16(4);
  std::size_t best = 0;
  int bestDistance = 1 << 30;
  // The count is only what the file claims; the second condition stops at the last entry that lies
  // wholly within the data.
  for (unsigned i = 0; i < count && 6 + 16 * (i + 1) <= data.size(); ++i) {
    int width = static_cast<unsigned char>(data[6 + 16 * i]);
    // The width is stored in one byte, where 0 stands for 256.
    if (width == 0) width = 256;
    int distance = std::abs(width - size);
    // The nearest width wins, and the earlier entry on a tie. For size 32 and widths 16, 48, 32
    // the distances are 16, 16 and 0, so best ends at 6 + 32 = 38.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = 6 + 16 * i;
    }
  }
  // With no entry found best is still 0, and these reads end at byte 15, within the 22 bytes
  // checked above; the next line then rejects the file.
  unsigned bytes = u32(best + 8), offset = u32(best + 12);
  // Comparing with the space left after offset, instead of adding offset and bytes, avoids an
  // unsigned overflow on huge values.
  if (best == 0 || offset >= data.size() || bytes > data.size() - offset) return nullptr;
  auto* image = reinterpret_cast<PBYTE>(const_cast<char*>(data.data() + offset));
  return CreateIconFromResourceEx(image, bytes, TRUE, 0x00030000, size, size, LR_DEFAULTCOLOR);
}

}  // namespace

class WindowEngine::Busy {
public:
  explicit Busy(WindowEngine& engine) : engine(engine) { ++engine.busy; }
  // Whatever ran may have changed the documents: the last one out lays them out
  // again, and only what changed is drawn again.
  ~Busy() {
    // Nested guards only count down. When the outermost one finds the window destroyed, Destroyed
    // deletes the engine, so code that follows the end of a guard must not assume that the engine
    // still exists.
    if (--engine.busy != 0) return;
    if (engine.destroyed) {
      engine.Destroyed();
    } else if (engine.renderer) {
      engine.renderer->Update();
    }
  }

private:
  WindowEngine& engine;
};

WindowEngine* WindowEngine::Get(HWND hwnd) {
  if (hwnd == nullptr || !IsWindow(hwnd)) return nullptr;
  std::lock_guard<std::mutex> guard(registryLock);
  auto& slot = Registry()[hwnd];
  if (!slot) slot = std::make_unique<WindowEngine>(hwnd);
  // A destroyed engine stays in the map until its last Busy ends. Until then the window counts as
  // having none, and no second engine is made for it.
  return slot->destroyed ? nullptr : slot.get();
}

WindowEngine* WindowEngine::Find(HWND hwnd) {
  std::lock_guard<std::mutex> guard(registryLock);
  auto found = Registry().find(hwnd);
  return found == Registry().end() || found->second->destroyed ? nullptr : found->second.get();
}

void WindowEngine::UseClock(const dom::Clock* clock) { virtualClock = clock; }

WindowEngine::WindowEngine(HWND hwnd) : hwnd(hwnd) {}

WindowEngine::~WindowEngine() {
  DropView();
  // WM_SETICON does not hand the icon over to the window, so the engine remains the owner and
  // frees both.
  if (bigIcon) DestroyIcon(bigIcon);
  if (smallIcon) DestroyIcon(smallIcon);
}

void WindowEngine::SetCallback(LPSciterHostCallback cb, void* parameter) {
  callback = cb;
  callbackParameter = parameter;
}

void WindowEngine::DropView() {
  KillTimer(hwnd, kTimerId);
  // Forgotten together with the timer. A stale time that happened to equal the next document's
  // first due time would make TimersChanged return without setting a timer.
  timerDue.reset();
  KillTimer(hwnd, kCloseTimerId);
  // The view first: scripts that run while its documents close may still
  // call the host's functions, which convert through the values.
  renderer.reset();
  // The renderer, which was given a raw pointer to this view, is already gone. The reset clears
  // the member before it deletes the view, so a host call made by a closing script finds view null
  // and Root gives null.
  view.reset();
  values.reset();
}

bool WindowEngine::LoadFile(const std::u16string& url) {
  if (busy > 0) return false;  // a script cannot replace the document it runs in
  Busy guard(*this);
  DropView();
  view = std::make_unique<view::View>(view::View::Config{this, &EngineClock(), WindowDpi(hwnd)});
  values = std::make_unique<ScriptValues>(view->Runtime());
  // The variables belong to the engine and survive a change of document; each new view gets them
  // before it loads, so that they are in place when the document is read.
  for (auto& [name, value] : mediaVars) view->SetMediaVariable(name, value);
  if (view->Load(Utf8(url))) {
    // Made only after a successful load, so Proc and Busy must allow for a view without a
    // renderer. The guard above ends after this and triggers the first update.
    renderer = std::make_unique<render::WindowRenderer>(render::WindowRenderer::Config{hwnd, view.get()});
    return true;
  }
  // The former document was dropped before the attempt, so a failed load leaves the window with no
  // document at all.
  DropView();
  return false;
}

UINT WindowEngine::Notify(SCITER_CALLBACK_NOTIFICATION& notification) {
  return callback ? callback(&notification, callbackParameter) : 0;
}

// The host is asked first and may supply the data through DataReady while its callback runs. An
// answer other than LOAD_OK refuses the load; LOAD_OK without data falls back to a local file.
// Data obtained either way is announced with SC_DATA_LOADED before it is returned.
std::optional<std::string> WindowEngine::LoadData(const std::string& url, dom::ResourceKind kind) {
  std::u16string uri = Utf16(url);
  PendingLoad request{uri, std::nullopt};
  UINT answer = LOAD_OK;
  if (callback) {
    SCN_LOAD_DATA n{SC_LOAD_DATA, hwnd, reinterpret_cast<SC_LPCWSTR>(uri.c_str()), DataType(kind), Root()};
    // The list holds a pointer to a local, valid only until the matching pop after the callback. A
    // load started from inside the callback stacks on top, and DataReady answers the innermost.
    pending.push_back(&request);
    answer = Notify(reinterpret_cast<SCITER_CALLBACK_NOTIFICATION&>(n));
    pending.pop_back();
  }
  if (answer != LOAD_OK) return std::nullopt;
  // The test is whether data was supplied, not whether it has content: an empty answer from the
  // host still counts and the local file is not read.
  std::optional<std::string> data = request.data ? std::move(request.data) : ReadLocal(url);
  if (!data) return std::nullopt;
  SCN_DATA_LOADED loaded{SC_DATA_LOADED, hwnd, reinterpret_cast<SC_LPCWSTR>(uri.c_str()),
                         reinterpret_cast<SC_LPCBYTE>(data->data()), static_cast<SC_UINT>(data->size()),
                         DataType(kind), 0};
  Notify(reinterpret_cast<SCITER_CALLBACK_NOTIFICATION&>(loaded));
  return data;
}

bool WindowEngine::DataReady(const std::u16string& uri, const BYTE* data, UINT size) {
  // Data is taken only for a request the engine is waiting for.
  if (pending.empty() || pending.back()->uri != uri || (data == nullptr && size != 0)) return false;
  // Copied, so the host's buffer need only last for this call. A second answer to the same request
  // replaces the first.
  pending.back()->data = std::string(reinterpret_cast<const char*>(data), size);
  return true;
}

bool WindowEngine::SetMediaVars(const SCITER_VALUE& vars) {
  SC_UINT type = T_UNDEFINED, units = 0;
  members::ValueType(&vars, &type, &units);
  if (type != T_MAP) return false;
  SC_INT count = 0;
  members::ValueElementsCount(&vars, &count);
  for (SC_INT i = 0; i < count; ++i) {
    OwnedValue key, value;
    members::ValueNthElementKey(&vars, i, &key.value);
    members::ValueNthElementValue(&vars, i, &value.value);
    members::ValueToString(&key.value, CVT_SIMPLE);
    // Values are kept as text whatever their type, so the number 2 is stored as "2".
    members::ValueToString(&value.value, CVT_SIMPLE);
    std::string name = Utf8(TextOf(key.value));
    std::string text = Utf8(TextOf(value.value));
    // Merged into what earlier calls set; names absent from vars keep their values. Kept even
    // without a view, for LoadFile to apply.
    mediaVars[name] = text;
    if (view) {
      Busy guard(*this);
      view->SetMediaVariable(name, text);
    }
  }
  return true;
}

int WindowEngine::Attach(LPELEMENT_EVENT_PROC proc, void* tag, UINT subscription) {
  if (proc == nullptr) return SCDOM_INVALID_PARAMETER;
  // Starts as the full request, so a procedure that accepts without writing to it changes nothing.
  // The answer can only narrow the subscription: 0x300 answered with 0x900 leaves 0x100.
  UINT wanted = subscription;
  if (proc(tag, Root(), SUBSCRIPTIONS_REQUEST, &wanted)) subscription &= wanted;
  for (Handler& h : handlers) {
    // A procedure and its tag identify a handler together. Attaching the same pair again updates
    // its subscription, so it is not called twice for one event.
    if (h.proc == proc && h.tag == tag) {
      h.subscription = subscription;
      return SCDOM_OK;
    }
  }
  handlers.push_back({proc, tag, subscription});
  return SCDOM_OK;
}

int WindowEngine::Detach(LPELEMENT_EVENT_PROC proc, void* tag) {
  auto it = std::find_if(handlers.begin(), handlers.end(), [&](const Handler& h) { return h.proc == proc && h.tag == tag; });
  if (it == handlers.end()) return SCDOM_INVALID_PARAMETER;
  handlers.erase(it);
  return SCDOM_OK;
}

HELEMENT WindowEngine::Root() const {
  dom::Document* d = view ? view->MainDocument() : nullptr;
  // The handle is the address of the document's root element and is good only as long as that
  // document lives.
  return d ? reinterpret_cast<HELEMENT>(&d->Root()) : nullptr;
}

bool WindowEngine::CallHostMethod(script::Runtime&, const std::string& name, const script::Args& args,
                                  Value& result) {
  if (!values) return false;
  HostArguments argv(*values, args);
  // A handler may detach itself (or another) while it runs.
  std::vector<Handler> copy = handlers;
  for (const Handler& h : copy) {
    if ((h.subscription & HANDLE_SCRIPTING_METHOD_CALL) == 0) continue;
    // Fresh for each handler, so one that declines cannot leave its result to the next; the
    // converted arguments are shared by all of them.
    SCRIPTING_METHOD_PARAMS params{name.c_str(), argv.data(), argv.size(), {T_UNDEFINED, 0, 0}};
    const bool handled = h.proc(h.tag, Root(), HANDLE_SCRIPTING_METHOD_CALL, &params) != 0;
    // Owned before its script value is made, which can fail the script: the
    // answer moves over, and the parameters are left undefined.
    OwnedValue answer;
    std::swap(answer.value, params.result);
    // The first handler that reports the call as handled settles it. A result written by one that
    // declined is still cleared, by the destructor of answer.
    if (handled) {
      result = values->ToScript(answer.value);
      return true;
    }
  }
  return false;
}

// False means that no function was called: no document, bad arguments or an unknown name. A script
// that ran and failed still gives true, with the error text in result.
bool WindowEngine::Call(const char* name, UINT argc, const SCITER_VALUE* argv, SCITER_VALUE& result) {
  if (!view || !values || name == nullptr || (argc != 0 && argv == nullptr)) return false;
  Busy guard(*this);
  script::Runtime& rt = view->Runtime();
  std::string dotted = name;
  Value ns = view->MainNamespace();
  Value fn = rt.Lookup(ns, dotted);
  if (!fn.IsFunction()) return false;
  std::size_t dot = dotted.rfind('.');
  // The object before the last dot becomes the function's this: for "app.menu.open" the dot is at
  // 8 and self is what "app.menu" names. A name without a dot gets the main namespace.
  Value self = dot == std::string::npos ? ns : rt.Lookup(ns, dotted.substr(0, dot));
  std::vector<Value> args;
  for (UINT i = 0; i < argc; ++i) args.push_back(values->ToScript(argv[i]));
  script::Result r = rt.CallFunction(fn, self, args);
  if (r.ok) {
    values->FromScript(r.value, result);
  } else {
    // The unit UT_STRING_ERROR is what tells the host this text from a string that the function
    // returned.
    SetText(result, Utf16(r.error.Text()), UT_STRING_ERROR);
  }
  TimersChanged();
  return true;
}

void WindowEngine::Close(const char* reason) {
  if (!view) return;
  HWND window = hwnd;  // the engine may be gone once the handler has run
  bool allowed;
  {
    // Held in an inner block because its end may delete this engine; after it only the locals
    // window and allowed are used.
    Busy guard(*this);
    allowed = view->CanClose(reason);
  }
  // The document's handler may have destroyed the window itself, so the handle is checked again.
  if (allowed && IsWindow(window)) DestroyWindow(window);
}

// A timer instead of a direct call lets the script that asked return before the document is asked
// to close. Asking again before it fires only resets the same timer, so one close results.
void WindowEngine::CloseRequested() { SetTimer(hwnd, kCloseTimerId, 0, nullptr); }

LRESULT WindowEngine::Proc(UINT msg, WPARAM wParam, LPARAM lParam, BOOL& handled) {
  handled = FALSE;
  // Messages the host must always see itself: its creation, its channel, its
  // destruction and the messages it registered.
  if (msg == WM_NCCREATE || msg == WM_COPYDATA || (msg >= 0xC000 && msg <= 0xFFFF)) return 0;
  if (msg == WM_DESTROY) {
    // Set first, so that Get and Find stop giving out this engine. If script is on the stack, the
    // last Busy finishes the work; otherwise Destroyed does it here, and no member may be touched
    // afterwards.
    destroyed = true;
    if (busy == 0) Destroyed();
    return 0;
  }
  if (!view) return 0;
  LRESULT drawn = 0;
  if (renderer && renderer->Handle(msg, wParam, lParam, drawn)) {
    handled = TRUE;
    return drawn;
  }
  switch (msg) {
    case WM_CLOSE:
      // Claimed whatever the document answers, because the default handling of WM_CLOSE would
      // destroy the window without asking it.
      handled = TRUE;
      Close("by-chrome");
      return 0;
    case WM_TIMER:
      if (wParam == kTimerId) {
        handled = TRUE;
        timerDue = kFiredTimerDue;  // set afresh, or killed, for whatever is due next
        Busy guard(*this);
        view->RunTimers();
      } else if (wParam == kCloseTimerId) {
        handled = TRUE;
        // Window timers repeat, so without this a document that refuses to close would be asked
        // again and again.
        KillTimer(hwnd, kCloseTimerId);
        Close("by-code");
      }
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP: {
      // A negative state means the key was down when this message was generated.
      int mods = (GetKeyState(VK_SHIFT) < 0 ? dom::modifiers::Shift : 0) |
                 (GetKeyState(VK_CONTROL) < 0 ? dom::modifiers::Control : 0);
      Busy guard(*this);
      bool taken = msg == WM_KEYDOWN ? view->GetInput().KeyDown(static_cast<int>(wParam), mods)
                                     : view->GetInput().KeyUp(static_cast<int>(wParam), mods);
      // A key that the document does not take goes on to the host.
      handled = taken ? TRUE : FALSE;
      TimersChanged();
      return 0;
    }
    case WM_SETFOCUS:
      // An element that already has the focus keeps it when the window is activated again.
      if (!view->GetInput().Focused()) {
        Busy guard(*this);
        view->GetInput().MoveFocus(true);
      }
      return 0;
    case WM_DPICHANGED: {
      Busy guard(*this);
      // The high word carries the new DPI. The message is left unhandled, so the host can still
      // act on the window rectangle that Windows suggests.
      view->SetDpi(HIWORD(wParam));
      return 0;
    }
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      if (!info || (!minSize && !maxSize)) return 0;
      if (minSize) {
        // The limits are kept for the client area but Windows expects outer sizes. Converting at
        // each request takes in a frame changed since they were set.
        SIZE s = OuterSize(minSize->cx, minSize->cy);
        info->ptMinTrackSize = {s.cx, s.cy};
      }
      if (maxSize) {
        SIZE s = OuterSize(maxSize->cx, maxSize->cy);
        info->ptMaxTrackSize = {s.cx, s.cy};
      }
      handled = TRUE;
      return 0;
    }
    default: return 0;
  }
}

void WindowEngine::Destroyed() {
  DropView();
  // The host hears of the destruction after the view is gone but while the callback is still
  // stored.
  SCITER_CALLBACK_NOTIFICATION n{SC_ENGINE_DESTROYED, hwnd};
  Notify(n);
  // Declared outside the locked block, so the engine is deleted only after registryLock is
  // released. Destroyed must be the last thing its callers do with the engine.
  std::unique_ptr<WindowEngine> self;
  {
    std::lock_guard<std::mutex> guard(registryLock);
    auto found = Registry().find(hwnd);
    if (found != Registry().end()) {
      self = std::move(found->second);
      Registry().erase(found);
    }
  }
  // self goes here, and this with it.
}

SIZE WindowEngine::OuterSize(int width, int height) const {
  RECT r{0, 0, width, height};
  AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)));
  return {r.right - r.left, r.bottom - r.top};
}

void WindowEngine::SetWindowFrame(const std::string& frame) {
  LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
  LONG_PTR changed = frame == "standard" ? style | WS_CAPTION : style & ~static_cast<LONG_PTR>(WS_CAPTION | WS_THICKFRAME);
  if (changed == style) return;
  SetWindowLongPtrW(hwnd, GWL_STYLE, changed);
  // Windows keeps the old frame metrics after a style change until SWP_FRAMECHANGED makes it
  // recompute them. The zero position and size are ignored because of the other flags.
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void WindowEngine::SetWindowCaption(const std::u16string& caption) { SetWindowTextW(hwnd, Wide(caption)); }

void WindowEngine::SetWindowIcon(const std::string& url) {
  std::optional<std::string> data = LoadData(url, dom::ResourceKind::Image);
  if (!data) return;
  HICON big = IconFrom(*data, GetSystemMetrics(SM_CXICON));
  HICON small = IconFrom(*data, GetSystemMetrics(SM_CXSMICON));
  // Both sizes or neither: if one cannot be made, the other is freed and the window keeps its
  // present icons.
  if (!big || !small) {
    if (big) DestroyIcon(big);
    if (small) DestroyIcon(small);
    return;
  }
  SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
  // The old icons are freed only once the window has the new ones, so it never refers to a
  // destroyed handle.
  if (bigIcon) DestroyIcon(bigIcon);
  if (smallIcon) DestroyIcon(smallIcon);
  bigIcon = big;
  smallIcon = small;
}

void WindowEngine::SetWindowMinSize(int width, int height) { minSize = SIZE{width, height}; }
void WindowEngine::SetWindowMaxSize(int width, int height) { maxSize = SIZE{width, height}; }

void WindowEngine::MoveWindow(int x, int y, int width, int height, bool clientArea) {
  if (clientArea) {
    RECT r{0, 0, width, height};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE)));
    // The frame offsets are negative. With 8-pixel borders and a 31-pixel top, a 400 by 300 client
    // area at 100, 100 gives an outer window at 92, 69 of 416 by 339.
    x += r.left;
    y += r.top;
    width = r.right - r.left;
    height = r.bottom - r.top;
  }
  SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

int WindowEngine::WindowBox(const std::string& part, const std::string& edge, const std::string& relativeTo) {
  RECT r{};
  if (edge == "client") {
    GetClientRect(hwnd, &r);
    // The client rectangle starts at 0, 0, so it is shifted to screen coordinates, which
    // GetWindowRect gives already. Both cases then share the step below.
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    OffsetRect(&r, origin.x, origin.y);
  } else {
    GetWindowRect(hwnd, &r);
  }
  // Measured from the outer corner for the client area as well, which then yields the thickness of
  // the frame on the left and at the top.
  if (relativeTo == "self") {
    RECT w{};
    GetWindowRect(hwnd, &w);
    OffsetRect(&r, -w.left, -w.top);
  }
  return render::Rect{double(r.left), double(r.top), double(r.right - r.left), double(r.bottom - r.top)}.Part(part);
}

int WindowEngine::ElementBox(const dom::Element& element, const std::string& part, const std::string& edge,
                             const std::string& relativeTo) {
  const std::optional<render::Rect> box = renderer ? renderer->BoxOf(element, edge) : std::nullopt;
  if (!box) return 0;
  // Stays at zero unless screen coordinates are asked for, so for any other word but "self" the
  // renderer's box is used unmoved.
  POINT origin{0, 0};
  if (relativeTo == "screen") ClientToScreen(hwnd, &origin);
  // Relative to itself an element starts at 0, 0.
  return (relativeTo == "self" ? box->Moved(-box->x, -box->y) : box->Moved(origin.x, origin.y)).Part(part);
}

void WindowEngine::UpdateLayout() {
  if (renderer) renderer->Update();
}

bool WindowEngine::Launch(const std::string& url) {
  std::u16string wide = Utf16(url);
  auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, L"open", Wide(wide), nullptr, nullptr, SW_SHOWNORMAL));
  // ShellExecuteW reports success by a value above 32; lower ones are error codes.
  return result > 32;
}

void WindowEngine::TimersChanged() {
  if (!view || virtualClock) return;  // a virtual clock moves only when the test says so
  std::optional<std::int64_t> due = view->Timers().NextDue();
  // After a timer has fired, timerDue holds kFiredTimerDue, which differs from every due time and
  // from none, so this does not return early then.
  if (due == timerDue) return;
  timerDue = due;
  if (!due) {
    KillTimer(hwnd, kTimerId);
    return;
  }
  // An overdue timer gets delay 0: due 5000 at time 5300 gives 0, at time 4200 it gives 800. The
  // cap below keeps long delays within what SetTimer takes; the timer then fires early and is set
  // again for the rest.
  std::int64_t delay = std::max<std::int64_t>(0, *due - EngineClock().NowMs());
  SetTimer(hwnd, kTimerId, static_cast<UINT>(std::min<std::int64_t>(delay, 0x7FFFFFFF)), nullptr);
}

void WindowEngine::ScriptFailed(const std::string& text) {
  std::u16string wide = Utf16("scrt: " + text + "\n");
  OutputDebugStringW(Wide(wide));
}

}  // namespace scrt::window
