// Turns script text (UTF-8) into tokens, one at a time on demand, since what a
// slash means and where a stringizer's raw text ends depend on the parser.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "scrt/script/Value.h"

namespace scrt::script {

enum class Tok : uint8_t {
  Eof,
  Ident,    // text
  Keyword,  // text
  Punct,    // text
  Integer,  // ival
  Float,    // fval
  Length,   // fval, unit
  String,   // str
  Symbol,   // text (without '#')
  RegExp,   // text (pattern), flags
};

// Token texts are a few characters long: compared in place, they cost far less
// than a call of memcmp, and the parser compares them all the time.
inline bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// A token's text and flags are views of the script text (or of the static
// punctuator table): a token lives only until the parser reads the next one,
// and the script text outlives the parse.
struct Token {
  Tok kind = Tok::Eof;
  std::string_view text;  // for a regular expression, its pattern
  std::u16string str;
  std::string_view flags;
  int32_t ival = 0;
  double fval = 0;
  Unit unit = Unit::None;
  int line = 1;
  bool newlineBefore = false;

  bool Is(Tok k, std::string_view t) const { return kind == k && SameText(text, t); }
  bool IsPunct(std::string_view t) const { return kind == Tok::Punct && SameText(text, t); }
  bool IsKeyword(std::string_view t) const { return kind == Tok::Keyword && SameText(text, t); }
};

// Raised for malformed text; the parser turns it into a script error.
struct SyntaxError {
  std::string message;
  int line;
};

// One piece of a stringizer's raw text: literal text or an embedded
// {expression}, as a view of the script text.
struct RawPart {
  bool isExpr = false;
  std::string_view text;  // the literal (UTF-8) or the expression's source
  int line = 1;
};

class Lexer {
 public:
  Lexer(std::string_view text, int firstLine = 1);

  // Reads the next token into t, in place of the one it held; a '/' starts a
  // regular expression when regexAllowed.
  void Next(Token& t, bool regexAllowed);
  // Reads raw text up to the ')' that closes an already consumed '(' and
  // appends its pieces, split at the {expression} parts, to `parts`.
  void ReadRaw(std::vector<RawPart>& parts);

 private:
  [[noreturn]] void Fail(const std::string& message) const;
  void SkipSpace(bool& newline);
  char Peek(size_t ahead = 0) const { return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0'; }
  void Number(Token& t);
  void StringLit(Token& t, char quote);
  void RegExpLit(Token& t);

  std::string_view text_;
  size_t pos_ = 0;
  int line_;
};

bool IsIdentStart(char c);
bool IsIdentChar(char c);

}  // namespace scrt::script
