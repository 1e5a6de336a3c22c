/*
 * Forwards each read to the block and returns the buffer itself, so that reads can be chained;
 * they take their data in the order written. A missing block raises InvalidState before anything
 * is read, and the read itself runs through PassingOn with its own place in the source.
 */
#include <engine/components>

namespace components {
namespace {
constexpr const char* kSource = "engine/read_buffer";
}

ReadBuffer& ReadBuffer::ReadBytes(void* target, std::uint32_t length) {
  if (block == nullptr) qiv::error::Raise({kSource, 8}, qiv::error::InvalidState);
  PassingOn({kSource, 12}, [&] { block->ReadBytes(target, length); });
  return *this;
}

ReadBuffer& ReadBuffer::ReadRegion(const MutableRegion& region) {
  if (block == nullptr) qiv::error::Raise({kSource, 16}, qiv::error::InvalidState);
  PassingOn({kSource, 20}, [&] { block->ReadRegion(region); });
  return *this;
}

ReadBuffer& ReadBuffer::ReadGuid(GUID& guid) {
  if (block == nullptr) qiv::error::Raise({kSource, 25}, qiv::error::InvalidState);
  PassingOn({kSource, 29}, [&] { block->ReadGuid(guid); });
  return *this;
}

ReadBuffer& ReadBuffer::ReadString(std::wstring& text) {
  if (block == nullptr) qiv::error::Raise({kSource, 34}, qiv::error::InvalidState);
  PassingOn({kSource, 38}, [&] { block->ReadString(text); });
  return *this;
}

// A view owns no characters: they stay where the block keeps them, so the text is good only as
// long as that memory is unchanged.
ReadBuffer& ReadBuffer::ReadStringView(std::wstring_view& text) {
  if (block == nullptr) qiv::error::Raise({kSource, 43}, qiv::error::InvalidState);
  PassingOn({kSource, 47}, [&] { block->ReadStringView(text); });
  return *this;
}

}  // namespace components
