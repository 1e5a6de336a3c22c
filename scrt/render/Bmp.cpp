// BMP files and the DIBs inside icons: 1, 4, 8, 24 and 32 bits per pixel,
// uncompressed or with bit fields, bottom-up or top-down.
#include "render/Bytes.h"
#include "render/Picture.h"

#include <limits>
#include <string>

namespace scrt::render {
namespace {

// Counts the zero bits below the mask's lowest set bit: 0x0000FF00 gives 8. The test for zero
// keeps an empty mask from looping for ever.
int Shift(std::uint32_t mask) {
  int s = 0;
  while (mask && !(mask & 1)) mask >>= 1, ++s;
  return s;
}

// Scales the masked bits to 0..255 by the mask's own maximum: 512 under the ten-bit mask 0x3FF
// gives 512 * 255 / 1023 = 127.
std::uint32_t Channel(std::uint32_t value, std::uint32_t mask) {
  if (!mask) return 0;
  std::uint32_t v = (value & mask) >> Shift(mask);
  std::uint32_t max = mask >> Shift(mask);
  return max ? v * 255 / max : 0;
}

// Bounds the products below: at 32 bits a row is at most 65536 bytes and a picture 1 GiB.
constexpr int kMaxSide = 16384;

}  // namespace

std::optional<Picture> DecodeDib(std::string_view data, bool iconMask) {
  Bytes b(data);
  std::uint32_t header = b.U32(0);
  if (header < 40 || !b.Has(0, header)) return std::nullopt;
  std::int32_t width = b.I32(4), rawHeight = b.I32(8);
  int bpp = b.U16(14);
  std::uint32_t compression = b.U32(16);
  std::uint32_t colors = b.U32(32);
  // The most negative height has no positive counterpart.
  if (rawHeight == std::numeric_limits<std::int32_t>::min()) return std::nullopt;
  bool topDown = rawHeight < 0;
  std::int32_t height = topDown ? -rawHeight : rawHeight;
  // An icon's header counts the colour rows and the mask rows together: 64 means a picture 32
  // high.
  if (iconMask) height /= 2;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return std::nullopt;
  if (compression != 0 && compression != 3) return std::nullopt;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return std::nullopt;

  std::uint32_t masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0};
  std::size_t palette = header;
  if (compression == 3) {
    // After a 40-byte header the three masks stand on their own and push the palette 12 bytes on;
    // a longer header holds them, and the alpha mask, at the same offsets.
    if (header == 40) {
      masks[0] = b.U32(40), masks[1] = b.U32(44), masks[2] = b.U32(48);
      palette += 12;
    } else {
      masks[0] = b.U32(40), masks[1] = b.U32(44), masks[2] = b.U32(48), masks[3] = b.U32(52);
    }
  }
  if (bpp <= 8 && colors == 0) colors = 1u << bpp;
  if (bpp <= 8 && colors > 256) return std::nullopt;
  std::size_t pixels = palette + (bpp <= 8 ? colors * 4 : 0);
  // Rows are padded to four bytes: 5 pixels of 24 bits are 120 bits, so the row takes 16 bytes.
  std::size_t stride = ((static_cast<std::size_t>(width) * bpp + 31) / 32) * 4;
  // Checked before the pixels are allocated, so a short file with large sides costs no memory.
  if (!b.Has(pixels, stride * height)) return std::nullopt;
  Picture p;
  p.width = width, p.height = height;
  p.frames.resize(1);
  auto& out = p.frames[0].pixels;
  out = Pixels(static_cast<std::size_t>(width) * height);
  bool anyAlpha = false;
  for (int y = 0; y < height; ++y) {
    std::size_t row = pixels + stride * static_cast<std::size_t>(topDown ? y : height - 1 - y);
    for (int x = 0; x < width; ++x) {
      std::uint32_t argb = 0;
      if (bpp <= 8) {
        std::size_t bit = static_cast<std::size_t>(x) * bpp;
        // The leftmost pixel sits in the high bits: at 4 bits, x = 0 shifts by 4 and x = 1 by 0.
        unsigned index = (b.U8(row + bit / 8) >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
        // A palette may hold fewer colours than the bits can count; an index past its end takes
        // the first entry.
        if (index >= colors) index = 0;
        std::size_t at = palette + index * 4;
        argb = 0xFF000000u | b.U8(at + 2) << 16 | b.U8(at + 1) << 8 | b.U8(at);
      } else if (bpp == 24) {
        std::size_t at = row + x * 3;
        argb = 0xFF000000u | b.U8(at + 2) << 16 | b.U8(at + 1) << 8 | b.U8(at);
      } else {
        std::uint32_t v = b.U32(row + x * 4);
        // Without an alpha mask the top byte is tried as alpha; whether it meant anything is known
        // only after the last pixel.
        std::uint32_t a = masks[3] ? Channel(v, masks[3]) : (v >> 24);
        if (a) anyAlpha = true;
        argb = a << 24 | Channel(v, masks[0]) << 16 | Channel(v, masks[1]) << 8 | Channel(v, masks[2]);
      }
      out[static_cast<std::size_t>(y) * width + x] = argb;
    }
  }
  // 32-bit bitmaps without any alpha mean opaque pixels.
  if (bpp == 32 && !anyAlpha)
    for (auto& px : out) px |= 0xFF000000u;
  // The one-bit mask follows the colour rows with its own stride, and a set bit clears the pixel.
  // Real alpha in a 32-bit icon takes its place, and data that ends before the mask leaves the
  // picture as it is.
  if (iconMask && !(bpp == 32 && anyAlpha)) {
    std::size_t maskStride = ((static_cast<std::size_t>(width) + 31) / 32) * 4;
    std::size_t mask = pixels + stride * height;
    if (b.Has(mask, maskStride * height))
      for (int y = 0; y < height; ++y) {
        std::size_t row = mask + maskStride * static_cast<std::size_t>(topDown ? y : height - 1 - y);
        for (int x = 0; x < width; ++x)
          if ((b.U8(row + x / 8) >> (7 - x % 8)) & 1) out[static_cast<std::size_t>(y) * width + x] = 0;
      }
  }
  return p;
}

std::optional<Picture> DecodeBmp(std::string_view data) {
  Bytes b(data);
  if (!b.Has(0, 14) || data.substr(0, 2) != "BM") return std::nullopt;
  std::uint32_t offset = b.U32(10);
  std::string_view dib = b.From(14);
  Bytes d(dib);
  std::uint32_t header = d.U32(0);
  // Pixels may stand elsewhere than right after the palette: rebuild the DIB so.
  if (offset < 14 || !b.Has(offset, 0)) return std::nullopt;
  // This decode also checks the header and palette, which the arithmetic and the copy below rely
  // on.
  std::optional<Picture> p = DecodeDib(dib, false);
  if (!p) return p;
  int bpp = d.U16(14);
  std::uint32_t colors = d.U32(32);
  if (bpp <= 8 && colors == 0) colors = 1u << bpp;
  // Where DecodeDib looks for the pixels, counted from the start of the file: 14 + 40 + 256 * 4 =
  // 1078 for 8 bits with a full palette.
  std::size_t expected = 14 + header + (d.U32(16) == 3 && header == 40 ? 12 : 0) + (bpp <= 8 ? colors * 4 : 0);
  if (expected == offset) return p;
  std::string copy(data.substr(14, expected - 14));
  copy += std::string(b.From(offset));
  return DecodeDib(copy, false);
}

}  // namespace scrt::render
