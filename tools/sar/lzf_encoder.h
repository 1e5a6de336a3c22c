// An LZF compressor that spends build time to make the archive small.
#pragma once

#include <cstdint>
#include <vector>

namespace sar {

// The shortest LZF stream of `bytes` that the back references it finds allow:
// for every position the longest of the nearest earlier matches, then a choice of
// literal runs and references that costs the fewest bytes in all. Empty for
// empty input.
std::vector<std::uint8_t> EncodeLzf(const std::vector<std::uint8_t>& bytes);

}  // namespace sar
