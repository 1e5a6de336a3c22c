// GIF pictures with every frame of an animation composed onto the canvas as
// a viewer shows it: frame offsets, transparency, and the disposal of each
// frame before the next (keep, restore to background, restore to previous).
#include "render/Bytes.h"
#include "render/Picture.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace scrt::render {
namespace {

constexpr int kMaxSide = 16384;
// Every frame keeps a whole canvas, and a frame's pixels are decoded before
// they are placed, so a few bytes of header could ask for gigabytes: the
// canvas, each frame and all frames together stay within this many pixels
// (32 MiB; a 2048 x 4096 picture, or 32 frames of 512 x 512). The interface's
// largest animation, 12 frames of 800 x 530, takes just under 5 Mi of them.
constexpr std::size_t kMaxFramePixels = std::size_t{1} << 23;

// Variable-length LZW codes of one image, from its concatenated data blocks:
// how many indices they give (the last string may run past pixelCount), or
// nothing when they are damaged. Without out the codes are only checked,
// through the length of each code's string, which takes no memory for the
// pixels; with out, which holds what the check counted, they are written.
std::optional<std::size_t> Lzw(const std::string& data, int minCodeSize, std::size_t pixelCount, std::uint8_t* out) {
  if (minCodeSize < 1 || minCodeSize > 11) return std::nullopt;
  const int clear = 1 << minCodeSize, end = clear + 1;
  // Each code's string: its last byte, the code of the rest, its first byte
  // and its length. Only the roots and the codes made so far are ever read.
  std::uint8_t suffix[4096], first[4096];
  std::uint16_t prefix[4096], length[4096];
  int codeSize = minCodeSize + 1, next = clear + 2, previous = -1;
  std::uint32_t bits = 0;
  int count = 0;
  std::size_t produced = 0;
  for (int c = 0; c < clear; ++c) suffix[c] = first[c] = static_cast<std::uint8_t>(c), length[c] = 1;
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
      if (code == end) return produced;
      if (previous < 0) {
        if (code >= clear) return std::nullopt;
        if (out) out[produced] = static_cast<std::uint8_t>(code);
        ++produced;
        previous = code;
        continue;
      }
      // A code one past the table is the previous string and its own first byte.
      const bool pending = code == next;
      if (code > next) return std::nullopt;
      const int known = pending ? previous : code;
      const std::size_t size = length[known] + (pending ? 1u : 0u);
      if (out) {
        std::uint8_t* at = out + produced + size;  // written from its end
        if (pending) *--at = first[previous];
        for (int c = known; c >= clear; c = prefix[c]) *--at = suffix[c];
        *--at = first[known];
      }
      produced += size;
      if (next < 4096) {
        prefix[next] = static_cast<std::uint16_t>(previous);
        suffix[next] = first[known];
        first[next] = first[previous];
        length[next] = static_cast<std::uint16_t>(length[previous] + 1);
        ++next;
        if (next == (1 << codeSize) && codeSize < 12) ++codeSize;
      }
      previous = code;
      if (produced >= pixelCount) return produced;
    }
  }
  if (produced == 0) return std::nullopt;
  return produced;
}

// The colours of a table as the file holds them, three bytes each: none when
// the flags say there is no table, nothing when the table is cut short.
std::optional<std::string_view> ColorTable(std::string_view data, std::size_t& at, std::uint8_t flags) {
  if (!(flags & 0x80)) return std::string_view();
  const std::size_t bytes = (2u << (flags & 7)) * 3;
  if (!Bytes(data).Has(at, bytes)) return std::nullopt;
  at += bytes;
  return data.substr(at - bytes, bytes);
}

// One image of the file with the controls before it, read and checked before
// any canvas is made: a file damaged anywhere costs no pixels.
struct Image {
  int x = 0, y = 0, w = 0, h = 0;
  std::size_t pixelCount = 0;  // w x h: both passes over the codes stop there
  bool interlaced = false;
  std::string_view colors;
  int minCode = 0;
  std::string codes;
  std::size_t indexCount = 0;
  int delayMs = 0, transparent = -1, disposal = 0;
};

// Every image of the file up to its trailer, or nothing when one is damaged
// or the frames would take more memory than the bound.
std::optional<std::vector<Image>> ReadImages(std::string_view data, std::size_t at, std::string_view globalColors,
                                             std::size_t area) {
  Bytes b(data);
  std::vector<Image> images;
  Image control;
  while (b.Has(at, 1)) {
    std::uint8_t kind = b.U8(at++);
    if (kind == 0x3B) break;
    if (kind == 0x21) {
      std::uint8_t label = b.U8(at++);
      if (label == 0xF9 && b.U8(at) >= 4) {
        std::uint8_t f = b.U8(at + 1);
        control.disposal = (f >> 2) & 7;
        control.delayMs = b.U16(at + 2) * 10;
        control.transparent = (f & 1) ? b.U8(at + 4) : -1;
      }
      while (b.Has(at, 1) && b.U8(at) != 0) at += 1 + b.U8(at);
      ++at;
      continue;
    }
    if (kind != 0x2C || !b.Has(at, 9)) return std::nullopt;
    Image image = std::move(control);
    control = Image();
    image.x = b.U16(at), image.y = b.U16(at + 2), image.w = b.U16(at + 4), image.h = b.U16(at + 6);
    std::uint8_t f = b.U8(at + 8);
    image.pixelCount = static_cast<std::size_t>(image.w) * image.h;
    if (image.w > kMaxSide || image.h > kMaxSide || image.pixelCount > kMaxFramePixels ||
        (images.size() + 1) * area > kMaxFramePixels)
      return std::nullopt;
    at += 9;
    image.interlaced = (f & 0x40) != 0;
    const std::optional<std::string_view> local = ColorTable(data, at, f);
    if (!local) return std::nullopt;
    image.colors = local->empty() ? globalColors : *local;
    image.minCode = b.U8(at++);
    while (b.Has(at, 1) && b.U8(at) != 0) {
      std::size_t len = b.U8(at);
      if (!b.Has(at + 1, len)) return std::nullopt;
      image.codes.append(data.substr(at + 1, len));
      at += 1 + len;
    }
    ++at;
    std::optional<std::size_t> count = Lzw(image.codes, image.minCode, image.pixelCount, nullptr);
    if (!count) return std::nullopt;
    image.indexCount = *count;
    images.push_back(std::move(image));
  }
  return images;
}

// An image's indices onto the canvas, row by row in the order the file holds
// them; transparent pixels, indices past its colours and what lies off the
// canvas are left as they are.
void Draw(const Image& image, const std::uint8_t* indices, int width, int height, std::uint32_t* canvas) {
  const Bytes table(image.colors);
  const int colorCount = static_cast<int>(image.colors.size() / 3);
  std::uint32_t colors[256];
  for (int i = 0; i < colorCount; ++i)
    colors[i] = 0xFF000000u | table.U8(i * 3) << 16 | table.U8(i * 3 + 1) << 8 | table.U8(i * 3 + 2);
  const std::size_t total = std::min(image.indexCount, image.pixelCount);
  const int visible = std::max(0, std::min(image.w, width - image.x));
  const int starts[] = {0, 4, 2, 1}, steps[] = {8, 8, 4, 2};
  std::size_t done = 0;
  for (int pass = 0; pass < (image.interlaced ? 4 : 1); ++pass) {
    for (int r = image.interlaced ? starts[pass] : 0; r < image.h && done < total;
         r += image.interlaced ? steps[pass] : 1) {
      const std::uint8_t* row = indices + done;
      const int columns = static_cast<int>(std::min<std::size_t>(visible, total - done));
      done += std::min<std::size_t>(image.w, total - done);
      const int y = image.y + r;
      if (y >= height || columns == 0) continue;
      std::uint32_t* to = canvas + static_cast<std::size_t>(y) * width + image.x;
      for (int c = 0; c < columns; ++c)
        if (row[c] != image.transparent && row[c] < colorCount) to[c] = colors[row[c]];
    }
  }
}

// The rows of the canvas that frames have drawn on so far; the others hold
// only zeros.
struct Rows {
  int top = 0, bottom = 0;

  void Add(int y, int h, int height) {
    const int end = std::min(y + h, height);
    if (y >= end) return;
    top = bottom > top ? std::min(top, y) : y;
    bottom = std::max(bottom, end);
  }
  Pixels Copy(const Pixels& canvas, int width) const {
    Pixels copy(canvas.size());
    const std::size_t from = static_cast<std::size_t>(top) * width;
    if (bottom > top)
      std::memcpy(copy.data() + from, canvas.data() + from,
                  static_cast<std::size_t>(bottom - top) * width * sizeof(std::uint32_t));
    return copy;
  }
};

}  // namespace

std::optional<Picture> DecodeGif(std::string_view data) {
  Bytes b(data);
  if (!b.Has(0, 13)) return std::nullopt;
  Picture p;
  p.width = b.U16(6), p.height = b.U16(8);
  if (p.width <= 0 || p.height <= 0 || p.width > kMaxSide || p.height > kMaxSide) return std::nullopt;
  std::size_t at = 13;
  const std::optional<std::string_view> globalColors = ColorTable(data, at, b.U8(10));
  if (!globalColors) return std::nullopt;
  const std::size_t area = static_cast<std::size_t>(p.width) * p.height;
  if (area > kMaxFramePixels) return std::nullopt;
  std::optional<std::vector<Image>> images = ReadImages(data, at, *globalColors, area);
  if (!images || images->empty()) return std::nullopt;
  // Each frame takes the canvas it was drawn on; the canvas of a next frame
  // is made from the last one (as its disposal leaves it) only when a next
  // frame comes, so that a still picture fills a single buffer. Rows no
  // frame has reached are zero in every canvas and are not copied.
  Pixels canvas, before;
  Rows drawn;
  std::vector<std::uint8_t> indices;
  const Image* last = nullptr;
  for (const Image& image : *images) {
    if (!last) {
      canvas = Pixels(area);
    } else if (last->disposal == 3) {
      canvas = std::move(before);
    } else {
      canvas = drawn.Copy(p.frames.back().pixels, p.width);
      if (last->disposal == 2)
        for (int y = last->y; y < last->y + last->h && y < p.height; ++y)
          for (int x = last->x; x < last->x + last->w && x < p.width; ++x)
            canvas[static_cast<std::size_t>(y) * p.width + x] = 0;
    }
    // Only a frame restored to the previous state needs the canvas as it was.
    if (image.disposal == 3) before = drawn.Copy(canvas, p.width);
    if (indices.size() < image.indexCount) indices.resize(image.indexCount);
    Lzw(image.codes, image.minCode, image.pixelCount, indices.data());
    Draw(image, indices.data(), p.width, p.height, canvas.data());
    drawn.Add(image.y, image.h, p.height);
    p.frames.push_back({std::move(canvas), image.delayMs > 0 ? image.delayMs : 100});
    last = &image;
  }
  if (p.frames.size() == 1) p.frames[0].delayMs = 0;
  return p;
}

}  // namespace scrt::render
