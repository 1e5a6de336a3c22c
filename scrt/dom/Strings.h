// Text helpers shared by the parsers of markup, style sheets and selectors.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace scrt::dom {

std::string Trim(std::string_view text);
std::string ToLower(std::string_view text);
// Splits at a separator outside brackets and quotes, trimming each part; the
// separator ' ' splits at any white space and drops empty parts.
std::vector<std::string> SplitTopLevel(std::string_view text, char separator);
// A style value's top-level parts.
std::vector<std::string> SplitValue(std::string_view value);
// The text without a leading UTF-8 byte order mark, which editors put into
// the archive's files.
std::string_view WithoutByteOrderMark(std::string_view text);

}  // namespace scrt::dom
