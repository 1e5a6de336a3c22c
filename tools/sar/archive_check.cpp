/*
 * Opens the archive from memory, compares the item count, then looks up and loads every item; the
 * first difference ends the check with an exception.
 */
#include "archive_check.h"

#include <scrt/archive/reader.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace sar {

void CheckArchive(const std::vector<std::uint8_t>& archive, const std::vector<ArchiveItem>& items) {
  const auto reader = scrt::archive::Reader::Open(archive.data(), archive.size());
  if (!reader || reader->ItemCount() != items.size()) {
    throw std::runtime_error("the written archive does not open");
  }
  for (const ArchiveItem& item : items) {
    const auto index = reader->Find(std::u16string_view(item.path));
    std::vector<std::uint8_t> buffer;
    const auto view = index ? reader->Load(*index, buffer) : std::nullopt;
    // The sizes are compared first, because std::equal reads as many bytes from the view as the
    // item has.
    if (!view || view->size != item.bytes.size() || !std::equal(item.bytes.begin(), item.bytes.end(), view->data)) {
      throw std::runtime_error("the written archive does not give back " + std::filesystem::path(item.path).string());
    }
  }
}

}  // namespace sar
