// The files that go into an archive: every regular file below one or more
// root folders, named by its path relative to its root.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace sar {

struct PackedFile {
  std::u16string path;          // "/"-separated, no leading "/", UTF-16
  std::filesystem::path source; // where its bytes are read from
};

// Walks the roots in order; a later root's file replaces an earlier one of the
// same path (generated files overlay the source tree). A root that does not
// exist contributes nothing; names beginning with "." are skipped. The result
// is in ascending order of the paths, code unit by code unit.
std::vector<PackedFile> ListFiles(const std::vector<std::filesystem::path>& roots);

}  // namespace sar
