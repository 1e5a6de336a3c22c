// The packed container as the plug-in unpacks it from the installer: a
// damaged one raises the library's error, which the plug-in reports.
#include "engine/region.h"

#include <qiv/error/Exception>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  components::Region region{data, static_cast<std::uint32_t>(size)};
  components::ByteVector out;
  try {
    region.WriteTo(out, components::RegionMode::Unpack);
  } catch (const qiv::error::Exception&) {
  }
  return 0;
}
