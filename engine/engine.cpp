// The installer thread's half of the channel: it starts the UI thread, sends
// one request at a time and takes the reply. A wait for the UI thread also ends
// when that thread ends, so a UI that is gone never holds the installer.
#include <engine/components>
#include <engine/winapi>

#include <pthread.h>

namespace components {
namespace {

constexpr const char* kSource = "engine/engine";
constexpr std::wstring_view kSyscallPrefix = L"Syscall.";

HANDLE NativeHandle(std::thread& thread) { return static_cast<HANDLE>(pthread_gethandle(thread.native_handle())); }

}  // namespace

bool Engine::Config::IsValid() const { return module != nullptr && ui.IsValid(); }

namespace {
Engine* made = nullptr;
}

Engine& Engine::Instance() {
  static Engine engine;
  made = &engine;
  return engine;
}

Engine* Engine::Existing() { return made; }

void Engine::Abandon() noexcept {
  if (thread && thread->joinable()) thread->detach();
  thread.reset();
  Reset();
}

Engine::~Engine() { Reset(); }

bool Engine::IsRunning() const {
  return events && WaitForSingleObject(events->runningEvent, 0) == WAIT_OBJECT_0;
}

void Engine::Init(Config&& given) {
  if (config) qiv::error::Raise({kSource, 62}, qiv::error::InvalidState);
  if (!ScrtLdr::Instance().IsInitialized()) qiv::error::Raise({kSource, 63}, qiv::error::InvalidState);
  qiv::logging::LogAt({kSource, 64}, qiv::logging::LogLevel::Info, [&] { return "Init " + given.name; });
  if (!given.IsValid()) qiv::error::Raise({kSource, 65}, qiv::error::InvalidArgument);
  ScopeGuard rollback([this] { Reset(); });
  config = std::move(given);
  CreateBuffers();
  CreateGuids();
  StoreWindowClassName();
  CreateReplyPipe();
  CreateEvents();
  StartThread();
  rollback.Dismiss();
}

void Engine::CreateBuffers() {
  transmitBuffer.Init({config->name + ".TransmitBuffer", config->bufferSize});
  receiveBuffer.Init({config->name + ".ReceiveBuffer", config->bufferSize});
}

void Engine::CreateGuids() {
  windowClassId = NewGuid();
  channelToken = NewGuid();
}

void Engine::StoreWindowClassName() { windowClassName = MakeWindowClassName(*windowClassId); }

void Engine::CreateReplyPipe() { replyPipe = ReplyPipe::Create(config->bufferSize); }

void Engine::CreateEvents() { events = ChannelEvents::Create(); }

void Engine::StartThread() {
  Core::Config core;
  core.name = config->name + ".Core";
  core.module = config->module;
  core.bufferSize = config->bufferSize;
  core.windowClassId = *windowClassId;
  core.channelToken = *channelToken;
  core.replyPipe = replyPipe->writeEnd;
  core.runningEvent = events->runningEvent;
  core.processedEvent = events->processedEvent;
  core.readRequestEvent = events->readRequestEvent;
  core.responseReadyEvent = events->responseReadyEvent;
  core.timeoutMs = config->timeoutMs;
  core.taskQueueSize = config->taskQueueSize;
  core.ui = config->ui;
  thread.emplace(&Core::Main, std::move(core));
  const HANDLE handle = NativeHandle(*thread);
  SetThreadPriority(handle, THREAD_PRIORITY_ABOVE_NORMAL);
  qiv::logging::LogAt({kSource, 259}, qiv::logging::LogLevel::Info,
                      [&] { return "Thread Priority: " + ThreadPriorityName(handle); });
  DWORD result = 0;
  if (!WaitForEvent(events->runningEvent, config->timeoutMs, result))
    qiv::error::Raise({kSource, 262}, qiv::error::OperationFailed);
  qiv::logging::LogAt({kSource, 263}, qiv::logging::LogLevel::Info, "----- Engine Running -----");
}

bool Engine::WaitForEvent(HANDLE event, DWORD timeoutMs, DWORD& result) const {
  const HANDLE handles[] = {event, NativeHandle(const_cast<std::thread&>(*thread))};
  result = WaitForMultipleObjects(2, handles, FALSE, timeoutMs);
  return result == WAIT_OBJECT_0;
}

std::vector<std::wstring> Engine::Call(const std::wstring& name, const std::vector<std::wstring>& arguments) {
  if (!config) qiv::error::Raise({kSource, 84}, qiv::error::InvalidState);
  if (name.empty()) qiv::error::Raise({kSource, 85}, qiv::error::InvalidArgument);
  // The reply is read as soon as the request is taken, so the reader is known
  // to be waiting before the request goes out: an answer given while the
  // request is still being handled is written at once. The promise is made in
  // the same step that tests that the UI runs; a request that is not sent or
  // not taken takes it back, so that no late answer is written unread.
  ScopeGuard unread([this] { CheckedResetEvent(events->readRequestEvent); });
  if (SignalObjectAndWait(events->readRequestEvent, events->runningEvent, 0, FALSE) != WAIT_OBJECT_0)
    qiv::error::Raise({kSource, 86}, qiv::error::OperationFailed);
  const bool prefixed = name.compare(0, kSyscallPrefix.size(), kSyscallPrefix) == 0;
  const std::wstring function = prefixed ? name : std::wstring(kSyscallPrefix) + name;
  ComposeCallRequest(transmitBuffer, *channelToken, function, arguments);
  Exchange(unread);
  const Reply reply = ReadReply(receiveBuffer);
  if (!IsValidResponseType(reply.type)) qiv::error::Raise({kSource, 99}, qiv::error::OperationFailed);
  if (reply.type == ResponseType::Closed) qiv::error::Raise({kSource, 116}, qiv::error::OperationFailed);
  return reply.results;
}

void Engine::Exchange(ScopeGuard& unread) {
  // An answer written while the request was handled is in the pipe by now, and
  // its reader's promise was kept without being taken back.
  if (Send() == kAnsweredInMessage) {
    unread.Dismiss();
    TakeReply(replyPipe->readEnd, receiveBuffer);
    return;
  }
  AwaitTaken();
  unread.Dismiss();
  Receive();
}

void Engine::Transmit() {
  Send();
  AwaitTaken();
}

LRESULT Engine::Send() {
  if (!config) qiv::error::Raise({kSource, 140}, qiv::error::InvalidState);
  if (transmitBuffer.IsEmpty()) qiv::error::Raise({kSource, 141}, qiv::error::OperationFailed);
  if (window == nullptr) window = CheckedFindWindowExW(nullptr, nullptr, windowClassName.c_str(), nullptr);
  const Region request = transmitBuffer.GetData();
  COPYDATASTRUCT message{0, request.size, const_cast<std::uint8_t*>(request.data)};
  DWORD_PTR result = 0;
  CheckedSendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&message),
                             SMTO_NOTIMEOUTIFNOTHUNG | SMTO_ERRORONEXIT, config->timeoutMs, &result);
  return static_cast<LRESULT>(result);
}

void Engine::AwaitTaken() {
  DWORD result = 0;
  if (!WaitForEvent(events->processedEvent, config->timeoutMs, result)) {
    const DWORD error = GetLastError();
    // The UI thread ended without taking the request: there is nobody left to wait for.
    if (result == WAIT_OBJECT_0 + 1) qiv::error::Raise({kSource, 168}, qiv::error::OperationFailed);
    qiv::error::Raise({kSource, 168}, qiv::error::Win32, static_cast<std::int32_t>(error));
  }
}

void Engine::Receive() {
  if (!config) qiv::error::Raise({kSource, 172}, qiv::error::InvalidState);
  DWORD result = 0;
  if (!WaitForEvent(events->responseReadyEvent, INFINITE, result)) {
    const DWORD error = GetLastError();
    if (result == WAIT_OBJECT_0 + 1) qiv::error::Raise({kSource, 116}, qiv::error::OperationFailed);
    qiv::error::Raise({kSource, 177}, qiv::error::Win32, static_cast<std::int32_t>(error));
  }
  TakeReply(replyPipe->readEnd, receiveBuffer);
}

void Engine::ResetEngineThread() noexcept {
  if (!thread) return;
  try {
    ScopeGuard join([this] {
      if (thread->joinable()) thread->join();
      qiv::logging::LogAt({kSource, 273}, qiv::logging::LogLevel::Info, "----- Engine Offline -----");
    });
    if (IsRunning()) {
      ComposeShutdownRequest(transmitBuffer, *channelToken);
      Transmit();
    }
  } catch (const std::exception& e) {
    qiv::logging::LogAt({kSource, 280}, qiv::logging::LogLevel::Debug, e.what());
  } catch (...) {
    qiv::logging::LogAt({kSource, 280}, qiv::logging::LogLevel::Debug, "Unknown error");
  }
  thread.reset();
}

void Engine::CloseEvents() noexcept {
  if (events) events->Close();
  events.reset();
}

void Engine::CloseReplyPipe() noexcept {
  if (replyPipe) replyPipe->Close();
  replyPipe.reset();
}

void Engine::ClearGuids() noexcept {
  channelToken.reset();
  windowClassId.reset();
}

void Engine::ResetBuffers() noexcept {
  receiveBuffer.Reset();
  transmitBuffer.Reset();
}

void Engine::Reset() noexcept {
  if (!config) return;
  ResetEngineThread();
  CloseEvents();
  CloseReplyPipe();
  window = nullptr;
  windowClassName.clear();
  ClearGuids();
  ResetBuffers();
  config.reset();
}

std::string ThreadPriorityName(HANDLE thread) {
  switch (GetThreadPriority(thread)) {
    case THREAD_PRIORITY_IDLE: return "IDLE";
    case THREAD_PRIORITY_LOWEST: return "LOWEST";
    case THREAD_PRIORITY_BELOW_NORMAL: return "BELOW_NORMAL";
    case THREAD_PRIORITY_NORMAL: return "NORMAL";
    case THREAD_PRIORITY_ABOVE_NORMAL: return "ABOVE_NORMAL";
    case THREAD_PRIORITY_HIGHEST: return "HIGHEST";
    case THREAD_PRIORITY_TIME_CRITICAL: return "TIME_CRITICAL";
    default: return "Unknown";
  }
}

}  // namespace components
