// Decoded pictures: BMP, GIF (every frame of an animation, composed as the
// viewer sees it) and ICO (the image nearest a wanted size). Pixels are
// 0xAARRGGBB with straight alpha, rows top down.
#pragma once

#include "render/Pixels.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace scrt::render {

struct Picture {
  struct Frame {
    Pixels pixels;  // width * height
    int delayMs = 0;                    // how long the frame shows; 0 for a still picture
  };
  int width = 0, height = 0;
  std::vector<Frame> frames;

  bool Animated() const { return frames.size() > 1; }
  // The frame shown at a time since the animation began (it loops).
  const Frame& FrameAt(std::int64_t ms) const;
  // The whole loop's length; 0 for a still picture.
  std::int64_t LoopMs() const;
};

// By the file's signature; nothing for what is not one of the three or is damaged.
std::optional<Picture> DecodePicture(std::string_view bytes, int wantedIconSize = 32);

std::optional<Picture> DecodeBmp(std::string_view bytes);
std::optional<Picture> DecodeGif(std::string_view bytes);
std::optional<Picture> DecodeIco(std::string_view bytes, int wantedSize);
// A device-independent bitmap without its file header, as icons hold them.
std::optional<Picture> DecodeDib(std::string_view bytes, bool iconMask);

}  // namespace scrt::render
