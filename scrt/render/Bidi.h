// The order in which mixed right-to-left and left-to-right text reads: the
// embedding levels of a paragraph's characters from their directional types
// (strong letters, European and Arabic numbers and their separators,
// neutrals between them), and the visual order of a line's runs by level.
// Explicit embeddings and isolates are not understood; their marks count
// as neutrals, and a paragraph's direction is given, not guessed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace scrt::render {

enum class BidiClass : unsigned char {
  L,    // left-to-right letter
  R,    // right-to-left letter (Hebrew)
  AL,   // Arabic letter
  EN,   // European digit
  ES,   // plus and minus, between European digits
  ET,   // currency, percent and the like, next to European digits
  AN,   // Arabic-Indic digit
  CS,   // separator of numbers: comma, full stop, colon, slash
  NSM,  // combining mark: takes the type before it
  B,    // paragraph separator
  S,    // segment separator (tab)
  WS,   // white space
  ON,   // any other neutral
};

BidiClass ClassOf(char32_t c);

// The level of each code point of a paragraph whose base direction is
// rtl (level 1) or not (level 0): even levels read left to right.
std::vector<int> ResolveLevels(const std::u32string& text, bool rtl);

// The visual order of a line's runs, left to right, as indices into levels:
// from the highest level down to the lowest odd one, each stretch of runs at
// that level or above is reversed.
std::vector<std::size_t> VisualOrder(const std::vector<int>& levels);

// Bracket-like characters drawn as their mirror image at an odd level.
char32_t Mirrored(char32_t c);

// A line of UTF-8 text as it shows from left to right, mirrored characters
// turned: the whole algorithm on one line, for checks and diagnostics.
std::string VisualText(std::string_view utf8, bool rtl);

}  // namespace scrt::render
