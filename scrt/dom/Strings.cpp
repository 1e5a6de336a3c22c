/*
 * Small text routines without shared state; the splitter is the one with rules of its own,
 * tracking quotes and bracket depth.
 */
#include "dom/Strings.h"

#include <cctype>

namespace scrt::dom {

std::string Trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return std::string(text);
}

std::string ToLower(std::string_view text) {
  std::string s(text);
  // The cast to unsigned char matters, as std::tolower is undefined for negative values.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::vector<std::string> SplitTopLevel(std::string_view text, char separator) {
  std::vector<std::string> parts;
  int depth = 0;
  char quote = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    // One step past the end acts as a separator, which closes the last part. "a,,b" split at ','
    // gives "a", "" and "b".
    char c = i < text.size() ? text[i] : separator;
    if (quote) {
      if (c == quote) quote = 0;
      // At the end the code goes on instead, so a part with an unclosed quote is still added.
      if (i < text.size()) continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '(' || c == '[') {
      ++depth;
    } else if (c == ')' || c == ']') {
      if (depth) --depth;
    } else if (depth == 0 && (c == separator || (separator == ' ' && std::isspace(static_cast<unsigned char>(c))))) {
      std::string part = Trim(text.substr(start, i - start));
      if (!part.empty() || separator != ' ') parts.push_back(std::move(part));
      start = i + 1;
    }
  }
  return parts;
}

std::vector<std::string> SplitValue(std::string_view value) { return SplitTopLevel(value, ' '); }

std::string_view WithoutByteOrderMark(std::string_view text) {
  // substr shortens its count for texts under three bytes, so these come back unchanged.
  return text.substr(0, 3) == "\xEF\xBB\xBF" ? text.substr(3) : text;
}

}  // namespace scrt::dom
