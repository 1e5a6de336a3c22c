// The UI thread: its set-up and tear-down, the message loop, the window
// procedure and the tasks, and the failure path that every escaping error takes.
#include <engine/components>
#include <engine/sapi>
#include <engine/winapi>

namespace components {
namespace {

constexpr const char* kSource = "engine/core";

void LogFailure(std::int32_t line, const std::exception& e) { qiv::logging::LogAt({kSource, line}, qiv::logging::LogLevel::Debug, e.what()); }
void LogUnknownFailure(std::int32_t line) { qiv::logging::LogAt({kSource, line}, qiv::logging::LogLevel::Debug, "Unknown error"); }

}  // namespace

// Init refuses a config that fails this test before it stores any of it. The later steps and the
// handlers then use these handles without testing them again.
bool Core::Config::IsValid() const {
  return module != nullptr && IsNonNullGuid(channelToken) && replyPipe != nullptr && runningEvent != nullptr &&
         processedEvent != nullptr && readRequestEvent != nullptr && responseReadyEvent != nullptr && ui.IsValid();
}

Core& Core::Instance() {
  static Core core;
  return core;
}

Core::~Core() { Uninit(); }

// Runs the whole life of the UI on the calling thread. StartUi is posted and not called, so it
// runs from the message loop, where a failure takes the path through OnWindowMessage. The loop
// ends when OnDestroy posts the quit message. Errors from Init or the loop are logged and do not
// reach the caller, and Uninit follows in either case.
void Core::Main(Config&& given) {
  Core& core = Instance();
  try {
    core.Init(std::move(given));
    core.PostTask([] { Instance().StartUi(); });
    MSG message;
    while (CheckedGetMessageW(&message, nullptr, 0, 0) != 0) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  } catch (const std::exception& e) {
    LogFailure(66, e);
  } catch (...) {
    LogUnknownFailure(66);
  }
  core.Uninit();
}

void Core::Init(Config&& given) {
  if (config) qiv::error::Raise({kSource, 322}, qiv::error::InvalidState);
  qiv::logging::LogAt({kSource, 323}, qiv::logging::LogLevel::Info, [&] { return "Init " + given.name; });
  if (!given.IsValid()) qiv::error::Raise({kSource, 324}, qiv::error::InvalidArgument);
  // A failure in any later step undoes the earlier ones through Uninit.
  ScopeGuard rollback([this] { Uninit(); });
  // Stored before the steps, which read it, and because Uninit does nothing while there is no
  // config.
  config = std::move(given);
  InitDpiAware();
  InitOleSetup();
  InitBuffers();
  OpenResourceArchive();
  InitTaskQueue();
  RegisterTaskMessage();
  SetGlobalEngineOptions();
  InitWindowClass();
  // Comes last because the window procedure gets messages before creation returns, and these
  // already use the DPI set-up and the task message.
  CreateMainWindow(0, 0);
  rollback.Dismiss();
}

void Core::InitDpiAware() { dpiAware.Init({config->name + ".DpiAware"}); }

void Core::InitOleSetup() { oleSetup.Init({config->name + ".OleSetup"}); }

void Core::InitBuffers() {
  transmitBuffer.Init({config->name + ".TransmitBuffer", config->bufferSize});
  receiveBuffer.Init({config->name + ".ReceiveBuffer", config->bufferSize});
}

void Core::OpenResourceArchive() {
  archive = CheckedSciterOpenArchive(config->ui.archive.data, config->ui.archive.size);
}

void Core::InitTaskQueue() { taskQueue.Init({config->name + ".TaskQueue", config->taskQueueSize}); }

void Core::RegisterTaskMessage() {
  // Windows gives equal names the same message number, so a new GUID in the name keeps another
  // window's messages from being taken for tasks.
  taskMessage = CheckedRegisterWindowMessageW(MakeTaskMessageName(NewGuid()).c_str());
}

void Core::SetGlobalEngineOptions() {
  const bool debug = config->ui.debug;
  CheckedSciterSetOption(nullptr, SCITER_SET_SCRIPT_RUNTIME_FEATURES,
                         static_cast<SC_UINT_PTR>(debug ? ALLOW_SYSINFO | ALLOW_SOCKET_IO : ALLOW_SYSINFO));
  CheckedSciterSetOption(nullptr, SCITER_SET_GFX_LAYER,
                         static_cast<SC_UINT_PTR>(config->ui.useDirect2D ? GFX_LAYER_D2D : GFX_LAYER_WARP));
  CheckedSciterSetOption(nullptr, SCITER_SET_PX_AS_DIP, static_cast<SC_UINT_PTR>(1));
  CheckedSciterSetOption(nullptr, SCITER_SET_UX_THEMING, static_cast<SC_UINT_PTR>(1));
  CheckedSciterSetOption(nullptr, SCITER_SET_DEBUG_MODE, static_cast<SC_UINT_PTR>(debug ? 1 : 0));
}

void Core::InitWindowClass() {
  WindowClass::Config classConfig;
  classConfig.name = config->name + ".WindowClass";
  classConfig.wc.style = CS_HREDRAW | CS_VREDRAW;
  classConfig.wc.lpfnWndProc = &Core::WindowProcedure;
  classConfig.wc.hInstance = config->module;
  classConfig.wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // A system colour used as a class brush is given as its index plus one: COLOR_WINDOW is 5, so
  // the value is 6.
  classConfig.wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  classConfig.id = config->windowClassId;
  windowClass.Init(std::move(classConfig));
}

void Core::CreateMainWindow(std::int32_t width, std::int32_t height) {
  window = windowClass.MakeWindow({config->ui.windowStyle, 0, 0, width, height, this});
  // A failure among the window's first messages took the failure path before
  // the handle was known. Such a window cannot serve: the start fails, instead
  // of running a UI that is already shutting down.
  if (shuttingDown) {
    // The handle is copied and the field emptied first, because DestroyWindow delivers WM_DESTROY
    // before it returns.
    const HWND failed = *window;
    window.reset();
    DestroyWindow(failed);
    qiv::error::Raise({kSource, 330}, qiv::error::OperationFailed);
  }
}

// The order matters: both callbacks must be in place before the load, since the page's files are
// served through OnLoadData, and the brand must be set before style sheets can test it. The
// running event is set first, so it tells that the loop is running, not that the page has loaded.
void Core::StartUi() {
  CheckedSetEvent(config->runningEvent);
  SAPI()->SciterSetCallback(*window, &Core::HostProcedure, this);
  CheckedSciterWindowAttachEventHandler(*window, &Core::ElementProcedure, this, static_cast<SC_UINT>(HANDLE_ALL));
  sciter::value media;
  media.set_item(L"brand", sciter::value::from_string(config->ui.brand));
  CheckedSciterSetMediaVars(*window, media.get());
  CheckedSciterLoadFile(*window, config->ui.startUrl.c_str());
}

// The task stays in the queue and the message carries only its ticket: the id in wParam, the
// generation in lParam. OnWindowMessage hands both back to the queue. It needs the window and the
// task message, so it can be used only after Init.
void Core::PostTask(const std::function<void()>& task) {
  const TaskQueue::Ticket ticket = taskQueue.Post(task);
  CheckedPostMessageW(*window, *taskMessage, static_cast<WPARAM>(ticket.id), static_cast<LPARAM>(ticket.generation));
}

void Core::CloseResourceArchive() noexcept {
  if (archive) CheckedSciterCloseArchive(*archive);
  archive.reset();
}

void Core::ResetBuffers() noexcept {
  receiveBuffer.Reset();
  transmitBuffer.Reset();
}

// Takes things down in the reverse order of Init. The config marks an initialised core and is
// cleared last, so a further call, from Main after a rollback or from the destructor, returns at
// once.
void Core::Uninit() noexcept {
  if (!config) return;
  pendingRequest.reset();
  closeDecisions = 0;
  heldReply.reset();
  shuttingDown = false;
  messageBoxHook.reset();
  window.reset();
  windowClass.Uninit();
  taskMessage.reset();
  taskQueue.Uninit();
  CloseResourceArchive();
  ResetBuffers();
  oleSetup.Uninit();
  dpiAware.Uninit();
  config.reset();
}

LRESULT CALLBACK Core::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return CallWithExceptionBarrier<LRESULT>([&] { return Instance().OnWindowMessage(window, message, wParam, lParam); });
}

LRESULT Core::OnWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    // The engine would let the page's closing rules refuse the close; once the
    // UI shuts down they have no say, and the default handling destroys the window.
    if (message == WM_CLOSE && shuttingDown) return DefWindowProcW(hwnd, message, wParam, lParam);
    // Only a close is a decision: other messages, the UI's busiest path, need no guard.
    std::optional<ScopeGuard> decided;
    // The count rises before the engine sees the close. The guard ends the decision when the try
    // block is left, by a return or by an exception, and so before the handlers below start a
    // shutdown.
    if (message == WM_CLOSE) {
      ++closeDecisions;
      decided.emplace([this] { EndCloseDecision(); });
    }
    SC_BOOL handled = FALSE;
    // The engine goes first; the cases below see only what it left unhandled.
    const LRESULT engineResult = CheckedSciterProcND(hwnd, message, wParam, lParam, &handled);
    if (handled == TRUE) return engineResult;
    switch (message) {
      case WM_DESTROY:
        OnDestroy();
        return 0;
      case WM_COPYDATA:
        return OnCopyData(*reinterpret_cast<const COPYDATASTRUCT*>(lParam));
      case WM_NCCREATE:
        // Windows accepts this request only during WM_NCCREATE. The default handling must still
        // follow, because a result of 0 here would make the window's creation fail.
        dpiAware.EnableNonClientScaling(hwnd);
        return DefWindowProcW(hwnd, message, wParam, lParam);
      default:
        break;
    }
    // The number is known only at run time, so it cannot be a case label.
    if (taskMessage && message == *taskMessage) {
      taskQueue.Run(static_cast<std::uint32_t>(wParam), static_cast<std::uint32_t>(lParam));
      return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  } catch (const std::exception& e) {
    LogFailure(105, e);
  } catch (...) {
    LogUnknownFailure(105);
  }
  OnExceptionRaised();
  // Hands out the stored result once and puts 0 back, so a later failure in another message does
  // not return it again.
  return std::exchange(failedCallResult, 0);
}

// Guards run in reverse order of declaration: the mark is set first, then the close is posted.
// OnWindowMessage thus finds the mark when WM_CLOSE arrives and lets the default handling destroy
// the window.
void Core::OnRequestEngineShutdown() {
  ScopeGuard close([this] { PostClose(); });
  ScopeGuard mark([this] { MarkShuttingDown(); });
}

// Read from the bottom up: mark the shutdown, send a held reply and answer a call still pending
// with Closed, then end the message loop.
void Core::OnDestroy() {
  ScopeGuard quit([] { PostQuitMessage(0); });
  ScopeGuard answer([this] {
    SendHeldReply();
    if (IsCallPending()) SendEmptyResponse(ResponseType::Closed);
  });
  ScopeGuard mark([this] { MarkShuttingDown(); });
}

// Runs from the bottom up: mark, detach the element handler, answer a pending call with Closed,
// post the close. Once the mark is set, further failures return at the first line, so the shutdown
// is started once.
void Core::OnExceptionRaised() noexcept {
  if (shuttingDown || !config) return;
  // While the window is being created there is none yet to detach from or to
  // close: the mark alone makes its creation fail.
  ScopeGuard close([this] {
    if (window) PostClose();
  });
  ScopeGuard answer([this] {
    if (IsCallPending()) SendEmptyResponse(ResponseType::Closed);
  });
  ScopeGuard detach([this] {
    if (window) CheckedSciterWindowDetachEventHandler(*window, &Core::ElementProcedure, this);
  });
  ScopeGuard mark([this] { MarkShuttingDown(); });
}

void Core::MarkShuttingDown() {
  // Set before the event is reset, so the mark holds even if that call fails.
  shuttingDown = true;
  CheckedResetEvent(config->runningEvent);
}

// Posted, not sent, so the window is not destroyed underneath the handler that asked for it.
void Core::PostClose() { CheckedPostMessageW(*window, WM_CLOSE, 0, 0); }

}  // namespace components
