// The value of an element as scripts read and set it: a check box's boolean,
// a dropdown's index, a progress bar's integer, a plain element's text.
#pragma once

#include <string>
#include <variant>

namespace scrt::dom {

using Value = std::variant<std::monostate, bool, int, std::string>;

}  // namespace scrt::dom
