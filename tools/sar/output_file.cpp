/*
 * Compares the target with the new bytes and, when they differ or the target cannot be opened,
 * writes a ".part" sibling and renames it over the target.
 */
#include "output_file.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace sar {

namespace fs = std::filesystem;

void WriteIfChanged(const fs::path& file, std::string_view bytes) {
  {
    // The inner scope closes this reader before the rename, which Windows can refuse while the
    // target is open.
    std::ifstream existing(file, std::ios::binary);
    if (existing) {
      const std::string current{std::istreambuf_iterator<char>(existing), std::istreambuf_iterator<char>()};
      if (current == bytes) {
        return;
      }
    }
  }
  if (file.has_parent_path()) {
    fs::create_directories(file.parent_path());
  }
  fs::path temporary = file;
  temporary += ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the check below also sees late write errors.
    out.close();
    if (!out) {
      throw std::runtime_error("cannot write " + temporary.string());
    }
  }
  fs::rename(temporary, file);
}

}  // namespace sar
