/*
 * Turns script text into tokens one at a time, working on UTF-8 bytes. Each call to Next skips
 * blanks and comments, then picks a token kind from the first character and hands numbers, strings
 * and regular expressions to their own scanners. All of them share one position and one line
 * counter, so every scanner must leave the position just past what it took and count the newlines
 * it crosses. ReadRaw reads from the same position but splits text into literal and expression
 * parts instead of tokens. Malformed input ends the scan with a SyntaxError.
 */
#include "scrt/script/Lexer.h"

#include <qiv/logging/TextConversion>

#include <array>
#include <cmath>
#include <cstring>

namespace scrt::script {

namespace {

constexpr std::string_view kKeywords[] = {
    "var",   "const",  "function", "class",     "namespace", "include",    "if",    "else",
    "for",   "while",  "do",       "switch",    "case",      "default",    "break", "continue",
    "return", "try",   "catch",    "finally",   "throw",     "new",        "delete", "typeof",
    "instanceof", "in", "like",    "this",      "super",     "null",       "undefined", "true",
    "false",
};

// Longest first, so the first match is the right one.
constexpr std::string_view kPuncts[] = {
    ">>>=", "===", "!==", ">>>", "<<=", ">>=", "...", "..", "==", "!=", "<=", ">=", "&&", "||",
    "++",   "--",  "+=",  "-=",  "*=",  "/=",  "%=",  "&=", "|=", "^=", "<<", ">>", "{",  "}",
    "(",    ")",   "[",   "]",   ";",   ",",   ".",   "<",  ">",  "+",  "-",  "*",  "/",  "%",
    "&",    "|",   "^",   "!",   "~",   "?",   ":",   "=",  "@",
};

// For each first character, the words of a table that start with it, as
// indices into the table plus one (in the table's order), ended by 0: a word is
// looked for among the few that can match instead of the whole table.
using ByFirst = std::array<std::array<uint8_t, 8>, 128>;
// Runs at compile time for both tables. A list has eight places, so a ninth word with the same
// first character would index past it, which a constant expression may not do, and the build
// stops.
template <size_t N>
constexpr ByFirst IndexByFirst(const std::string_view (&table)[N]) {
  ByFirst byFirst{};
  for (size_t i = 0; i < N; ++i) {
    auto& list = byFirst[static_cast<unsigned char>(table[i][0])];
    size_t n = 0;
    while (list[n] != 0) ++n;
    list[n] = static_cast<uint8_t>(i + 1);
  }
  return byFirst;
}
constexpr ByFirst kKeywordsByFirst = IndexByFirst(kKeywords);
constexpr ByFirst kPunctsByFirst = IndexByFirst(kPuncts);

// The word of `table` that `text` starts with (the first in the table's order
// when `whole` is false, else the one that is all of it), or an empty view.
template <size_t N>
std::string_view FindByFirst(const std::string_view (&table)[N], const ByFirst& byFirst, std::string_view text,
                             bool whole) {
  // The text must not be empty: IsKeyword passes a scanned word and Next has already handled the
  // end of input.
  auto first = static_cast<unsigned char>(text[0]);
  if (first >= byFirst.size()) return {};
  for (uint8_t i : byFirst[first]) {
    if (i == 0) break;
    std::string_view word = table[i - 1];
    // substr stops at the end of the text, so a word longer than what is left simply does not
    // match. For ">>=1" the list of '>' tries ">>>=" and ">>>" before ">>=" fits. With whole set,
    // "int" does not match "in" because the sizes differ.
    if ((!whole || word.size() == text.size()) && SameText(text.substr(0, word.size()), word)) return word;
  }
  return {};
}

struct UnitName {
  const char* name;
  Unit unit;
};
// Names are matched whole and in lower case only. The percent sign is not an identifier character,
// so Number handles it apart from this table.
const UnitName kUnits[] = {
    {"px", Unit::Px}, {"in", Unit::In}, {"cm", Unit::Cm},   {"mm", Unit::Mm}, {"pt", Unit::Pt},
    {"pc", Unit::Pc}, {"dip", Unit::Dip}, {"em", Unit::Em}, {"ex", Unit::Ex}, {"fx", Unit::Fx},
};

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsKeyword(std::string_view word) { return !FindByFirst(kKeywords, kKeywordsByFirst, word, true).empty(); }

}  // namespace

// Every byte from 0x80 up counts as a letter, so non-ASCII names pass through byte by byte without
// being decoded. The cast matters where char is signed.
bool IsIdentStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' ||
         static_cast<unsigned char>(c) >= 0x80;
}

bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }

Lexer::Lexer(std::string_view text, int firstLine) : text_(text), line_(firstLine) {
  // Skips a UTF-8 byte order mark, whose first byte would otherwise start an identifier.
  if (text_.size() >= 3 && text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
}

// Reports the current line. Unterminated strings and block comments throw directly instead, to
// name the line where they opened.
void Lexer::Fail(const std::string& message) const { throw SyntaxError{message, line_}; }

// Only ever sets newline to true, so the caller must clear it first. A line comment stops before
// its '\n', which the next round then counts; a block comment that spans lines counts as a newline
// too.
void Lexer::SkipSpace(bool& newline) {
  for (;;) {
    char c = Peek();
    if (c == '\n') {
      ++line_;
      newline = true;
      ++pos_;
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
      ++pos_;
    } else if (c == '/' && Peek(1) == '/') {
      while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
    } else if (c == '/' && Peek(1) == '*') {
      int startLine = line_;
      pos_ += 2;
      for (;;) {
        if (pos_ >= text_.size()) throw SyntaxError{"Unterminated comment", startLine};
        if (text_[pos_] == '*' && Peek(1) == '/') {
          pos_ += 2;
          break;
        }
        if (text_[pos_] == '\n') {
          ++line_;
          newline = true;
        }
        ++pos_;
      }
    } else {
      return;
    }
  }
}

// The caller says whether a '/' may open a regular expression here, since the characters alone
// cannot tell it from a division. Only text, line and newlineBefore are reset on each call; other
// fields of a reused token keep old values unless its kind sets them.
void Lexer::Next(Token& t, bool regexAllowed) {
  bool newline = false;
  SkipSpace(newline);
  t.newlineBefore = newline;
  t.line = line_;
  t.text = {};
  if (pos_ >= text_.size()) {
    t.kind = Tok::Eof;
    return;
  }
  char c = text_[pos_];
  if (IsIdentStart(c)) {
    size_t start = pos_;
    while (pos_ < text_.size() && IsIdentChar(text_[pos_])) ++pos_;
    t.text = text_.substr(start, pos_ - start);
    t.kind = IsKeyword(t.text) ? Tok::Keyword : Tok::Ident;
    return;
  }
  // Comes before the punctuator lookup so that ".5" is a number and not a '.' followed by 5.
  if ((c >= '0' && c <= '9') || (c == '.' && Peek(1) >= '0' && Peek(1) <= '9')) {
    Number(t);
    return;
  }
  if (c == '"' || c == '\'') {
    StringLit(t, c);
    return;
  }
  if (c == '#' && IsIdentStart(Peek(1))) {
    size_t start = ++pos_;
    // A hyphen belongs to the symbol only when an identifier character follows: "#font-size" gives
    // "font-size", while "#a-" gives "a" and leaves the '-' for the next token.
    while (pos_ < text_.size() &&
           (IsIdentChar(text_[pos_]) || (text_[pos_] == '-' && IsIdentChar(Peek(1)))))
      ++pos_;
    t.kind = Tok::Symbol;
    t.text = text_.substr(start, pos_ - start);
    return;
  }
  if (c == '/' && regexAllowed) {
    RegExpLit(t);
    return;
  }
  if (std::string_view p = FindByFirst(kPuncts, kPunctsByFirst, text_.substr(pos_), false); !p.empty()) {
    pos_ += p.size();
    t.kind = Tok::Punct;
    t.text = p;
    return;
  }
  Fail(std::string("Unexpected character '") + c + "'");
}

void Lexer::Number(Token& t) {
  size_t start = pos_;
  if (Peek() == '0' && (Peek(1) == 'x' || Peek(1) == 'X')) {
    pos_ += 2;
    uint64_t v = 0;
    size_t digits = 0;
    while (HexValue(Peek()) >= 0) {
      v = v * 16 + static_cast<uint64_t>(HexValue(Peek()));
      // Checked after each digit, so v cannot overflow its 64 bits however long the literal is.
      if (v > 0xFFFFFFFFull) Fail("Integer literal too large");
      ++pos_;
      ++digits;
    }
    if (digits == 0) Fail("Malformed hexadecimal literal");
    t.kind = Tok::Integer;
    // Values above 0x7FFFFFFF wrap to negative ones: 0xFFFFFFFF becomes -1.
    t.ival = static_cast<int32_t>(static_cast<uint32_t>(v));
    return;
  }
  bool isFloat = false;
  while (Peek() >= '0' && Peek() <= '9') ++pos_;
  // A dot counts only with a digit after it, so "1..5" reads as 1, "..", 5.
  if (Peek() == '.' && Peek(1) >= '0' && Peek(1) <= '9') {
    isFloat = true;
    ++pos_;
    while (Peek() >= '0' && Peek() <= '9') ++pos_;
  }
  // An exponent needs a digit after the 'e' or its sign. "1e3" is the float 1000, but in "1em" the
  // 'e' is left to start the unit.
  if ((Peek() == 'e' || Peek() == 'E') &&
      ((Peek(1) >= '0' && Peek(1) <= '9') ||
       ((Peek(1) == '+' || Peek(1) == '-') && Peek(2) >= '0' && Peek(2) <= '9'))) {
    isFloat = true;
    pos_ += 2;
    while (Peek() >= '0' && Peek() <= '9') ++pos_;
  }
  std::string digits(text_.substr(start, pos_ - start));
  double value = std::strtod(digits.c_str(), nullptr);
  // A unit right after the digits makes a length ("1in", "46px", "50%").
  if (Peek() == '%') {
    ++pos_;
    t.kind = Tok::Length;
    t.fval = value;
    t.unit = Unit::Percent;
    return;
  }
  // Letters that touch the digits must form a known unit, so "3abc" fails rather than giving a
  // number and a name.
  if (IsIdentStart(Peek())) {
    size_t us = pos_;
    while (IsIdentChar(Peek())) ++pos_;
    std::string_view name = text_.substr(us, pos_ - us);
    for (const auto& u : kUnits) {
      if (name == u.name) {
        t.kind = Tok::Length;
        t.fval = value;
        t.unit = u.unit;
        return;
      }
    }
    Fail("Unknown unit '" + std::string(name) + "'");
  }
  // Whole numbers beyond the 32-bit range become floats: 2147483647 is an Integer, 2147483648 a
  // Float. A minus sign is a separate token, so the value is never negative here.
  if (!isFloat && value <= 2147483647.0) {
    t.kind = Tok::Integer;
    t.ival = static_cast<int32_t>(value);
  } else {
    t.kind = Tok::Float;
    t.fval = value;
  }
}

void Lexer::StringLit(Token& t, char quote) {
  int startLine = line_;
  ++pos_;
  // Text between escapes is decoded a run at a time, straight from the script.
  std::u16string out;
  size_t run = pos_;
  // Appends the bytes from run up to end. Cuts fall only at ASCII quotes and backslashes, or just
  // after an escape, so no UTF-8 sequence is split.
  auto flush = [&](size_t end) {
    std::string_view piece = text_.substr(run, end - run);
    if (out.empty()) out = Utf8ToUtf16(piece);
    else out += Utf8ToUtf16(piece);
  };
  for (;;) {
    if (pos_ >= text_.size()) throw SyntaxError{"Unterminated string", startLine};
    char c = text_[pos_++];
    if (c == quote) break;
    // A string may span lines; the newline stays in the run and so in the value.
    if (c == '\n') {
      ++line_;
      continue;
    }
    if (c != '\\') continue;
    flush(pos_ - 1);
    char e = pos_ < text_.size() ? text_[pos_++] : '\0';
    run = pos_;
    switch (e) {
      case 'n': out.push_back(u'\n'); break;
      case 't': out.push_back(u'\t'); break;
      case 'r': out.push_back(u'\r'); break;
      case 'b': out.push_back(u'\b'); break;
      case 'f': out.push_back(u'\f'); break;
      case 'v': out.push_back(u'\v'); break;
      case '0': out.push_back(u'\0'); break;
      case '\n': ++line_; break;  // line continuation
      case 'x':
      case 'u': {
        int n = e == 'x' ? 2 : 4;
        uint32_t cp = 0;
        for (int k = 0; k < n; ++k) {
          int h = HexValue(Peek());
          if (h < 0) Fail("Malformed escape sequence");
          cp = cp * 16 + static_cast<uint32_t>(h);
          ++pos_;
        }
        qiv::logging::AppendUtf16(out, cp);
        run = pos_;
        break;
      }
      // The position is already past this character, so an escaped quote or backslash is taken as
      // text and not looked at again.
      default: run = pos_ - 1; break;  // the character itself starts the next run
    }
  }
  flush(pos_ - 1);
  t.kind = Tok::String;
  t.str = std::move(out);
}

void Lexer::RegExpLit(Token& t) {
  size_t start = ++pos_;
  // Inside brackets a '/' does not end the pattern, and a backslash passes over the next
  // character: /[/]\// gives the text [/]\/ with its backslash kept.
  bool inClass = false;
  for (;;) {
    if (pos_ >= text_.size() || text_[pos_] == '\n') Fail("Unterminated regular expression");
    char c = text_[pos_++];
    if (c == '\\') {
      if (pos_ < text_.size()) ++pos_;
      continue;
    }
    if (c == '[') inClass = true;
    if (c == ']') inClass = false;
    if (c == '/' && !inClass) break;
  }
  t.text = text_.substr(start, pos_ - 1 - start);
  size_t flags = pos_;
  while (IsIdentChar(Peek())) ++pos_;
  t.kind = Tok::RegExp;
  t.flags = text_.substr(flags, pos_ - flags);
}

// Starts inside an already opened parenthesis and ends past the ')' that closes it; nested pairs
// stay in the text. Literal and expression parts alternate, beginning and ending with a literal
// that may be empty: "a{b})" gives "a", the expression "b" and "".
void Lexer::ReadRaw(std::vector<RawPart>& parts) {
  size_t literal = pos_;
  int literalLine = line_;
  int depth = 0;
  auto flush = [&](size_t end) { parts.push_back({false, text_.substr(literal, end - literal), literalLine}); };
  for (;;) {
    if (pos_ >= text_.size()) Fail("Unterminated stringizer text");
    char c = text_[pos_++];
    if (c == '\n') ++line_;
    if (c == '(') ++depth;
    if (c == ')') {
      if (depth == 0) break;
      --depth;
    }
    if (c == '{') {
      flush(pos_ - 1);
      // Kept with the part because an expression can span lines, and line_ has moved on by the
      // time the part is stored.
      int exprLine = line_;
      size_t source = pos_;
      int braces = 0;
      for (;;) {
        if (pos_ >= text_.size()) Fail("Unterminated expression in stringizer text");
        char d = text_[pos_++];
        if (d == '\n') ++line_;
        if (d == '{') ++braces;
        if (d == '}') {
          if (braces == 0) break;
          --braces;
        }
      }
      parts.push_back({true, text_.substr(source, pos_ - 1 - source), exprLine});
      literal = pos_;
      literalLine = line_;
    }
  }
  flush(pos_ - 1);
}

}  // namespace scrt::script
