/*
 * Walks the stream with a read and a write position, copying literal runs and back references, and
 * checks every length and distance against what is left before any byte moves.
 */
#include <scrt/archive/lzf_decoder.h>

#include <cstring>

namespace scrt::archive {

bool LzfDecode(const std::uint8_t* in, std::size_t inSize, std::uint8_t* out, std::size_t outSize) noexcept {
  std::size_t ip = 0;
  std::size_t op = 0;
  while (ip < inSize) {
    const unsigned control = in[ip++];
    if (control < 32) {
      const std::size_t length = control + 1;
      // Neither position ever passes its size, so these subtractions cannot wrap.
      if (length > inSize - ip || length > outSize - op) {
        return false;
      }
      std::memcpy(out + op, in + ip, length);
      ip += length;
      op += length;
      continue;
    }
    std::size_t length = control >> 5;
    if (length == 7) {
      if (ip == inSize) {
        return false;
      }
      length += in[ip++];
    }
    length += 2;
    if (ip == inSize) {
      return false;
    }
    // Control 0x20 followed by 0 gives length 3 and distance 1, which repeats the last byte three
    // times.
    const std::size_t distance = ((control & 31u) << 8) + in[ip++] + 1;
    if (distance > op || length > outSize - op) {
      return false;
    }
    // Byte by byte: a reference may overlap the bytes it produces.
    const std::uint8_t* from = out + op - distance;
    for (std::size_t i = 0; i < length; ++i) {
      out[op + i] = from[i];
    }
    op += length;
  }
  return op == outSize;
}

}  // namespace scrt::archive
