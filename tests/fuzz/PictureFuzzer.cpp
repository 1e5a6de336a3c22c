// Picture files as the picture cache decodes them: by their signature, an
// icon at the sizes the engine asks for.
#include "render/Picture.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (int wanted : {16, 32}) {
    auto picture = scrt::render::DecodePicture(bytes, wanted);
    if (picture) picture->FrameAt(1234);
  }
  return 0;
}
