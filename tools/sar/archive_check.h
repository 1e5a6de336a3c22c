// Reading a freshly written archive back with the engine's own reader, so
// that a writer and a reader that disagree stop the build, not the installer.
#pragma once

#include "archive_writer.h"

namespace sar {

// Throws std::runtime_error unless the reader opens the archive, finds every
// item by its path and gets exactly its bytes back.
void CheckArchive(const std::vector<std::uint8_t>& archive, const std::vector<ArchiveItem>& items);

}  // namespace sar
