// Decoding of LZF streams from untrusted archives.
#pragma once

#include <cstddef>
#include <cstdint>

namespace scrt::archive {

// The most bytes one input byte of an LZF stream can produce: a back
// reference of three bytes yields at most 264.
inline constexpr std::size_t kLzfMaxExpansion = 88;

// Decodes the whole of `in` into `out`. True only when every literal run and
// back reference lies inside the input and the output produced so far and the
// output is exactly `outSize` bytes long; `out` may then be partly written.
bool LzfDecode(const std::uint8_t* in, std::size_t inSize, std::uint8_t* out, std::size_t outSize) noexcept;

}  // namespace scrt::archive
