#include <engine/region.h>
#include <engine/region_lzma.h>

#include <qiv/error/Exception>

#include <LzmaDec.h>

#include <cstdlib>
#include <cstring>

namespace components {
namespace {

constexpr const char* kSource = "engine/region";
constexpr std::uint8_t kUtf8Bom[] = {0xEF, 0xBB, 0xBF};

// The SDK's allocator interface, served by the C heap for both its small and big blocks.
void* LzmaAllocCallback(void*, size_t size) { return std::malloc(size); }
void LzmaFreeCallback(void*, void* address) { std::free(address); }
ISzAlloc lzmaAllocator = {LzmaAllocCallback, LzmaFreeCallback};

std::uint32_t ReadU32(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
         static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

}  // namespace

ISzAlloc& LzmaAllocator() { return lzmaAllocator; }

bool IsValidRegionMode(RegionMode mode) { return static_cast<std::uint8_t>(mode) <= 3; }

void UnpackLzma(const Region& region, ByteVector& out) {
  if (!region.IsValid()) qiv::error::Raise({kSource, 69}, qiv::error::InvalidArgument);
  if (region.size < kLzmaHeaderSize) qiv::error::Raise({kSource, 77}, qiv::error::InvalidArgument);
  const std::uint32_t unpackedSize = ReadU32(region.data);
  const std::uint32_t totalSize = ReadU32(region.data + 4);
  if (totalSize != region.size) qiv::error::Raise({kSource, 85}, qiv::error::UnexpectedValue);
  // The header is outside input: a forged size must not make us allocate more than any file we would write.
  if (unpackedSize > kFileSizeLimit) qiv::error::Raise({kSource, __LINE__}, qiv::error::SizeTooLarge);
  // Nor more than its stream can give, which the decoder would refuse after
  // all its work: a coded bit costs at least 0.022 bits of the stream (the
  // likeliest probability is 2017/2048) and a symbol of 14 bits gives at most
  // 273 bytes, so a stream byte decodes to fewer than 7,100 bytes.
  constexpr std::uint64_t kMostBytesPerStreamByte = 8192;  // that, with a margin
  const std::uint64_t streamSize = region.size - kLzmaHeaderSize;
  if (unpackedSize > streamSize * kMostBytesPerStreamByte)
    qiv::error::Raise({kSource, 103}, qiv::error::OperationFailed);

  // The properties are outside input too: the decoder's tables grow with the
  // literal context bits, to 6 MB for the most a header can ask. The packer
  // writes 3 of them and no position bits; up to 4 of both together (all that
  // LZMA2 allows) are accepted, more are refused like properties the decoder
  // does not know.
  CLzmaProps props;
  if (LzmaProps_Decode(&props, region.data + 8, LZMA_PROPS_SIZE) != SZ_OK || props.lc + props.lp > 4)
    qiv::error::Raise({kSource, 103}, qiv::error::OperationFailed);

  // Within that, the output grows as the stream delivers it, so that a size
  // the stream cannot fill costs no more memory than the stream holds.
  CLzmaDec decoder;
  LzmaDec_Construct(&decoder);
  if (LzmaDec_AllocateProbs(&decoder, region.data + 8, LZMA_PROPS_SIZE, &LzmaAllocator()) != SZ_OK)
    qiv::error::Raise({kSource, 103}, qiv::error::OperationFailed);
  // The tables go on every way out, an output that fails to grow included.
  struct Tables {
    CLzmaDec& decoder;
    ~Tables() { LzmaDec_FreeProbs(&decoder, &LzmaAllocator()); }
  } tables{decoder};
  LzmaDec_Init(&decoder);
  out.assign(unpackedSize < kLzmaDictionarySize ? unpackedSize : kLzmaDictionarySize, 0);
  const std::uint8_t* stream = region.data + kLzmaHeaderSize;
  SizeT streamLeft = region.size - kLzmaHeaderSize;
  ELzmaStatus status = LZMA_STATUS_NOT_SPECIFIED;
  SRes result = SZ_OK;
  for (;;) {
    // The decoder keeps positions, not pointers, in its output: it may move between calls.
    decoder.dic = out.data();
    decoder.dicBufSize = out.size();
    const bool last = out.size() == unpackedSize;
    SizeT taken = streamLeft;
    result = LzmaDec_DecodeToDic(&decoder, out.size(), stream, &taken, last ? LZMA_FINISH_END : LZMA_FINISH_ANY,
                                 &status);
    stream += taken;
    streamLeft -= taken;
    if (result != SZ_OK || last || decoder.dicPos < out.size()) break;
    out.resize(unpackedSize - out.size() < out.size() ? unpackedSize : out.size() * 2);
  }
  const std::size_t decodedSize = decoder.dicPos;
  if (result == SZ_OK && status == LZMA_STATUS_NEEDS_MORE_INPUT) result = SZ_ERROR_INPUT_EOF;
  if (result != SZ_OK || decodedSize != unpackedSize)
    qiv::error::Raise({kSource, 103}, qiv::error::OperationFailed);
}

void Region::WriteTo(ByteVector& out, RegionMode mode) const {
  if (!IsValid()) qiv::error::Raise({kSource, 113}, qiv::error::InvalidArgument);
  if (!IsValidRegionMode(mode)) qiv::error::Raise({kSource, 114}, qiv::error::InvalidArgument);
  switch (mode) {
    case RegionMode::Copy:
      out.assign(data, data + size);
      break;
    case RegionMode::AddUtf8Bom:
      if (size >= sizeof kUtf8Bom && std::memcmp(data, kUtf8Bom, sizeof kUtf8Bom) == 0) {
        out.assign(data, data + size);
      } else {
        out.clear();
        out.reserve(static_cast<std::size_t>(size) + sizeof kUtf8Bom);
        out.assign(kUtf8Bom, kUtf8Bom + sizeof kUtf8Bom);
        out.insert(out.end(), data, data + size);
      }
      break;
    case RegionMode::Pack:
      PackLzma(*this, out, kLzmaDictionarySize);
      break;
    case RegionMode::Unpack:
      UnpackLzma(*this, out);
      break;
  }
}

}  // namespace components
