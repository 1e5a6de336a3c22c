// sar-pack ARCHIVE ROOT...: packs every file below the roots into ARCHIVE.
#include "archive_check.h"
#include "archive_writer.h"
#include "file_list.h"
#include "output_file.h"

#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>

namespace {

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    throw std::runtime_error("cannot read " + file.string());
  }
  // The iterators do not convert to bytes, so the braces select the range constructor; an empty
  // file gives an empty vector.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: sar-pack ARCHIVE ROOT...\n";
    return 2;
  }
  try {
    std::vector<sar::ArchiveItem> items;
    // With argc 4, the range from argv + 2 to argv + argc holds two roots.
    for (const sar::PackedFile& file : sar::ListFiles({argv + 2, argv + argc})) {
      items.push_back({file.path, ReadFile(file.source)});
    }
    const std::vector<std::uint8_t> archive = sar::WriteArchive(items);
    // An exception here skips the write, so an archive from an earlier run stays as it was.
    sar::CheckArchive(archive, items);
    // The view borrows the vector's bytes, which outlive the call.
    sar::WriteIfChanged(argv[1], {reinterpret_cast<const char*>(archive.data()), archive.size()});
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "sar-pack: " << e.what() << '\n';
    return 1;
  }
}
