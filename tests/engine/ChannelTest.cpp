/*
 * Checks the bytes that carry a call to the UI thread and its reply back to the installer thread.
 * A request opens with a 16-byte token and a type byte; ComposeCallRequest writes it,
 * CarriesChannelToken recognises it, TakeRequest moves it into the receive block and
 * ReadCallRequest reads the rest. A reply is composed in a block, written to a pipe, taken into
 * another block and read by ReadReply. The expected bytes are spelled out here, so a change of
 * layout must be made in the writer, the reader and these tests together.
 */
#include <engine/components>

#include "Raises.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace components;
using Bytes = std::vector<std::uint8_t>;

namespace {

const GUID kToken = {0x00112233, 0x4455, 0x6677, {0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}};
// The GUID as it lies in memory: the first three fields with their low byte first, so 0x00112233
// becomes 33 22 11 00, and the last eight bytes in the order written.
const Bytes kTokenBytes = {0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66,
                           0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};

// Gives each unit low byte first and then a zero unit, so n units take 2n + 2 bytes and an empty
// string takes two.
Bytes Utf16z(const std::wstring& text) {
  Bytes out;
  for (wchar_t unit : text) {
    out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  out.push_back(0);
  out.push_back(0);
  return out;
}

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The two blocks stand for the two ends of the channel: messages are composed in one and read from
// the other.
struct Channel : testing::Test {
  Channel() {
    transmit.Init({"Test.TransmitBuffer", 256});
    receive.Init({"Test.ReceiveBuffer", 256});
  }
  Bytes Sent() const {
    const Region data = transmit.GetData();
    return {data.data, data.data + data.size};
  }
  // What Windows hands the UI thread: a copy of the sent bytes.
  COPYDATASTRUCT Message(Bytes& bytes) const {
    // The structure only points into the vector, which must stay alive and unchanged while the
    // message is in use.
    return {0, static_cast<DWORD>(bytes.size()), bytes.empty() ? nullptr : bytes.data()};
  }
  // What the installer thread's read of the pipe leaves in its receive block.
  void Receive(const Bytes& bytes) {
    // Empties the block first, or bytes left by an earlier reply would be read before the new
    // ones.
    receive.SetRange(0, 0);
    if (!bytes.empty()) receive.WriteBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  }
  Superblock transmit;
  Superblock receive;
};

TEST_F(Channel, TheInitCallIs47Bytes) {
  ComposeCallRequest(transmit, kToken, L"Syscall.Init", EmptyStringList());
  const Bytes expected = kTokenBytes + Bytes{0x00} + Utf16z(L"Syscall.Init") + Bytes{0, 0, 0, 0};
  // 16 bytes of token, 1 of type, 26 for the twelve-letter name with its zero unit and 4 for the
  // count make 47.
  EXPECT_EQ(Sent().size(), 47u);
  EXPECT_EQ(Sent(), expected);
}

TEST_F(Channel, TheShutdownRequestIs17Bytes) {
  // A longer message is composed first to show that the next one replaces it instead of following
  // it.
  ComposeCallRequest(transmit, kToken, L"Syscall.LoadPage", {L"a"});
  ComposeShutdownRequest(transmit, kToken);
  EXPECT_EQ(Sent(), (kTokenBytes + Bytes{0x01}));
}

TEST_F(Channel, RepliesOfBothTypes) {
  ComposeReply(transmit, ResponseType::Closed, {L"ignored"});
  // A closed reply drops the results it is given: the type byte 1 is followed by a count of zero.
  EXPECT_EQ(Sent(), (Bytes{1, 0, 0, 0, 0}));
  ComposeReply(transmit, ResponseType::Result, {});
  EXPECT_EQ(Sent(), (Bytes{0, 0, 0, 0, 0}));
  ComposeReply(transmit, ResponseType::Result, {L"Event:Next", L""});
  EXPECT_EQ(Sent(), (Bytes{0, 2, 0, 0, 0} + Utf16z(L"Event:Next") + Utf16z(L"")));
}

TEST_F(Channel, ACallCrossesWithItsArguments) {
  ComposeCallRequest(transmit, kToken, L"Syscall.LoadPage", {L"", L"welcome"});
  Bytes sent = Sent();
  EXPECT_EQ(sent, (kTokenBytes + Bytes{0} + Utf16z(L"Syscall.LoadPage") + Bytes{2, 0, 0, 0} + Utf16z(L"") +
                   Utf16z(L"welcome")));
  const COPYDATASTRUCT message = Message(sent);
  ASSERT_TRUE(CarriesChannelToken(message, kToken));
  // Token and type are used up here, so the receive block now begins with the function's name.
  EXPECT_EQ(TakeRequest(message, receive), RequestType::Call);
  const CallRequest request = ReadCallRequest(receive);
  EXPECT_EQ(request.function, L"Syscall.LoadPage");
  EXPECT_EQ(request.arguments, (StringList{L"", L"welcome"}));
  // Reading the last argument uses up the message; a byte left over would mean that writer and
  // reader disagree.
  EXPECT_TRUE(receive.IsEmpty());
}

TEST_F(Channel, OnlyMessagesOpeningWithTheTokenAreOurs) {
  ComposeShutdownRequest(transmit, kToken);
  Bytes sent = Sent();
  EXPECT_TRUE(CarriesChannelToken(Message(sent), kToken));
  EXPECT_EQ(TakeRequest(Message(sent), receive), RequestType::Shutdown);

  // The token alone is not enough: a message needs at least a seventeenth byte, its type.
  Bytes sixteen(kTokenBytes);
  EXPECT_FALSE(CarriesChannelToken(Message(sixteen), kToken));
  Bytes other = sent;
  other[15] ^= 1;
  EXPECT_FALSE(CarriesChannelToken(Message(other), kToken));
  // The size claims 17 bytes but there is no data, so the pointer has to be checked before the
  // token is compared.
  EXPECT_FALSE(CarriesChannelToken(COPYDATASTRUCT{0, 17, nullptr}, kToken));
}

TEST_F(Channel, AnUnknownTypeByteIsHandedBackUnchecked) {
  Bytes bytes = kTokenBytes + Bytes{2};
  // TakeRequest returns the type byte as it came, so its caller has to ask IsValidRequestType
  // before acting on it.
  const RequestType type = TakeRequest(Message(bytes), receive);
  EXPECT_EQ(static_cast<int>(type), 2);
  EXPECT_FALSE(IsValidRequestType(type));
  EXPECT_TRUE(IsValidRequestType(RequestType::Shutdown));
  EXPECT_FALSE(IsValidResponseType(static_cast<ResponseType>(2)));
}

TEST_F(Channel, AReplyIsReadBackAndTrailingBytesAreIgnored) {
  ComposeReply(transmit, ResponseType::Result, {L"x", L"yz"});
  Receive(Sent() + Bytes{0xAB, 0xCD});
  const Reply reply = ReadReply(receive);
  EXPECT_EQ(reply.type, ResponseType::Result);
  EXPECT_EQ(reply.results, (StringList{L"x", L"yz"}));

  Receive({1, 0, 0, 0, 0});
  EXPECT_EQ(ReadReply(receive).type, ResponseType::Closed);
  // With an unknown type the reader stops after the first byte and asks for no count; the same
  // single byte with type 0 is an error, as the truncated replies below show.
  Receive({7});
  EXPECT_EQ(static_cast<int>(ReadReply(receive).type), 7);
}

TEST_F(Channel, AMessageLargerThanTheBlockFailsWhereItIsComposed) {
  Superblock small;
  small.Init({"Small", 47});
  // This request fills the 47 bytes exactly. One empty argument adds its two-byte zero unit, and
  // the 49 bytes no longer fit.
  ComposeCallRequest(small, kToken, L"Syscall.Init", {});
  EXPECT_TRUE(Raises([&] { ComposeCallRequest(small, kToken, L"Syscall.Init", {L""}); }, "engine/superblock", 78, 13));
  EXPECT_TRUE(Raises([&] { ComposeReply(small, ResponseType::Result, {std::wstring(30, L'r')}); },
                     "engine/superblock", 78, 13));
}

// A zero unit inside a string would end it early at the reader, which would
// then take the rest for the next string, or for the next message.
TEST_F(Channel, AStringWithAZeroUnitInsideIsRefusedWhereItIsComposed) {
  // The length is given because a string built from the pointer alone would end at the inner zero.
  const std::wstring inner(L"a\0b", 3);
  EXPECT_TRUE(Raises([&] { ComposeReply(transmit, ResponseType::Result, {L"ok", inner}); }, "engine/channel", 19, 1));
  EXPECT_TRUE(Raises([&] { ComposeCallRequest(transmit, kToken, L"Syscall.Echo", {inner}); }, "engine/channel", 19, 1));
  // A closed reply writes no strings, so the same text is not refused here.
  ComposeReply(transmit, ResponseType::Closed, {inner});
  EXPECT_EQ(Sent(), (Bytes{1, 0, 0, 0, 0}));
}

TEST_F(Channel, CompleteReplySizeWaitsForTheWholeReply) {
  ComposeReply(transmit, ResponseType::Result, {L"ab", L""});
  const Bytes reply = Sent();
  // The reply has 5 + 6 + 2 = 13 bytes, and each shorter beginning, from 0 to 12 bytes, must count
  // as incomplete.
  for (std::size_t cut = 0; cut < reply.size(); ++cut)
    EXPECT_FALSE(CompleteReplySize({reply.data(), static_cast<std::uint32_t>(cut)})) << cut;
  const Bytes more = reply + Bytes{0, 0, 1};
  // Bytes after the reply do not count towards its size.
  EXPECT_EQ(CompleteReplySize({more.data(), static_cast<std::uint32_t>(more.size())}), reply.size());
  const Bytes closed = {1, 0, 0, 0, 0};
  EXPECT_EQ(CompleteReplySize({closed.data(), 5}), 5u);
  EXPECT_FALSE(CompleteReplySize({closed.data(), 4}));
  const Bytes unknown = {9};
  // An unknown type is complete with its one byte, in step with ReadReply, which reads nothing
  // after such a type. Otherwise a reader would wait for a count that never comes.
  EXPECT_EQ(CompleteReplySize({unknown.data(), 1}), 1u);
}

// One broken message and the engine file, line and code with which reading it must fail.
struct Truncated {
  const char* what;
  Bytes bytes;
  const char* file;
  std::int32_t line;
  std::int32_t code;
};

TEST_F(Channel, TruncatedRequestsFailClearly) {
  const Bytes name = Utf16z(L"Syscall.Go");
  const std::vector<Truncated> cases = {
      {"type byte only", kTokenBytes + Bytes{0}, "engine/superblock", 132, 13},
      {"name without its zero unit", kTokenBytes + Bytes{0, 'G', 0, 'o'}, "engine/superblock", 137, 5},
      {"no count", kTokenBytes + Bytes{0} + name, "engine/superblock", 100, 13},
      {"half a count", kTokenBytes + Bytes{0} + name + Bytes{1, 0}, "engine/superblock", 100, 13},
      {"count without its argument", kTokenBytes + Bytes{0} + name + Bytes{1, 0, 0, 0}, "engine/superblock", 132, 13},
      {"argument cut short", kTokenBytes + Bytes{0} + name + Bytes{1, 0, 0, 0, 'a', 0}, "engine/superblock", 137, 5},
      {"a forged count", kTokenBytes + Bytes{0} + name + Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0, 0}, "engine/superblock",
       132, 13},
  };
  // Each row is copied because Message takes a vector it may change, and the table is const.
  for (Truncated c : cases) {
    // Taking the message succeeds in each case, since token and type are whole; the fault shows
    // only when the rest is read.
    ASSERT_EQ(TakeRequest(Message(c.bytes), receive), RequestType::Call) << c.what;
    EXPECT_TRUE(Raises([&] { ReadCallRequest(receive); }, c.file, c.line, c.code)) << c.what;
  }
}

TEST_F(Channel, TruncatedRepliesFailClearly) {
  // Here the type byte is read together with the rest, so even an empty reply fails in ReadReply
  // itself.
  const std::vector<Truncated> cases = {
      {"nothing", {}, "engine/superblock", 100, 13},
      {"no count", {0}, "engine/superblock", 100, 13},
      {"three bytes of count", {0, 1, 0, 0}, "engine/superblock", 100, 13},
      {"count without strings", {0, 2, 0, 0, 0}, "engine/superblock", 132, 13},
      {"second string missing", Bytes{0, 2, 0, 0, 0} + Utf16z(L"a"), "engine/superblock", 132, 13},
      {"string without zero unit", {0, 1, 0, 0, 0, 'a', 0, 'b'}, "engine/superblock", 137, 5},
      {"a forged count", Bytes{0, 0xFF, 0xFF, 0xFF, 0xFF} + Utf16z(L"a"), "engine/superblock", 132, 13},
  };
  for (const Truncated& c : cases) {
    Receive(c.bytes);
    EXPECT_TRUE(Raises([&] { ReadReply(receive); }, c.file, c.line, c.code)) << c.what;
  }
}

// A timeout of zero only asks for the state, but a successful wait still resets an auto-reset
// event, so asking can change the answer.
bool Signalled(HANDLE event) { return WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

TEST(ChannelEvents, FourFreshEventsWithTheirResetKinds) {
  ChannelEvents events = ChannelEvents::Create();
  const HANDLE all[] = {events.runningEvent, events.processedEvent, events.readRequestEvent,
                        events.responseReadyEvent};
  for (HANDLE event : all) {
    ASSERT_NE(event, nullptr);
    EXPECT_FALSE(Signalled(event));
    SetEvent(event);
  }
  // The running event stays set for every later test; the others let one wait through.
  EXPECT_TRUE(Signalled(events.runningEvent));
  EXPECT_TRUE(Signalled(events.runningEvent));
  for (HANDLE event : {events.processedEvent, events.readRequestEvent, events.responseReadyEvent}) {
    EXPECT_TRUE(Signalled(event));
    EXPECT_FALSE(Signalled(event));
  }
  events.Close();
  for (HANDLE event : all) {
    DWORD flags;
    // The copied handle values must no longer name open objects, which the members cannot show
    // once Close has set them to null.
    EXPECT_FALSE(GetHandleInformation(event, &flags));
  }
  EXPECT_EQ(events.runningEvent, nullptr);
  EXPECT_EQ(events.responseReadyEvent, nullptr);
  // A second Close meets null handles and has to accept them.
  events.Close();
}

TEST_F(Channel, AReplyCrossesThePipeInOneWrite) {
  ReplyPipe pipe = ReplyPipe::Create(0x10000);
  for (HANDLE end : {pipe.readEnd, pipe.writeEnd}) {
    DWORD flags = 0;
    ASSERT_TRUE(GetHandleInformation(end, &flags));
    // An inherited end would stay open in a child process even after this program had closed its
    // own.
    EXPECT_EQ(flags & HANDLE_FLAG_INHERIT, 0u);
  }
  ComposeReply(transmit, ResponseType::Result, {L"Event:Install", L"path:C:\\x"});
  const Region data = transmit.GetData();
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(pipe.writeEnd, data.data, data.size, &written, nullptr));
  EXPECT_EQ(written, data.size);

  // ReadFile writes straight into the block's storage, and the block does not learn of it.
  // SetRange below has to name the bytes read before ReadReply can find them.
  const MutableRegion whole = receive.GetBlock();
  DWORD read = 0;
  ASSERT_TRUE(ReadFile(pipe.readEnd, whole.data, whole.size, &read, nullptr));
  EXPECT_EQ(CompleteReplySize({whole.data, read}), data.size);
  receive.SetRange(0, read);
  EXPECT_EQ(ReadReply(receive).results, (StringList{L"Event:Install", L"path:C:\\x"}));
  pipe.Close();
  EXPECT_EQ(pipe.readEnd, nullptr);
  EXPECT_EQ(pipe.writeEnd, nullptr);
}

// A reply is announced only once it lies whole in the pipe, so the reader
// takes exactly its bytes, and a reply cut short fails at once.
TEST(ReplyPipe, TheAnnouncedReplyIsTakenWholeAndAShortOneFailsAtOnce) {
  Superblock out, in;
  out.Init({"Test.TransmitBuffer", 0x10000});
  in.Init({"Test.ReceiveBuffer", 0x10000});
  ReplyPipe pipe = ReplyPipe::Create(0x10000);
  // Writes from the same thread that reads later, so each write has to fit into the pipe's buffer
  // or the test would hang.
  const auto put = [&](const Region& bytes, int times) {
    for (int i = 0; i < times; ++i) {
      DWORD written = 0;
      ASSERT_TRUE(WriteFile(pipe.writeEnd, bytes.data, bytes.size, &written, nullptr));
    }
  };
  // The pipe takes a reply as large as the block without waiting for its reader.
  ComposeReply(out, ResponseType::Result, {std::wstring(32764, L'x')});
  // 5 bytes of type and count, 65528 of text and 2 of zero unit make 65535, one less than the
  // 0x10000 of block and pipe.
  put(out.GetData(), 1);
  TakeReply(pipe.readEnd, in);
  EXPECT_EQ(ReadReply(in).results, StringList{std::wstring(32764, L'x')});
  ComposeReply(out, ResponseType::Closed, {});
  put(out.GetData(), 1);
  TakeReply(pipe.readEnd, in);
  EXPECT_EQ(ReadReply(in).type, ResponseType::Closed);

  const Bytes shortReply{0, 3, 0, 0, 0, 'a', 0, 0, 0};  // three strings announced, one there
  put({shortReply.data(), static_cast<std::uint32_t>(shortReply.size())}, 1);
  // The nine bytes promise two strings that never come. TakeReply must return with what is there
  // instead of waiting, and leave the error to ReadReply.
  TakeReply(pipe.readEnd, in);
  EXPECT_TRUE(Raises([&] { ReadReply(in); }, "engine/superblock", kAnyLine, 13));
  // Starts at 1 so that the zero below must come from the pipe: the short reply was taken out
  // whole and cannot run into the next one.
  DWORD left = 1;
  ASSERT_TRUE(PeekNamedPipe(pipe.readEnd, nullptr, 0, nullptr, &left, nullptr));
  EXPECT_EQ(left, 0u);
  pipe.Close();
}

}  // namespace
