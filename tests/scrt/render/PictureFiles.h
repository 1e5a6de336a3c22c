// Picture files written by hand for the tests: little-endian fields, a
// 32-bit BMP of given pixels and the frames of a GIF.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scrt::render::testing {

inline void Put16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8 & 0xFF);
}
inline void Put32(std::string& s, unsigned v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

// A 32-bit top-down BMP of 0xAARRGGBB pixels, written opaque.
inline std::string Bmp32(int w, int h, const std::vector<std::uint32_t>& pixels) {
  std::string s = "BM";
  Put32(s, 54 + 4 * w * h);
  Put32(s, 0);
  Put32(s, 54);
  Put32(s, 40);
  Put32(s, w);
  Put32(s, static_cast<unsigned>(-h));
  Put16(s, 1);
  Put16(s, 32);
  Put32(s, 0);
  Put32(s, 4 * w * h);
  Put32(s, 2835);
  Put32(s, 2835);
  Put32(s, 0);
  Put32(s, 0);
  for (std::uint32_t p : pixels) Put32(s, p | 0xFF000000u);
  return s;
}

// The start of a GIF of w x h with a global table of four colours: black,
// red, green, blue.
inline std::string GifHeader(int w, int h) {
  std::string gif = "GIF89a";
  Put16(gif, w);
  Put16(gif, h);
  gif += "\x81";
  gif += std::string("\0\0", 2);
  gif += std::string("\x00\x00\x00\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF", 12);
  return gif;
}

// An image of w x h at x, y whose LZW data (minimum code size 2: clear is 4,
// end 5) holds codes of the given widths in bits, low bits first, in one
// data block.
struct GifCode {
  int code, bits;
};
inline std::string GifImage(int x, int y, int w, int h, bool interlaced, const std::vector<GifCode>& codes) {
  std::string s = "\x2C";
  Put16(s, x);
  Put16(s, y);
  Put16(s, w);
  Put16(s, h);
  s += interlaced ? '\x40' : '\0';
  s += '\x02';
  std::string data;
  unsigned bits = 0;
  int count = 0;
  for (GifCode c : codes) {
    bits |= static_cast<unsigned>(c.code) << count;
    count += c.bits;
    while (count >= 8) data += static_cast<char>(bits & 0xFF), bits >>= 8, count -= 8;
  }
  if (count > 0) data += static_cast<char>(bits & 0xFF);
  s += static_cast<char>(data.size());
  s += data;
  s += '\0';
  return s;
}

// A GIF frame whose LZW stream clears the table before every pixel, so that
// every code is three bits wide: easy to write by hand, valid to decode.
inline std::string GifFrame(int x, int y, int w, int h, const std::vector<int>& indices, int delayCs, int disposal,
                     int transparent) {
  std::string s = "\x21\xF9\x04";
  s += static_cast<char>(disposal << 2 | (transparent >= 0 ? 1 : 0));
  Put16(s, delayCs);
  s += static_cast<char>(transparent >= 0 ? transparent : 0);
  s += '\0';
  std::vector<GifCode> codes;
  for (int i : indices) codes.push_back({4, 3}), codes.push_back({i, 3});
  codes.push_back({5, 3});
  return s + GifImage(x, y, w, h, false, codes);
}

}  // namespace scrt::render::testing
