/*
 * Builds the container that UnpackLzma reads. The encoder writes its stream behind the space left
 * for the header and its properties at offset 8; the two sizes follow last, since the total is
 * known only after the buffer is trimmed.
 */
#include <engine/region.h>
#include <engine/region_lzma.h>

#include <qiv/error/Exception>

#include <LzmaEnc.h>

namespace components {
namespace {

constexpr const char* kSource = "engine/region";

// Packing runs to the end in one call; nothing ever asks it to stop.
SRes LzmaProgressCallback(void*, UInt64, UInt64) { return SZ_OK; }
ICompressProgress lzmaProgress = {LzmaProgressCallback};

// Lowest byte first on any machine, as ReadU32 expects: 0x0201 becomes 01 02 00 00.
void WriteU32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

void PackLzma(const Region& region, ByteVector& out, std::uint32_t dictionarySize) {
  if (!region.IsValid()) qiv::error::Raise({kSource, 25}, qiv::error::InvalidArgument);
  // Room for data that grows when packed: 300 bytes get 300 + 100 + 128 = 528, plus the header.
  const std::uint32_t bound = region.size + region.size / 3 + 128;
  out.assign(static_cast<std::size_t>(bound) + kLzmaHeaderSize, 0);

  CLzmaEncProps props;
  LzmaEncProps_Init(&props);
  props.dictSize = dictionarySize;

  // Goes in as the room available and comes back as the length written.
  SizeT streamSize = bound;
  SizeT propsSize = LZMA_PROPS_SIZE;
  const SRes result = LzmaEncode(out.data() + kLzmaHeaderSize, &streamSize, region.data, region.size, &props,
                                 out.data() + 8, &propsSize, 0, &lzmaProgress, &LzmaAllocator(), &LzmaAllocator());
  if (result != SZ_OK || propsSize != LZMA_PROPS_SIZE)
    qiv::error::Raise({kSource, 56}, qiv::error::OperationFailed);

  out.resize(streamSize + kLzmaHeaderSize);
  WriteU32(out.data(), region.size);
  WriteU32(out.data() + 4, static_cast<std::uint32_t>(out.size()));
}

}  // namespace components
