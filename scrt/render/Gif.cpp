// GIF pictures with every frame of an animation composed onto the canvas as
// a viewer shows it: frame offsets, transparency, and the disposal of each
// frame before the next (keep, restore to background, restore to previous).
#include "render/Bytes.h"
#include "render/Picture.h"

#include <string>

namespace scrt::render {
namespace {

constexpr int kMaxSide = 16384;
// Every frame keeps a whole canvas, and a frame's pixels are decoded before
// they are placed, so a few bytes of header could ask for gigabytes: the
// canvas, each frame and all frames together stay within this many pixels
// (32 MiB; a 2048 x 4096 picture, or 32 frames of 512 x 512). The interface's
// largest animation, 12 frames of 800 x 530, takes 5 Mi of them.
constexpr std::size_t kMaxFramePixels = std::size_t{1} << 23;

// Variable-length LZW codes of one image, from its concatenated data blocks.
bool Lzw(const std::string& data, int minCodeSize, std::size_t pixelCount, std::vector<std::uint8_t>& out) {
  if (minCodeSize < 1 || minCodeSize > 11) return false;
  const int clear = 1 << minCodeSize, end = clear + 1;
  std::vector<std::uint16_t> prefix(4096);
  std::vector<std::uint8_t> suffix(4096), stack(4097);
  int codeSize = minCodeSize + 1, next = clear + 2, previous = -1;
  std::uint8_t first = 0;
  std::uint32_t bits = 0;
  int count = 0;
  for (int c = 0; c < clear; ++c) suffix[c] = static_cast<std::uint8_t>(c);
  out.clear();
  out.reserve(pixelCount);
  for (unsigned char byte : data) {
    bits |= static_cast<std::uint32_t>(byte) << count;
    count += 8;
    while (count >= codeSize) {
      int code = static_cast<int>(bits & ((1u << codeSize) - 1));
      bits >>= codeSize;
      count -= codeSize;
      if (code == clear) {
        codeSize = minCodeSize + 1, next = clear + 2, previous = -1;
        continue;
      }
      if (code == end) return true;
      if (previous < 0) {
        if (code >= clear) return false;
        out.push_back(static_cast<std::uint8_t>(code));
        previous = code, first = static_cast<std::uint8_t>(code);
        continue;
      }
      int in = code, top = 0;
      if (code >= next) {
        if (code > next) return false;
        stack[top++] = first;
        code = previous;
      }
      while (code >= clear) {
        stack[top++] = suffix[code];
        code = prefix[code];
      }
      first = suffix[code];
      stack[top++] = first;
      while (top > 0) out.push_back(stack[--top]);
      if (next < 4096) {
        prefix[next] = static_cast<std::uint16_t>(previous);
        suffix[next] = first;
        ++next;
        if (next == (1 << codeSize) && codeSize < 12) ++codeSize;
      }
      previous = in;
      if (out.size() >= pixelCount) return true;
    }
  }
  return !out.empty();
}

}  // namespace

std::optional<Picture> DecodeGif(std::string_view data) {
  Bytes b(data);
  if (!b.Has(0, 13)) return std::nullopt;
  Picture p;
  p.width = b.U16(6), p.height = b.U16(8);
  if (p.width <= 0 || p.height <= 0 || p.width > kMaxSide || p.height > kMaxSide) return std::nullopt;
  std::uint8_t flags = b.U8(10);
  std::size_t at = 13;
  std::vector<std::uint32_t> globalColors;
  if (flags & 0x80) {
    std::size_t n = 2u << (flags & 7);
    if (!b.Has(at, n * 3)) return std::nullopt;
    for (std::size_t i = 0; i < n; ++i)
      globalColors.push_back(0xFF000000u | b.U8(at + i * 3) << 16 | b.U8(at + i * 3 + 1) << 8 | b.U8(at + i * 3 + 2));
    at += n * 3;
  }
  const std::size_t area = static_cast<std::size_t>(p.width) * p.height;
  if (area > kMaxFramePixels) return std::nullopt;
  // Each frame takes the canvas it was drawn on; the canvas of a next frame
  // is made from the last one (as its disposal leaves it) only when a next
  // frame comes, so that a still picture fills a single buffer.
  std::vector<std::uint32_t> canvas, before;
  struct Disposal {
    int method = 0, x = 0, y = 0, w = 0, h = 0;
  } last;
  int delay = 0, transparent = -1, disposal = 0;
  while (b.Has(at, 1)) {
    std::uint8_t kind = b.U8(at++);
    if (kind == 0x3B) break;
    if (kind == 0x21) {
      std::uint8_t label = b.U8(at++);
      if (label == 0xF9 && b.U8(at) >= 4) {
        std::uint8_t f = b.U8(at + 1);
        disposal = (f >> 2) & 7;
        delay = b.U16(at + 2) * 10;
        transparent = (f & 1) ? b.U8(at + 4) : -1;
      }
      while (b.Has(at, 1) && b.U8(at) != 0) at += 1 + b.U8(at);
      ++at;
      continue;
    }
    if (kind != 0x2C || !b.Has(at, 9)) return std::nullopt;
    int fx = b.U16(at), fy = b.U16(at + 2), fw = b.U16(at + 4), fh = b.U16(at + 6);
    std::uint8_t f = b.U8(at + 8);
    if (fw > kMaxSide || fh > kMaxSide || static_cast<std::size_t>(fw) * fh > kMaxFramePixels ||
        (p.frames.size() + 1) * area > kMaxFramePixels)
      return std::nullopt;
    at += 9;
    std::vector<std::uint32_t> colors = globalColors;
    if (f & 0x80) {
      std::size_t n = 2u << (f & 7);
      if (!b.Has(at, n * 3)) return std::nullopt;
      colors.clear();
      for (std::size_t i = 0; i < n; ++i)
        colors.push_back(0xFF000000u | b.U8(at + i * 3) << 16 | b.U8(at + i * 3 + 1) << 8 | b.U8(at + i * 3 + 2));
      at += n * 3;
    }
    int minCode = b.U8(at++);
    std::string blocks;
    while (b.Has(at, 1) && b.U8(at) != 0) {
      std::size_t len = b.U8(at);
      if (!b.Has(at + 1, len)) return std::nullopt;
      blocks.append(data.substr(at + 1, len));
      at += 1 + len;
    }
    ++at;
    std::vector<std::uint8_t> indices;
    if (!Lzw(blocks, minCode, static_cast<std::size_t>(fw) * fh, indices)) return std::nullopt;

    if (p.frames.empty()) {
      canvas.assign(area, 0);
    } else if (last.method == 3) {
      canvas = std::move(before);
    } else {
      canvas = p.frames.back().pixels;
      if (last.method == 2)
        for (int y = last.y; y < last.y + last.h && y < p.height; ++y)
          for (int x = last.x; x < last.x + last.w && x < p.width; ++x)
            canvas[static_cast<std::size_t>(y) * p.width + x] = 0;
    }
    // Only a frame restored to the previous state needs the canvas as it was.
    if (disposal == 3) before = canvas;
    bool interlaced = (f & 0x40) != 0;
    std::vector<int> rows;
    if (interlaced) {
      const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass)
        for (int y = starts[pass]; y < fh; y += steps[pass]) rows.push_back(y);
    } else {
      for (int y = 0; y < fh; ++y) rows.push_back(y);
    }
    for (std::size_t i = 0; i < indices.size() && i < static_cast<std::size_t>(fw) * fh; ++i) {
      int x = fx + static_cast<int>(i % fw), y = fy + rows[i / fw];
      int index = indices[i];
      if (index == transparent || index >= static_cast<int>(colors.size()) || x >= p.width || y >= p.height) continue;
      canvas[static_cast<std::size_t>(y) * p.width + x] = colors[index];
    }
    p.frames.push_back({std::move(canvas), delay > 0 ? delay : 100});
    last = {disposal, fx, fy, fw, fh};
    delay = 0, transparent = -1, disposal = 0;
  }
  if (p.frames.empty()) return std::nullopt;
  if (p.frames.size() == 1) p.frames[0].delayMs = 0;
  return p;
}

}  // namespace scrt::render
