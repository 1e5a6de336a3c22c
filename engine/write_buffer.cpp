/*
 * Passes each write on to the block behind the buffer and returns the buffer itself, so writes can
 * be chained and land in call order. Every method first refuses a missing block with InvalidState,
 * then runs the block's own method inside PassingOn, together with a source position that is
 * unique to that method.
 */
#include <engine/components>

namespace components {
namespace {
constexpr const char* kSource = "engine/write_buffer";
}

WriteBuffer& WriteBuffer::WriteBytes(const void* source, std::uint32_t length) {
  // Tested up front because the lambda below dereferences block without a check.
  if (block == nullptr) qiv::error::Raise({kSource, 8}, qiv::error::InvalidState);
  PassingOn({kSource, 12}, [&] { block->WriteBytes(source, length); });
  return *this;
}

WriteBuffer& WriteBuffer::WriteRegion(const Region& region) {
  if (block == nullptr) qiv::error::Raise({kSource, 16}, qiv::error::InvalidState);
  PassingOn({kSource, 20}, [&] { block->WriteRegion(region); });
  return *this;
}

WriteBuffer& WriteBuffer::WriteGuid(const GUID& guid) {
  if (block == nullptr) qiv::error::Raise({kSource, 25}, qiv::error::InvalidState);
  PassingOn({kSource, 29}, [&] { block->WriteGuid(guid); });
  return *this;
}

WriteBuffer& WriteBuffer::WriteString(const std::wstring& text) {
  if (block == nullptr) qiv::error::Raise({kSource, 34}, qiv::error::InvalidState);
  PassingOn({kSource, 38}, [&] { block->WriteString(text); });
  return *this;
}

WriteBuffer& WriteBuffer::WriteStringView(std::wstring_view text) {
  if (block == nullptr) qiv::error::Raise({kSource, 43}, qiv::error::InvalidState);
  PassingOn({kSource, 47}, [&] { block->WriteStringView(text); });
  return *this;
}

}  // namespace components
