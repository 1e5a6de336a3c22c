/*
 * Picks a picture's frame for a moment in time, and chooses a decoder by the leading bytes.
 */
#include "render/Picture.h"

#include <cstdlib>

namespace scrt::render {

// Needs at least one frame. With delays of 100 and 50, ms 270 is 120 into the loop, 20 into the
// second frame.
const Picture::Frame& Picture::FrameAt(std::int64_t ms) const {
  std::int64_t loop = LoopMs();
  if (loop <= 0) return frames.front();
  std::int64_t t = ms % loop;
  for (const Frame& f : frames) {
    if (t < f.delayMs) return f;
    t -= f.delayMs;
  }
  return frames.back();
}

std::int64_t Picture::LoopMs() const {
  if (frames.size() < 2) return 0;
  std::int64_t total = 0;
  for (const Frame& f : frames) total += f.delayMs;
  return total;
}

std::optional<Picture> DecodePicture(std::string_view bytes, int wantedIconSize) {
  if (bytes.size() >= 2 && bytes.substr(0, 2) == "BM") return DecodeBmp(bytes);
  if (bytes.size() >= 6 && (bytes.substr(0, 6) == "GIF87a" || bytes.substr(0, 6) == "GIF89a")) return DecodeGif(bytes);
  // An icon has no letters to go by, only its header: a zero word, then type 1.
  if (bytes.size() >= 4 && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 1 && bytes[3] == 0)
    return DecodeIco(bytes, wantedIconSize);
  return std::nullopt;
}

}  // namespace scrt::render
