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

  out.assign(unpackedSize, 0);
  SizeT decodedSize = unpackedSize;
  SizeT streamSize = region.size - kLzmaHeaderSize;
  ELzmaStatus status;
  const SRes result = LzmaDecode(out.data(), &decodedSize, region.data + kLzmaHeaderSize, &streamSize,
                                 region.data + 8, LZMA_PROPS_SIZE, LZMA_FINISH_END, &status, &LzmaAllocator());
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
