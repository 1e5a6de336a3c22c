// Picture files as the picture cache decodes them: by their signature, an
// icon at the size the cache asks for. Only an icon's result depends on the
// wanted size, so icons alone are decoded once more at a smaller size, which
// picks other entries of their directory.
#include "render/Picture.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (auto picture = scrt::render::DecodePicture(bytes)) picture->FrameAt(1234);
  if (auto icon = scrt::render::DecodeIco(bytes, 16)) icon->FrameAt(1234);
  return 0;
}
