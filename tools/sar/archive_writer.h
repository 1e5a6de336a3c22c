// Writes the engine's archive format from a set of named items.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sar {

struct ArchiveItem {
  std::u16string path;
  std::vector<std::uint8_t> bytes;
};

// The item's bytes as LZF when that gains at least a fifth, else nothing:
// such items are stored as is.
bool TryCompress(const std::vector<std::uint8_t>& bytes, std::vector<std::uint8_t>& packed);

// The whole archive: items in ascending path order, each compressed or
// stored as TryCompress decides. Paths must be distinct.
std::vector<std::uint8_t> WriteArchive(std::vector<ArchiveItem> items);

}  // namespace sar
