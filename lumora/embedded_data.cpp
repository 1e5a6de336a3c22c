#include "embedded_data.h"

#include <cstdint>

// The files are taken in whole by the assembler; their paths and the brand come from the build.
__asm__(
    ".section .rdata,\"dr\"\n"
    ".balign 16\n"
    "_lumora_packed_runtime:\n"
    ".incbin \"" LUMORA_PACKED_RUNTIME "\"\n"
    "_lumora_packed_runtime_end:\n"
    ".balign 16\n"
    "_lumora_ui_archive:\n"
    ".incbin \"" LUMORA_UI_ARCHIVE "\"\n"
    "_lumora_ui_archive_end:\n"
    ".text\n");

extern "C" const std::uint8_t lumora_packed_runtime[];
extern "C" const std::uint8_t lumora_packed_runtime_end[];
extern "C" const std::uint8_t lumora_ui_archive[];
extern "C" const std::uint8_t lumora_ui_archive_end[];

namespace lumora {

components::Region PackedRuntime() {
  return {lumora_packed_runtime, static_cast<std::uint32_t>(lumora_packed_runtime_end - lumora_packed_runtime)};
}

components::Region UiArchive() {
  return {lumora_ui_archive, static_cast<std::uint32_t>(lumora_ui_archive_end - lumora_ui_archive)};
}

const wchar_t* Brand() { return LUMORA_BRAND; }

}  // namespace lumora
