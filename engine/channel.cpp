#include <engine/components>
#include <engine/winapi>

#include <cstring>

namespace components {
namespace {

constexpr std::uint32_t kTokenSize = 16;
// The type byte and the u32 count in front of a reply's strings.
constexpr std::uint32_t kReplyHeaderSize = 5;

void BeginMessage(Superblock& block) { block.SetRange(0, 0); }

// A string ends at its first zero unit: one inside would split it at the
// reader and put every later string, and the next message, out of step.
void WriteStrings(WriteBuffer& out, const StringList& strings) {
  for (const std::wstring& text : strings) {
    if (text.find(L'\0') != std::wstring::npos) qiv::error::Raise({"engine/channel", 19}, qiv::error::InvalidArgument);
  }
  out.WriteValue(static_cast<std::uint32_t>(strings.size()));
  for (const std::wstring& text : strings) out.WriteString(text);
}

// No room is reserved by the stated count: each string takes at least its zero
// unit, so a forged count runs out of data long before it could exhaust memory.
StringList ReadStrings(ReadBuffer& in) {
  std::uint32_t count = 0;
  in.ReadValue(count);
  StringList strings;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::wstring text;
    in.ReadString(text);
    strings.push_back(std::move(text));
  }
  return strings;
}

}  // namespace

bool IsValidRequestType(RequestType type) { return type == RequestType::Call || type == RequestType::Shutdown; }

bool IsValidResponseType(ResponseType type) { return type == ResponseType::Result || type == ResponseType::Closed; }

void ComposeCallRequest(Superblock& transmit, const GUID& channelToken, const std::wstring& function,
                        const StringList& arguments) {
  BeginMessage(transmit);
  transmit.WriteGuid(channelToken);
  transmit.WriteValue(RequestType::Call);
  WriteBuffer out(&transmit);
  out.WriteString(function);
  WriteStrings(out, arguments);
}

void ComposeShutdownRequest(Superblock& transmit, const GUID& channelToken) {
  BeginMessage(transmit);
  transmit.WriteGuid(channelToken);
  transmit.WriteValue(RequestType::Shutdown);
}

bool CarriesChannelToken(const COPYDATASTRUCT& message, const GUID& channelToken) {
  if (message.lpData == nullptr || message.cbData < kRequestHeaderSize) return false;
  GUID token;
  std::memcpy(&token.Data1, static_cast<const std::uint8_t*>(message.lpData), 4);
  std::memcpy(&token.Data2, static_cast<const std::uint8_t*>(message.lpData) + 4, 2);
  std::memcpy(&token.Data3, static_cast<const std::uint8_t*>(message.lpData) + 6, 2);
  std::memcpy(token.Data4, static_cast<const std::uint8_t*>(message.lpData) + 8, 8);
  return GuidEquals(token, channelToken);
}

RequestType TakeRequest(const COPYDATASTRUCT& message, Superblock& receive) {
  BeginMessage(receive);
  receive.WriteBytes(static_cast<const std::uint8_t*>(message.lpData) + kTokenSize, message.cbData - kTokenSize);
  RequestType type;
  receive.ReadValue(type);
  return type;
}

CallRequest ReadCallRequest(Superblock& receive) {
  ReadBuffer in(&receive);
  CallRequest request;
  in.ReadString(request.function);
  request.arguments = ReadStrings(in);
  return request;
}

void ComposeReply(Superblock& transmit, ResponseType type, const StringList& results) {
  BeginMessage(transmit);
  transmit.WriteValue(type);
  WriteBuffer out(&transmit);
  WriteStrings(out, type == ResponseType::Closed ? EmptyStringList() : results);
}

std::optional<std::uint32_t> CompleteReplySize(const Region& bytes) {
  if (bytes.data == nullptr || bytes.size == 0) return std::nullopt;
  const auto type = static_cast<ResponseType>(bytes.data[0]);
  // A reader refuses any other type at its first byte; there is nothing more to wait for.
  if (!IsValidResponseType(type)) return 1;
  if (bytes.size < kReplyHeaderSize) return std::nullopt;
  if (type == ResponseType::Closed) return kReplyHeaderSize;
  std::uint32_t count;
  std::memcpy(&count, bytes.data + 1, 4);
  std::uint32_t at = kReplyHeaderSize;
  for (std::uint32_t i = 0; i < count; ++i) {
    for (;;) {
      if (bytes.size - at < 2) return std::nullopt;
      const bool zero = bytes.data[at] == 0 && bytes.data[at + 1] == 0;
      at += 2;
      if (zero) break;
    }
  }
  return at;
}

void TakeReply(HANDLE readEnd, Superblock& receive) {
  BeginMessage(receive);
  const MutableRegion block = receive.GetBlock();
  DWORD read = 0;
  CheckedReadFile(readEnd, block.data, block.size, &read, nullptr);
  receive.SetRange(0, CompleteReplySize(Region{block.data, read}).value_or(read));
}

Reply ReadReply(Superblock& receive) {
  ReadBuffer in(&receive);
  Reply reply;
  in.ReadValue(reply.type);
  if (reply.type == ResponseType::Result) reply.results = ReadStrings(in);
  return reply;
}

ChannelEvents ChannelEvents::Create() {
  ChannelEvents events;
  ScopeGuard rollback([&events] { events.Close(); });
  events.runningEvent = CheckedCreateEventW(nullptr, TRUE, FALSE, nullptr);
  events.processedEvent = CheckedCreateEventW(nullptr, FALSE, FALSE, nullptr);
  events.readRequestEvent = CheckedCreateEventW(nullptr, FALSE, FALSE, nullptr);
  events.responseReadyEvent = CheckedCreateEventW(nullptr, FALSE, FALSE, nullptr);
  rollback.Dismiss();
  return events;
}

void ChannelEvents::Close() noexcept {
  for (HANDLE* event : {&responseReadyEvent, &readRequestEvent, &processedEvent, &runningEvent}) {
    if (*event != nullptr) CheckedCloseHandle(*event);
    *event = nullptr;
  }
}

ReplyPipe ReplyPipe::Create(std::uint32_t size) {
  ReplyPipe pipe;
  ScopeGuard rollback([&pipe] { pipe.Close(); });
  CheckedCreatePipe(&pipe.readEnd, &pipe.writeEnd, nullptr, size);
  // A smaller pipe would hold a large reply's writer until the reader looks,
  // and the reader looks only once the writer is done.
  DWORD held = 0;
  if (!GetNamedPipeInfo(pipe.readEnd, nullptr, nullptr, &held, nullptr) || held < size)
    qiv::error::Raise({"engine/channel", 157}, qiv::error::OperationFailed);
  rollback.Dismiss();
  return pipe;
}

void ReplyPipe::Close() noexcept {
  for (HANDLE* end : {&writeEnd, &readEnd}) {
    if (*end != nullptr) CheckedCloseHandle(*end);
    *end = nullptr;
  }
}

}  // namespace components
