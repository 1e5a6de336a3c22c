// Character references of the markup and the escaping that writes it back.
#pragma once

#include <string>
#include <string_view>

namespace scrt::dom {

// Decodes named (the common ones) and numeric references into UTF-8; an
// unknown reference stays as written.
std::string DecodeEntities(std::string_view text);
// Escapes &, < and > (and " in attribute values).
std::string EscapeHtml(std::string_view text, bool attribute);

}  // namespace scrt::dom
