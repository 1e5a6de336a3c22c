/*
 * Collects the files in a map keyed by relative path, which both lets a later root overwrite an
 * entry and sorts the result.
 */
#include "file_list.h"

#include <map>

namespace sar {

namespace fs = std::filesystem;

std::vector<PackedFile> ListFiles(const std::vector<fs::path>& roots) {
  // std::u16string orders by unsigned code units, shorter first.
  std::map<std::u16string, fs::path> files;
  for (const fs::path& root : roots) {
    if (!fs::is_directory(root)) {
      continue;
    }
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
      if (it->path().filename().native().front() == '.') {
        // A skipped folder also needs its recursion disabled, since continue alone would still let
        // the iterator descend into it.
        if (it->is_directory()) {
          it.disable_recursion_pending();
        }
        continue;
      }
      if (it->is_regular_file()) {
        files[it->path().lexically_relative(root).generic_u16string()] = it->path();
      }
    }
  }
  std::vector<PackedFile> list;
  list.reserve(files.size());
  for (auto& [path, source] : files) {
    list.push_back({path, source});
  }
  return list;
}

}  // namespace sar
