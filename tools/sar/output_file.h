// Writing the tools' outputs.
#pragma once

#include <filesystem>
#include <string_view>

namespace sar {

// Replaces the file's content unless it already holds exactly these bytes, so
// that an unchanged output does not make the build compile or pack again. The
// bytes go to a sibling first and are renamed into place: a failed run never
// leaves a half-written output behind.
void WriteIfChanged(const std::filesystem::path& file, std::string_view bytes);

}  // namespace sar
