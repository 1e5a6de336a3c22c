/*
 * Checks the buffer that runs a formatter and hands back its text as a C string: refusal of a null
 * formatter, reuse from record to record, and streams that fail. EchoFormatter serves where the
 * exact text matters, since it writes the message alone and can set an error state after it.
 */
#include <qiv/logging/LogFormatBuffer>
#include <qiv/logging/SimpleLogFormatter>

#include "EchoFormatter.h"
#include "LogLine.h"

#include <gtest/gtest.h>

using namespace qiv::logging;

namespace {

const char* FormatMessage(LogFormatBuffer<char>& buffer, const char* message) {
  return buffer.Format("L", 1, "f", LogLevel::Info, "Info", message);
}

TEST(LogFormatBuffer, RefusesANullFormatter) {
  try {
    LogFormatBuffer<char> buffer(nullptr);
    FAIL();
  } catch (const qiv::error::Exception& e) {
    EXPECT_STREQ(e.what(), "0x0000000000000001 libs/libqiv/include/qiv/logging/LogFormatBuffer:27");
  }
}

// The buffer is reused: a short line after a long one must not carry the long one's tail.
TEST(LogFormatBuffer, GivesExactlyTheLatestText) {
  LogFormatBuffer<char> buffer(std::make_shared<EchoFormatter>());
  EXPECT_STREQ(FormatMessage(buffer, "a rather long first line\n"), "a rather long first line\n");
  EXPECT_STREQ(FormatMessage(buffer, "short\n"), "short\n");
  EXPECT_STREQ(FormatMessage(buffer, ""), "");
  const std::string longer(5000, 'x');
  // Compared with a std::string, so the characters are matched and not the pointers.
  EXPECT_EQ(FormatMessage(buffer, longer.c_str()), longer);
  EXPECT_STREQ(FormatMessage(buffer, "again"), "again");
}

TEST(LogFormatBuffer, HoldsTheLineOfTheFormatter) {
  LogFormatBuffer<char> buffer(std::make_shared<SimpleLogFormatter<char, 1>>());
  LogLine parsed;
  ASSERT_TRUE(ParseLogLine(buffer.Format("Lumora", 27, "F", LogLevel::Warn, "Warn", "Init X"), parsed));
  EXPECT_EQ(parsed.rest, "<3:Warn>  F:27 Init X\n");
}

TEST(LogFormatBuffer, AStreamThatFailsRaisesCode10AndTheNextRecordStillWorks) {
  for (const auto state : {std::ios_base::failbit, std::ios_base::badbit}) {
    auto formatter = std::make_shared<EchoFormatter>(state);
    LogFormatBuffer<char> buffer(formatter);
    try {
      FormatMessage(buffer, "lost");
      FAIL();
    } catch (const qiv::error::Exception& e) {
      EXPECT_STREQ(e.what(), "0x000000000000000a libs/libqiv/include/qiv/logging/LogFormatBuffer:65");
    }
    // The test and the buffer share this formatter, so clearing its state here mends the next
    // record; the error bits of the failed one must not linger in the buffer.
    formatter->breakWith = std::ios_base::goodbit;
    EXPECT_STREQ(FormatMessage(buffer, "kept"), "kept");
  }
}

}  // namespace
