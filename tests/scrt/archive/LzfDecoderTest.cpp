/*
 * Checks LzfDecode from both sides: streams from sar::TryCompress must come back byte for byte,
 * and hand-written broken ones must be refused without a write outside the output. The caller
 * passes the recorded output size, and a stream that yields fewer bytes counts as broken too.
 */
#include <scrt/archive/lzf_decoder.h>

#include <archive_writer.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using scrt::archive::LzfDecode;
using Bytes = std::vector<std::uint8_t>;

TEST(LzfDecoder, DecodesWhatTheCompressorWrites) {
  Bytes text;
  for (int i = 0; i < 2000; ++i) {
    const std::string line = "line " + std::to_string(i % 37) + " of the page\n";
    text.insert(text.end(), line.begin(), line.end());
  }
  const Bytes runs(70000, 0x41);  // references longer than 264 bytes and far back
  for (const Bytes& original : {text, runs}) {
    Bytes packed;
    ASSERT_TRUE(sar::TryCompress(original, packed));
    Bytes out(original.size());
    ASSERT_TRUE(LzfDecode(packed.data(), packed.size(), out.data(), out.size()));
    EXPECT_EQ(out, original);
  }
}

TEST(LzfDecoder, OverlappingReferenceRepeatsTheLastBytes) {
  // 0x01 starts a run of 1 + 1 literals. 0x40 has 2 in its top three bits, so the length is 2 + 2
  // = 4, and the distance is 0x01 + 1 = 2. The copy must go forward byte by byte, since its last
  // two bytes are ones it has just written.
  const Bytes in = {0x01, 'a', 'b', 0x40, 0x01};  // "ab", then 4 bytes from 2 back
  Bytes out(6);
  ASSERT_TRUE(LzfDecode(in.data(), in.size(), out.data(), out.size()));
  EXPECT_EQ(out, (Bytes{'a', 'b', 'a', 'b', 'a', 'b'}));
}

struct Malformed {
  const char* what;
  Bytes in;
  std::size_t outSize;
};

class LzfMalformed : public testing::TestWithParam<Malformed> {};

TEST_P(LzfMalformed, Fails) {
  const Malformed& c = GetParam();
  // Guard bytes around the output show that nothing is written outside it.
  Bytes out(c.outSize + 16, 0xCC);
  EXPECT_FALSE(LzfDecode(c.in.data(), c.in.size(), out.data() + 8, c.outSize)) << c.what;
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(out[i], 0xCC) << c.what;
    EXPECT_EQ(out[out.size() - 1 - i], 0xCC) << c.what;
  }
}

// The sizes isolate the broken part: 0x20 0x01 copies 3 bytes from 2 back when one byte is out,
// and 4 = 1 + 3 would otherwise fit. Test names use the index because gtest allows no spaces in
// them.
INSTANTIATE_TEST_SUITE_P(
    Cases, LzfMalformed,
    testing::Values(Malformed{"literal run beyond the input", {0x05, 'a', 'b'}, 6},
                    Malformed{"literal run beyond the output", {0x03, 'a', 'b', 'c', 'd'}, 3},
                    Malformed{"reference before any output", {0x20, 0x00}, 3},
                    Malformed{"reference further back than the output", {0x00, 'a', 0x20, 0x01}, 4},
                    Malformed{"reference without its distance byte", {0x00, 'a', 0x20}, 4},
                    Malformed{"long reference without its length byte", {0x00, 'a', 0xE0}, 10},
                    Malformed{"reference beyond the output", {0x00, 'a', 0x20, 0x00}, 3},
                    Malformed{"output shorter than recorded", {0x01, 'a', 'b'}, 3},
                    Malformed{"no input for a recorded size", {}, 1}),
    [](const testing::TestParamInfo<Malformed>& info) { return "case" + std::to_string(info.index); });

TEST(LzfDecoder, EmptyStreamIsEmptyOutput) { EXPECT_TRUE(LzfDecode(nullptr, 0, nullptr, 0)); }

}  // namespace
