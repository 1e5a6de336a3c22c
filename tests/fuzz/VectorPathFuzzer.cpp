// "path:" URLs of style sheets, parsed and fitted into a box as they are drawn.
#include "render/VectorPath.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto path = scrt::render::ParsePathData(text)) {
    path->Bounds();
    path->FittedTo({2, 3, 40, 20});
  }
  scrt::render::ParsePathUrl(text);
  return 0;
}
