/*
 * Manages one block of memory as a queue of bytes. The cursor marks the unread data by its start
 * and count: writes append behind it, reads take from its front, and SetRange places it anew.
 * Space in front of the cursor is not reused by later writes. The public calls need a successful
 * Init first, and reads and writes check everything before they move the cursor, so one that
 * raises leaves it where it was.
 */
#include <engine/components>
#include <engine/winapi>

#include <cstring>

namespace components {
namespace {
constexpr const char* kSource = "engine/superblock";
using qiv::error::Raise;
namespace code = qiv::error;
}

Superblock::~Superblock() { Reset(); }

void Superblock::Init(Config&& given) {
  if (config) Raise({kSource, 27}, code::InvalidState);
  qiv::logging::LogAt({kSource, 28}, qiv::logging::LogLevel::Info, [&] { return "Init " + given.name; });
  if (!given.IsValid()) Raise({kSource, 29}, code::InvalidArgument);
  // Reset does nothing without a config, so the config is set before the allocation. If that
  // fails, the rollback clears it and Init can be called again.
  ScopeGuard rollback([this] { Reset(); });
  config = std::move(given);
  void* address = CheckedVirtualAlloc(nullptr, config->size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  block = Memory{static_cast<std::uint8_t*>(address), config->size};
  // Starts with no unread data and the whole block free for writing.
  cursor = Cursor{block->address, 0};
  rollback.Dismiss();
}

void Superblock::Reset() noexcept {
  if (!config) return;
  // MEM_RELEASE needs the address the allocation gave and a size of 0. The block is absent when
  // Init failed to allocate it.
  if (block) CheckedVirtualFree(block->address, 0, MEM_RELEASE);
  cursor.reset();
  block.reset();
  config.reset();
}

// The whole block whatever the cursor says; bytes put there directly become readable only through
// SetRange.
MutableRegion Superblock::GetBlock() const {
  if (!config) Raise({kSource, 179}, code::InvalidState);
  return {block->address, block->size};
}

// Just the unread part, borrowed from the block. With nothing unread its size is 0, and
// Region::IsValid is then false.
Region Superblock::GetData() const {
  if (!config) Raise({kSource, 184}, code::InvalidState);
  return {cursor->position, cursor->count};
}

bool Superblock::IsValid() const {
  if (!config) Raise({kSource, 189}, code::InvalidState);
  return HoldsInvariant();
}

bool Superblock::IsEmpty() const {
  if (!config) Raise({kSource, 203}, code::InvalidState);
  return cursor->count == 0;
}

// Declares `length` bytes from `offset` to be the unread data, whatever was unread before. A
// length of 0 makes the next write start at the offset.
void Superblock::SetRange(std::uint32_t offset, std::uint32_t length) {
  if (!config) Raise({kSource, 209}, code::InvalidState);
  // Added in 64 bits: in 32 bits, 0xFFFFFFFF + 2 would wrap to 1 and pass.
  if (static_cast<std::uint64_t>(offset) + length > block->size) Raise({kSource, 213}, code::InvalidArgument);
  cursor = Cursor{block->address + offset, length};
}

void Superblock::WriteBytes(const void* source, std::uint32_t length) {
  if (!config) Raise({kSource, 42}, code::InvalidState);
  if (source == nullptr) Raise({kSource, 43}, code::InvalidArgument);
  if (length == 0) Raise({kSource, 44}, code::InvalidArgument);
  if (!HoldsInvariant()) Raise({kSource, 45}, code::OperationFailed);
  if (!HasRoom(length)) Raise({kSource, 46}, code::BufferExhausted);
  Append(source, length);
}

void Superblock::WriteRegion(const Region& region) {
  if (!config) Raise({kSource, 51}, code::InvalidState);
  if (!region.IsValid()) Raise({kSource, 52}, code::InvalidArgument);
  if (!HoldsInvariant()) Raise({kSource, 53}, code::OperationFailed);
  if (!HasRoom(region.size)) Raise({kSource, 54}, code::BufferExhausted);
  Append(region.data, region.size);
}

void Superblock::WriteGuid(const GUID& guid) {
  if (!config) Raise({kSource, 59}, code::InvalidState);
  if (!HoldsInvariant()) Raise({kSource, 60}, code::OperationFailed);
  // Room for all 4 + 2 + 2 + 8 bytes is checked at once, so a GUID is never half written.
  if (!HasRoom(16)) Raise({kSource, 64}, code::BufferExhausted);
  Append(&guid.Data1, 4);
  Append(&guid.Data2, 2);
  Append(&guid.Data3, 2);
  Append(guid.Data4, 8);
}

void Superblock::WriteString(const std::wstring& text) {
  if (!config) Raise({kSource, 72}, code::InvalidState);
  if (!HoldsInvariant()) Raise({kSource, 73}, code::OperationFailed);
  // Two bytes for each unit and two for the closing zero: "ab" takes 6. The 64-bit sum cannot
  // wrap, and once HasRoom accepts it, it fits the 32 bits of the copy. A zero unit inside the
  // text would end the string early when it is read back.
  const std::uint64_t bytes = 2 * static_cast<std::uint64_t>(text.size()) + 2;
  if (!HasRoom(bytes)) Raise({kSource, 78}, code::BufferExhausted);
  // The string's own terminating zero unit goes with it in one copy.
  Append(text.c_str(), static_cast<std::uint32_t>(bytes));
}

void Superblock::WriteStringView(std::wstring_view text) {
  if (!config) Raise({kSource, 83}, code::InvalidState);
  if (!HoldsInvariant()) Raise({kSource, 84}, code::OperationFailed);
  const std::uint64_t bytes = 2 * static_cast<std::uint64_t>(text.size()) + 2;
  if (!HasRoom(bytes)) Raise({kSource, 90}, code::BufferExhausted);
  // A view need not be followed by a zero, so the terminator is written separately. The result is
  // the same bytes as from WriteString.
  const wchar_t zero = 0;
  if (!text.empty()) Append(text.data(), static_cast<std::uint32_t>(bytes - 2));
  Append(&zero, 2);
}

void Superblock::ReadBytes(void* target, std::uint32_t length) {
  if (!config) Raise({kSource, 96}, code::InvalidState);
  if (target == nullptr) Raise({kSource, 97}, code::InvalidArgument);
  if (length == 0) Raise({kSource, 98}, code::InvalidArgument);
  if (!HoldsInvariant()) Raise({kSource, 99}, code::OperationFailed);
  // All or nothing: a request for more than is unread raises instead of giving a shorter result.
  if (!HasData(length)) Raise({kSource, 100}, code::BufferExhausted);
  Consume(target, length);
}

void Superblock::ReadRegion(const MutableRegion& region) {
  if (!config) Raise({kSource, 105}, code::InvalidState);
  if (!region.IsValid()) Raise({kSource, 106}, code::InvalidArgument);
  if (!HoldsInvariant()) Raise({kSource, 107}, code::OperationFailed);
  if (!HasData(region.size)) Raise({kSource, 108}, code::BufferExhausted);
  Consume(region.data, region.size);
}

void Superblock::ReadGuid(GUID& guid) {
  if (!config) Raise({kSource, 113}, code::InvalidState);
  if (!HoldsInvariant()) Raise({kSource, 114}, code::OperationFailed);
  if (!HasData(16)) Raise({kSource, 118}, code::BufferExhausted);
  // The fields are taken in the order and sizes in which WriteGuid appended them.
  Consume(&guid.Data1, 4);
  Consume(&guid.Data2, 2);
  Consume(&guid.Data3, 2);
  Consume(guid.Data4, 8);
}

void Superblock::ReadString(std::wstring& text) {
  if (!config) Raise({kSource, 126}, code::InvalidState);
  if (!HoldsInvariant()) Raise({kSource, 127}, code::OperationFailed);
  // Even an empty string has its two-byte terminator. Fewer bytes than that mean exhausted data;
  // enough bytes without a zero unit raise NotFound instead.
  if (!HasData(2)) Raise({kSource, 132}, code::BufferExhausted);
  const std::optional<std::uint32_t> units = TerminatedLength();
  if (!units) Raise({kSource, 137}, code::NotFound);
  if (*units == 0) {
    text.clear();
  } else {
    // The text grows before the cursor moves, so a failed allocation leaves the string unread.
    text.resize(*units);
    Consume(text.data(), 2 * *units);
  }
  // Steps over the terminator, which is not part of the text: "hi" takes 4 bytes above and 2 here.
  cursor->position += 2;
  cursor->count -= 2;
}

// Copies nothing: the view points into the block and holds until those bytes are overwritten or
// Reset frees them.
void Superblock::ReadStringView(std::wstring_view& text) {
  if (!config) Raise({kSource, 152}, code::InvalidState);
  if (!HoldsInvariant()) Raise({kSource, 153}, code::OperationFailed);
  if (!HasData(2)) Raise({kSource, 158}, code::BufferExhausted);
  const std::optional<std::uint32_t> units = TerminatedLength();
  if (!units) Raise({kSource, 163}, code::NotFound);
  text = *units == 0 ? std::wstring_view()
                     : std::wstring_view(reinterpret_cast<const wchar_t*>(cursor->position), *units);
  cursor->position += 2 * *units + 2;
  cursor->count -= 2 * *units + 2;
}

bool Superblock::HoldsInvariant() const {
  const std::uint8_t* end = block->address + block->size;
  // A position at the very end is valid with a count of 0: that is how a block looks once it has
  // been filled and read to the end.
  return cursor->position >= block->address && cursor->position <= end &&
         cursor->count <= static_cast<std::size_t>(end - cursor->position);
}

// Counts only the space behind the unread data. In a block of 100 bytes with the position at 40
// and 50 unread, 10 are left. HoldsInvariant must come first, or the difference could be negative
// and turn into a huge number.
bool Superblock::HasRoom(std::uint64_t n) const {
  const std::uint8_t* end = block->address + block->size;
  return static_cast<std::uint64_t>(end - (cursor->position + cursor->count)) >= n;
}

bool Superblock::HasData(std::uint64_t n) const { return cursor->count >= n; }

// Checks nothing itself; callers must have asked HasRoom for the full amount first.
void Superblock::Append(const void* source, std::uint32_t n) {
  std::memcpy(cursor->position + cursor->count, source, n);
  cursor->count += n;
}

// The counterpart of Append: callers must have made sure that n bytes are unread, or the count
// would wrap below zero.
void Superblock::Consume(void* target, std::uint32_t n) {
  std::memcpy(target, cursor->position, n);
  cursor->position += n;
  cursor->count -= n;
}

// Gives the units before the first zero unit, or nothing when the unread data has none. The search
// stays within the unread data and ignores an odd last byte: 5 bytes are searched as 2 units.
std::optional<std::uint32_t> Superblock::TerminatedLength() const {
  // Units are compared byte by byte: a string may begin at an odd offset.
  const std::uint32_t units = cursor->count / 2;
  for (std::uint32_t i = 0; i < units; ++i) {
    if (cursor->position[2 * i] == 0 && cursor->position[2 * i + 1] == 0) return i;
  }
  return std::nullopt;
}

}  // namespace components
