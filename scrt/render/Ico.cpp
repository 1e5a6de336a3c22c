// Icon files: the directory's entry nearest the wanted size (the larger one
// when two are as near), decoded from its DIB. PNG entries are skipped.
#include "render/Bytes.h"
#include "render/Picture.h"

#include <cstdlib>

namespace scrt::render {

std::optional<Picture> DecodeIco(std::string_view data, int wantedSize) {
  Bytes b(data);
  if (!b.Has(0, 6) || b.U16(0) != 0 || b.U16(2) != 1) return std::nullopt;
  int count = b.U16(4);
  std::optional<Picture> best;
  int bestDistance = 1 << 30, bestSize = 0;
  for (int i = 0; i < count; ++i) {
    std::size_t entry = 6 + 16 * static_cast<std::size_t>(i);
    if (!b.Has(entry, 16)) break;
    int size = b.U8(entry) == 0 ? 256 : b.U8(entry);
    std::uint32_t bytes = b.U32(entry + 8), offset = b.U32(entry + 12);
    if (!b.Has(offset, bytes) || bytes < 8 || data.substr(offset, 4) == "\x89PNG") continue;
    int distance = std::abs(size - wantedSize);
    if (distance > bestDistance || (distance == bestDistance && size < bestSize)) continue;
    if (std::optional<Picture> p = DecodeDib(data.substr(offset, bytes), true)) {
      best = std::move(p);
      bestDistance = distance, bestSize = size;
    }
  }
  return best;
}

}  // namespace scrt::render
