// What the two halves of the packed container's coding share: the allocator
// handed to the LZMA SDK. Packing lives in a file of its own (region_pack) so
// that a module which only unpacks never links the encoder.
#pragma once

#include <Types.h>

namespace components {

ISzAlloc& LzmaAllocator();

}  // namespace components
