// The UI side of the request channel: taking a request in, calling the page's
// script function, and writing the page's answer into the reply pipe.
#include <engine/components>
#include <engine/sapi>
#include <engine/winapi>

namespace components {
namespace {
constexpr const char* kSource = "engine/core";
}

LRESULT Core::OnCopyData(const COPYDATASTRUCT& message) {
  if (shuttingDown) return 0;
  if (!CarriesChannelToken(message, config->channelToken)) return 0;
  const RequestType type = TakeRequest(message, receiveBuffer);
  if (!IsValidRequestType(type)) qiv::error::Raise({kSource, 579}, qiv::error::OperationFailed);
  pendingRequest = type;
  if (type == RequestType::Shutdown) {
    CheckedSetEvent(config->processedEvent);
    PostTask([] { Instance().OnRequestEngineShutdown(); });
    return 0;
  }
  // The call runs right here, as the task would, with no message going round
  // the queue, and its sender is released when it returns: a page that
  // answers at once has its answer taken with no further wait or signal.
  senderHeld = true;
  answeredInMessage = false;
  // A call that fails still lets its sender know that the request was taken
  // before the failure path answers it, or that its answer is in the pipe
  // already; the window procedure hands this on once the failure path has
  // run, so that the sender's next command finds the UI stopped.
  ScopeGuard failed([this] {
    if (senderHeld) failedCallResult = ReleaseSender();
  });
  ProcessCallRequest();
  return senderHeld ? ReleaseSender() : 0;
}

void Core::ProcessCallRequest() {
  if (!config) qiv::error::Raise({kSource, 344}, qiv::error::InvalidState);
  const CallRequest request = ReadCallRequest(receiveBuffer);
  std::string name;
  ToNarrow(request.function, name);
  receiveBuffer.SetRange(0, 0);
  CallScriptFunction(name, request.arguments);
}

void Core::CallScriptFunction(const std::string& name, const std::vector<std::wstring>& arguments) {
  if (!config) qiv::error::Raise({kSource, 354}, qiv::error::InvalidState);
  if (name.empty()) qiv::error::Raise({kSource, 386}, qiv::error::InvalidArgument);
  // The values own their engine records: they are released on every way out.
  std::vector<sciter::value> values;
  values.reserve(arguments.size());
  for (const std::wstring& argument : arguments) values.push_back(sciter::value::from_string(argument));
  std::vector<SCITER_VALUE> records;
  records.reserve(values.size());
  for (const sciter::value& v : values) records.push_back(*v.get());
  sciter::value result;
  const SC_BOOL called = CheckedSciterCall(*window, name.c_str(), static_cast<SC_UINT>(records.size()),
                                           records.empty() ? nullptr : records.data(), result.get());
  if (result.is_error_string()) {
    qiv::logging::LogAt({kSource, 395}, qiv::logging::LogLevel::Debug,
                        [&] { return qiv::logging::WideToUtf8(result.to_string()); });
  }
  if (called == TRUE && !result.is_error_string()) return;
  qiv::error::Raise({kSource, 398}, qiv::error::OperationFailed);
}

void Core::SendResponse(ResponseType type, const std::vector<std::wstring>& strings) {
  if (!pendingRequest) qiv::error::Raise({kSource, 1197}, qiv::error::OperationFailed);
  if (!config) qiv::error::Raise({kSource, 344}, qiv::error::InvalidState);
  try {
    ComposeReply(transmitBuffer, type, strings);
  } catch (...) {
    // An answer that cannot be composed still ends the call: the waiting
    // installer learns at once that it failed, and the page goes on.
    ComposeReply(transmitBuffer, ResponseType::Closed, EmptyStringList());
    Transmit();
    pendingRequest.reset();
    throw;
  }
  Transmit();
  pendingRequest.reset();
}

void Core::SendEmptyResponse(ResponseType type) {
  static const std::vector<std::wstring> empty;
  SendResponse(type, empty);
}

void Core::Transmit() {
  if (!config) qiv::error::Raise({kSource, 349}, qiv::error::InvalidState);
  if (transmitBuffer.IsEmpty()) qiv::error::Raise({kSource, 365}, qiv::error::OperationFailed);
  // The sender of a call still held in its message promised to read before it
  // sent: its reader is known to be waiting, and it withdraws the promise
  // itself if its request is not taken.
  if (!senderHeld && WaitForSingleObject(config->readRequestEvent, config->timeoutMs) != WAIT_OBJECT_0)
    qiv::error::Raise({kSource, 370}, qiv::error::OperationFailed);
  // The pipe holds a whole block, so the write completes before the reader
  // looks, and the reader is woken only when there is a whole reply to take.
  const Region reply = transmitBuffer.GetData();
  DWORD written = 0;
  CheckedWriteFile(config->replyPipe, reply.data, reply.size, &written, nullptr);
  if (written < reply.size) qiv::error::Raise({kSource, 381}, qiv::error::OperationFailed);
  // The sender still held in the message learns of its answer from the message itself.
  if (senderHeld) {
    answeredInMessage = true;
    return;
  }
  CheckedSetEvent(config->responseReadyEvent);
}

// What the held sender is released with: its answer is already in the pipe, or
// else it is told that its request was taken and waits for the answer.
LRESULT Core::ReleaseSender() {
  senderHeld = false;
  if (answeredInMessage) return kAnsweredInMessage;
  CheckedSetEvent(config->processedEvent);
  return 0;
}

// Lets the installer go on while the call is still running, before anything
// that may keep the call for long, such as a modal loop.
void Core::ReleaseSenderEarly() {
  if (senderHeld) ReplyMessage(ReleaseSender());
}

bool Core::IsCallPending() const { return pendingRequest == RequestType::Call; }

// A page that lets the window close reports the close to the waiting call
// first. Sent at once, that answer would let the installer send its next
// command while the window still runs and is about to go, a command that
// then fails on the dying window. So the answer waits for the decision: an
// allowed close sends it from OnDestroy once the UI is marked as shutting
// down; a refused one sends it here.
void Core::EndCloseDecision() {
  if (--closeDecisions == 0) SendHeldReply();
}

void Core::SendHeldReply() {
  if (!heldReply) return;
  const std::vector<std::wstring> strings = std::move(*heldReply);
  heldReply.reset();
  if (IsCallPending()) SendResponse(ResponseType::Result, strings);
}

}  // namespace components
