// Little-endian reading of a byte string that never reads past its end.
#pragma once

#include <cstdint>
#include <string_view>

namespace scrt::render {

class Bytes {
public:
  // Only a view is kept, so the bytes must outlive this object.
  explicit Bytes(std::string_view data) : data(data) {}
  std::size_t Size() const { return data.size(); }
  // Testing at first keeps the subtraction from wrapping, and at + count, which could overflow, is
  // never formed.
  bool Has(std::size_t at, std::size_t count) const { return at <= data.size() && count <= data.size() - at; }
  std::uint8_t U8(std::size_t at) const { return Has(at, 1) ? static_cast<std::uint8_t>(data[at]) : 0; }
  // Bytes beyond the end count as 0, so a lone last byte 0x34 reads as 0x0034.
  std::uint16_t U16(std::size_t at) const { return static_cast<std::uint16_t>(U8(at) | U8(at + 1) << 8); }
  std::uint32_t U32(std::size_t at) const { return U16(at) | static_cast<std::uint32_t>(U16(at + 2)) << 16; }
  std::int32_t I32(std::size_t at) const { return static_cast<std::int32_t>(U32(at)); }
  std::string_view From(std::size_t at) const { return at < data.size() ? data.substr(at) : std::string_view(); }

private:
  std::string_view data;
};

}  // namespace scrt::render
