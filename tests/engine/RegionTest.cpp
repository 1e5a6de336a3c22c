/*
 * Sends byte buffers through Region::WriteTo in its four modes and checks both the bytes that come
 * out and the exact place where bad input is refused. Most tests make a container with Packed or
 * PackedWith, change some bytes through PutU32 or directly, and unpack it into another vector. A
 * container starts with two little-endian sizes, unpacked and total, followed by five bytes of
 * LZMA properties and the stream. Raises compares source name, line and code, so moving a check in
 * the engine's region code means updating the numbers here. Several tests also look at the
 * capacity of the output, to prove that a refusal took no memory.
 */
#include <engine/region.h>
#include <engine/region_lzma.h>

#include "Raises.h"

#include <LzmaEnc.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace components;

namespace {

// The view borrows the vector's memory: the vector must outlive it and must not be resized
// meanwhile. An empty vector gives a size of zero and so an invalid view.
Region ViewOf(const ByteVector& bytes) { return {bytes.data(), static_cast<std::uint32_t>(bytes.size())}; }

ByteVector Bytes(std::initializer_list<int> values) {
  ByteVector out;
  for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

std::uint32_t U32At(const ByteVector& bytes, std::size_t at) {
  // The top byte is widened to unsigned before shifting, as a value of 0x80 or more shifted by 24
  // would not fit a signed int.
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

void PutU32(ByteVector& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

ByteVector Packed(const ByteVector& plain) {
  ByteVector out;
  ViewOf(plain).WriteTo(out, RegionMode::Pack);
  return out;
}

// A container as another packer could write it, with other literal context bits.
ByteVector PackedWith(const ByteVector& plain, unsigned lc, unsigned lp) {
  CLzmaEncProps props;
  LzmaEncProps_Init(&props);
  props.lc = static_cast<int>(lc);
  props.lp = static_cast<int>(lp);
  props.dictSize = kLzmaDictionarySize;
  // Data that does not compress can grow, so the buffer allows a third more than the input and 128
  // bytes on top. It is cut to the real length after encoding.
  ByteVector out(kLzmaHeaderSize + plain.size() + plain.size() / 3 + 128);
  // The encoder takes the free space in streamSize and returns the bytes written in it, so the
  // header has to be left out of the count.
  SizeT streamSize = out.size() - kLzmaHeaderSize;
  SizeT propsSize = LZMA_PROPS_SIZE;
  // The properties go to offset 8, right behind the two sizes. The 0 after propsSize asks for no
  // end mark, so the unpacked size in the header is what tells a decoder where to stop.
  EXPECT_EQ(LzmaEncode(out.data() + kLzmaHeaderSize, &streamSize, plain.data(), plain.size(), &props, out.data() + 8,
                       &propsSize, 0, nullptr, &LzmaAllocator(), &LzmaAllocator()),
            SZ_OK);
  out.resize(kLzmaHeaderSize + streamSize);
  PutU32(out, 0, static_cast<std::uint32_t>(plain.size()));
  // The total size includes the header, so it is written only after the buffer has its final
  // length.
  PutU32(out, 4, static_cast<std::uint32_t>(out.size()));
  return out;
}

ByteVector SampleText() {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i) + " of a compressible sample\n";
  return ByteVector(text.begin(), text.end());
}

ByteVector RandomBytes(std::size_t size) {
  // A fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(7);
  ByteVector out(size);
  for (auto& b : out) b = static_cast<std::uint8_t>(random());
  return out;
}

TEST(Region, ValidOnlyWithDataAndSize) {
  const std::uint8_t byte = 1;
  EXPECT_TRUE((Region{&byte, 1}.IsValid()));
  EXPECT_FALSE((Region{nullptr, 1}.IsValid()));
  EXPECT_FALSE((Region{&byte, 0}.IsValid()));
  std::uint8_t writable = 0;
  EXPECT_TRUE((MutableRegion{&writable, 1}.IsValid()));
  EXPECT_FALSE((MutableRegion{&writable, 0}.IsValid()));
  EXPECT_TRUE(IsValidRegionMode(RegionMode::Unpack));
  EXPECT_FALSE(IsValidRegionMode(static_cast<RegionMode>(4)));
  EXPECT_FALSE(IsValidRegionMode(static_cast<RegionMode>(255)));
}

TEST(Region, CopyReplacesEarlierContents) {
  const ByteVector source = Bytes({1, 2, 3});
  // The output starts longer than the source, so a copy that only overwrote the front would leave
  // two 9s at the end.
  ByteVector out = Bytes({9, 9, 9, 9, 9});
  ViewOf(source).WriteTo(out, RegionMode::Copy);
  EXPECT_EQ(out, source);
}

struct BomCase {
  ByteVector in;
  ByteVector out;
};

class AddUtf8Bom : public testing::TestWithParam<BomCase> {};

TEST_P(AddUtf8Bom, AddsTheMarkOnlyWhenMissing) {
  ByteVector out = Bytes({7});
  ViewOf(GetParam().in).WriteTo(out, RegionMode::AddUtf8Bom);
  EXPECT_EQ(out, GetParam().out);
}

// Two of the three bytes are not a mark, so {EF, BB} gets a full mark in front. An input that is
// just the mark stays as it is and is not doubled.
INSTANTIATE_TEST_SUITE_P(Cases, AddUtf8Bom,
                         testing::Values(BomCase{Bytes({0xEF, 0xBB}), Bytes({0xEF, 0xBB, 0xBF, 0xEF, 0xBB})},
                                         BomCase{Bytes({0xEF, 0xBB, 0xBF}), Bytes({0xEF, 0xBB, 0xBF})},
                                         BomCase{Bytes({'a', 'b', 'c'}), Bytes({0xEF, 0xBB, 0xBF, 'a', 'b', 'c'})},
                                         BomCase{Bytes({0xEF, 0xBB, 0xBF, 'x'}), Bytes({0xEF, 0xBB, 0xBF, 'x'})}));

class Container : public testing::TestWithParam<ByteVector> {};

TEST_P(Container, PackThenUnpackGivesTheBytesBack) {
  const ByteVector& plain = GetParam();
  const ByteVector packed = Packed(plain);
  ASSERT_GE(packed.size(), kLzmaHeaderSize);
  EXPECT_EQ(U32At(packed, 0), plain.size());
  EXPECT_EQ(U32At(packed, 4), packed.size());
  // The first byte is (pb * 5 + lp) * 9 + lc, here (2 * 5 + 0) * 9 + 3 = 93 = 0x5D. The other four
  // are the dictionary size in little-endian order, 0x00010000 or 65536 bytes.
  EXPECT_EQ(ByteVector(packed.begin() + 8, packed.begin() + 13), Bytes({0x5D, 0x00, 0x00, 0x01, 0x00}));

  ByteVector unpacked = Bytes({1, 2});
  ViewOf(packed).WriteTo(unpacked, RegionMode::Unpack);
  EXPECT_EQ(unpacked, plain);
}

// The inputs cover a single byte, text that packs well, random bytes that do not and are longer
// than the dictionary, and one long run.
INSTANTIATE_TEST_SUITE_P(Inputs, Container,
                         testing::Values(Bytes({42}), SampleText(), RandomBytes(70000), ByteVector(300000, 0)));

TEST(Container, CompressesRepetitiveInput) {
  const ByteVector plain = SampleText();
  EXPECT_LT(Packed(plain).size(), plain.size() / 4);
}

TEST(Container, InvalidViewsAndModesAreRefused) {
  const std::uint8_t byte = 0;
  ByteVector out;
  // The view is checked before the mode, so an invalid view fails at the same line in every mode.
  // PackLzma and UnpackLzma repeat the check for callers that do not come through WriteTo.
  for (RegionMode mode : {RegionMode::Copy, RegionMode::AddUtf8Bom, RegionMode::Pack, RegionMode::Unpack}) {
    EXPECT_TRUE(Raises([&] { Region{nullptr, 4}.WriteTo(out, mode); }, "engine/region", 113, 1));
    EXPECT_TRUE(Raises([&] { Region{&byte, 0}.WriteTo(out, mode); }, "engine/region", 113, 1));
  }
  EXPECT_TRUE(Raises([&] { Region{&byte, 1}.WriteTo(out, static_cast<RegionMode>(4)); }, "engine/region", 114, 1));
  EXPECT_TRUE(Raises([&] { PackLzma(Region{}, out, kLzmaDictionarySize); }, "engine/region", 25, 1));
  EXPECT_TRUE(Raises([&] { UnpackLzma(Region{}, out); }, "engine/region", 69, 1));
}

// One way to spoil a good container, with the line and code that must answer it. The function
// pointer takes only lambdas without captures, so each edit depends on the container alone.
struct Damage {
  const char* what;
  void (*apply)(ByteVector& container);
  std::int32_t line;
  std::int32_t code;
};

class DamagedContainer : public testing::TestWithParam<Damage> {};

TEST_P(DamagedContainer, IsRefusedWithItsLine) {
  ByteVector container = Packed(SampleText());
  GetParam().apply(container);
  ByteVector out;
  EXPECT_TRUE(Raises([&] { ViewOf(container).WriteTo(out, RegionMode::Unpack); }, "engine/region", GetParam().line,
                     GetParam().code))
      << GetParam().what;
}

// The cases follow the order of the checks: too short for a header, then a stated total that
// differs from the view, then a stream that does not decode to the stated size. Thirteen bytes are
// a whole header, so that case gets past the first check and fails at the second. Sizes above the
// limit have a code of their own.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedContainer,
    testing::Values(
        Damage{"twelve bytes", [](ByteVector& c) { c.resize(12); }, 77, 1},
        Damage{"header only, stated larger", [](ByteVector& c) { c.resize(13); }, 85, 4},
        Damage{"total size one more", [](ByteVector& c) { PutU32(c, 4, U32At(c, 4) + 1); }, 85, 4},
        Damage{"extra byte after the container", [](ByteVector& c) { c.push_back(0); }, 85, 4},
        Damage{"stream cut short",
               [](ByteVector& c) {
                 c.resize(c.size() / 2);
                 // The stated total is corrected to the shorter length; otherwise the size
                 // comparison would refuse the container and the decoder would not be tested.
                 PutU32(c, 4, static_cast<std::uint32_t>(c.size()));
               },
               103, 8},
        Damage{"unpacked size one more", [](ByteVector& c) { PutU32(c, 0, U32At(c, 0) + 1); }, 103, 8},
        Damage{"unpacked size zero before a stream", [](ByteVector& c) { PutU32(c, 0, 0); }, 103, 8},
        Damage{"unsupported properties", [](ByteVector& c) { c[8] = 0xFF; }, 103, 8},
        Damage{"unpacked size above the file limit", [](ByteVector& c) { PutU32(c, 0, kFileSizeLimit + 1); },
               kAnyLine, 14},
        Damage{"unpacked size of four gigabytes", [](ByteVector& c) { PutU32(c, 0, 0xFFFFFFFF); }, kAnyLine,
               14}));

// The limit itself is still allowed. The container fails because its stream cannot fill that size,
// with code 8 and not the 14 given for one byte more.
TEST(Container, UnpackedSizeAtTheLimitIsTriedNotRefused) {
  ByteVector container = Packed(SampleText());
  PutU32(container, 0, kFileSizeLimit);
  ByteVector out;
  EXPECT_TRUE(Raises([&] { ViewOf(container).WriteTo(out, RegionMode::Unpack); }, "engine/region", 103, 8));
}

// The output grows as the stream fills it: a size the stream cannot fill is
// refused without the memory it claims ever being taken.
TEST(Container, AForgedSizeCostsOnlyWhatTheStreamHolds) {
  ByteVector container = Packed(SampleText());
  PutU32(container, 0, kFileSizeLimit);
  ByteVector out;
  EXPECT_TRUE(Raises([&] { ViewOf(container).WriteTo(out, RegionMode::Unpack); }, "engine/region", 103, 8));
  // The sample is 68,890 bytes long, so the bound is at least 137,780. The factor of two leaves
  // room for a buffer that doubles as it grows.
  EXPECT_LE(out.capacity(), 2 * std::max<std::size_t>(SampleText().size(), kLzmaDictionarySize));
}

// A byte of the stream never decodes to more than a few thousand bytes: a
// size beyond that is refused before the decoder runs or takes any memory.
TEST(Container, ASizeNoStreamOfItsLengthCouldFillIsRefusedAtOnce) {
  ByteVector container = Packed(SampleText());
  const std::uint32_t stream = static_cast<std::uint32_t>(container.size()) - kLzmaHeaderSize;
  // This is one byte above 8192 for each stream byte. The packed sample is under a quarter of
  // 68,890 bytes, so the product stays below about 141 million and fits 32 bits.
  PutU32(container, 0, stream * 8192 + 1);
  ByteVector out;
  EXPECT_TRUE(Raises([&] { ViewOf(container).WriteTo(out, RegionMode::Unpack); }, "engine/region", 103, 8));
  EXPECT_EQ(out.capacity(), 0u);
}

// The most a stream can give: long runs of one byte, packed by the host's packer.
TEST(Container, TheMostCompressibleContentStillUnpacks) {
  // Four mebibytes of one letter come close to the best possible ratio. If the limit per stream
  // byte were set too low, this honest container would be refused.
  const ByteVector plain(4 << 20, 'x');
  const ByteVector packed = Packed(plain);
  ByteVector unpacked;
  ViewOf(packed).WriteTo(unpacked, RegionMode::Unpack);
  EXPECT_EQ(unpacked, plain);
}

struct ContextBits {
  unsigned lc;
  unsigned lp;
  bool unpacks;
};

class LiteralContexts : public testing::TestWithParam<ContextBits> {};

// The packer writes 3 literal context bits and no position bits. Up to 4 of
// both together (all that LZMA2 allows) unpack; a header asking for more is
// refused before the decoder takes memory for its tables.
TEST_P(LiteralContexts, UpToFourBitsTogetherUnpack) {
  const ByteVector plain = SampleText();
  const ByteVector container = PackedWith(plain, GetParam().lc, GetParam().lp);
  ByteVector out;
  if (GetParam().unpacks) {
    ViewOf(container).WriteTo(out, RegionMode::Unpack);
    EXPECT_EQ(out, plain);
  } else {
    EXPECT_TRUE(Raises([&] { ViewOf(container).WriteTo(out, RegionMode::Unpack); }, "engine/region", 103, 8));
    EXPECT_EQ(out.capacity(), 0u);
  }
}

// The sum decides, not either value alone: {4, 0} and {0, 4} unpack, while {4, 1} is refused
// although each part would be accepted by itself.
INSTANTIATE_TEST_SUITE_P(Cases, LiteralContexts,
                         testing::Values(ContextBits{3, 0, true}, ContextBits{4, 0, true}, ContextBits{0, 4, true},
                                         ContextBits{2, 2, true}, ContextBits{4, 1, false},
                                         ContextBits{5, 0, false}, ContextBits{8, 4, false}));

TEST(Container, AContainerOfNothingDecodesToNothing) {
  // The container is 18 bytes: sizes 0 and 18, the five property bytes, and the five zero bytes
  // with which an LZMA decoder starts. The view itself is not empty, so it is valid, and the
  // earlier content of out must go.
  const ByteVector empty = Bytes({0, 0, 0, 0, 18, 0, 0, 0, 0x5D, 0, 0, 1, 0, 0, 0, 0, 0, 0});
  ByteVector out = Bytes({1});
  ViewOf(empty).WriteTo(out, RegionMode::Unpack);
  EXPECT_TRUE(out.empty());
}

TEST(Container, CorruptStreamBytesNeverCrash) {
  const ByteVector plain = SampleText();
  const ByteVector good = Packed(plain);
  // Damage starts behind the header, so both sizes and the properties stay right and any refusal
  // has to come from decoding.
  for (std::size_t at = kLzmaHeaderSize; at < good.size(); at += 7) {
    ByteVector damaged = good;
    damaged[at] ^= 0x5A;
    ByteVector out;
    try {
      ViewOf(damaged).WriteTo(out, RegionMode::Unpack);
      // The container has no checksum, so a changed byte may still decode to wrong content. Only
      // the length is promised then, and the content is not compared.
      EXPECT_EQ(out.size(), plain.size());
    } catch (const qiv::error::Exception& e) {
      EXPECT_EQ(e.code, 8) << "at " << at;
      EXPECT_EQ(e.line, 103) << "at " << at;
    }
  }
}

}  // namespace
