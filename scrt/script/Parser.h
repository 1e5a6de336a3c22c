// Builds the tree of one script.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "scrt/script/Ast.h"
#include "scrt/script/Lexer.h"

namespace scrt::script {

// Parses a whole script; throws SyntaxError.
std::shared_ptr<Program> ParseProgram(std::string_view text, std::string url);

}  // namespace scrt::script
