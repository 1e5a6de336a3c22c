// The plug-in only ever unpacks its engine. Linked into it ahead of the
// engine's own libraries, this packing step takes the encoder's place, so the
// LZMA encoder stays out of the library that installers download; a request to
// pack fails as a failed coding does.
#include <engine/region.h>

#include <qiv/error/Exception>

namespace components {

void PackLzma(const Region& region, ByteVector&, std::uint32_t) {
  if (!region.IsValid()) qiv::error::Raise({"engine/region", 25}, qiv::error::InvalidArgument);
  qiv::error::Raise({"engine/region", 56}, qiv::error::OperationFailed);
}

}  // namespace components
