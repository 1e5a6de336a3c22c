// Borrowed byte views and the transforms that turn one into an owned byte
// vector: a copy, a text with the UTF-8 byte-order mark, or the packed
// container (13-byte header, then a raw LZMA stream) in either direction.
// Portable: the host-side packer uses the same code as the plug-in.
#pragma once

#include <cstdint>
#include <vector>

namespace components {

using ByteVector = std::vector<std::uint8_t>;

// The largest file the host reads or writes in one piece, and so the largest
// content a container may claim to hold.
constexpr std::uint32_t kFileSizeLimit = 0x10000000;

// Size of the container's header: unpacked size, total size, five property bytes.
constexpr std::uint32_t kLzmaHeaderSize = 13;
constexpr std::uint32_t kLzmaDictionarySize = 65536;

enum class RegionMode : std::uint8_t {
  Copy = 0,
  AddUtf8Bom = 1,
  Pack = 2,
  Unpack = 3,
};

bool IsValidRegionMode(RegionMode mode);

// A read-only view: it never owns or frees its bytes.
struct Region {
  const std::uint8_t* data = nullptr;
  std::uint32_t size = 0;

  bool IsValid() const { return data != nullptr && size != 0; }

  // `out` receives exactly the result of the mode; its earlier contents are gone.
  void WriteTo(ByteVector& out, RegionMode mode) const;
};

// The writable twin, the target of block reads.
struct MutableRegion {
  std::uint8_t* data = nullptr;
  std::uint32_t size = 0;

  bool IsValid() const { return data != nullptr && size != 0; }
};

void PackLzma(const Region& region, ByteVector& out, std::uint32_t dictionarySize);
void UnpackLzma(const Region& region, ByteVector& out);

}  // namespace components
