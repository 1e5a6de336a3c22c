#include <lzf_encoder.h>

#include <scrt/archive/lzf_decoder.h>

#include <gtest/gtest.h>

#include <lzf.h>

#include <random>
#include <string>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Noise(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  Bytes bytes(size);
  for (auto& byte : bytes) {
    byte = static_cast<std::uint8_t>(random());
  }
  return bytes;
}

// Bytes in which no three in a row come twice, so that a size holds no
// accidental reference: blocks of 256 that count in a different odd step each.
Bytes Unrepeated(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<std::uint8_t>(i % 256 * (i / 256 * 2 + 1));
  }
  return bytes;
}

Bytes Join(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes Decoded(const Bytes& packed, std::size_t size) {
  Bytes out(size);
  EXPECT_TRUE(scrt::archive::LzfDecode(packed.data(), packed.size(), out.data(), out.size()));
  return out;
}

struct Case {
  const char* what;
  Bytes in;
  std::size_t packedSize;
};

class LzfEncoderSize : public testing::TestWithParam<Case> {};

TEST_P(LzfEncoderSize, IsTheShortestStreamAndDecodes) {
  const Case& c = GetParam();
  const Bytes packed = sar::EncodeLzf(c.in);
  EXPECT_EQ(packed.size(), c.packedSize) << c.what;
  EXPECT_EQ(Decoded(packed, c.in.size()), c.in) << c.what;
}

// A literal run costs one byte per 32 literals besides the literals; a
// reference 2 bytes up to a length of 8 and 3 bytes up to 264.
INSTANTIATE_TEST_SUITE_P(
    Cases, LzfEncoderSize,
    testing::Values(Case{"nothing", {}, 0}, Case{"one byte", {'a'}, 2},
                    Case{"32 literals in one run", Unrepeated(32), 33},
                    Case{"33 literals in two runs", Unrepeated(33), 35},
                    Case{"a reference of 3 back onto itself", Bytes(4, 'a'), 4},
                    Case{"the longest short reference", Bytes(9, 'a'), 4},
                    Case{"the shortest long reference", Bytes(10, 'a'), 5},
                    Case{"the longest reference", Bytes(265, 'a'), 5},
                    Case{"one byte past the longest reference", Bytes(266, 'a'), 6},
                    Case{"two bytes repeated are cheaper as literals", {'a', 'b', 'a', 'b'}, 5},
                    Case{"a repeat 8192 back is reached", Join(Unrepeated(8192), Unrepeated(64)), 8192 + 256 + 3},
                    Case{"a repeat 8193 back is out of reach", Join(Unrepeated(8193), Unrepeated(64)), 8257 + 259}));

TEST(LzfEncoder, IsNeverLongerThanTheLibraryCompressor) {
  std::string text;
  for (int i = 0; i < 3000; ++i) {
    text += "  en_US: String.$(Line " + std::to_string(i % 97) + " of the page, " + std::to_string(i * 7 % 13) + "),\n";
  }
  const std::vector<Bytes> inputs = {Bytes(text.begin(), text.end()), Join(Noise(700, 4), Bytes(300, 'a')),
                                     Join(Noise(5000, 5), Noise(5000, 5)), Noise(1000, 6)};
  for (const Bytes& in : inputs) {
    const Bytes packed = sar::EncodeLzf(in);
    Bytes library(in.size() * 2 + 16);
    const unsigned librarySize = lzf_compress(in.data(), static_cast<unsigned>(in.size()), library.data(),
                                              static_cast<unsigned>(library.size()));
    ASSERT_NE(librarySize, 0u);
    EXPECT_LE(packed.size(), librarySize) << in.size();
    EXPECT_EQ(Decoded(packed, in.size()), in) << in.size();
  }
}

}  // namespace
