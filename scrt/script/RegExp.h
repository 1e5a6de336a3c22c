// The regular expressions of the script language: a backtracking matcher
// over a small compiled program, with the syntax scripts use (classes,
// groups, lookahead, back references, greedy and lazy quantifiers, anchors;
// flags i and m). Its work is counted: every step of a search comes out of
// a budget the caller gives, so a pattern that backtracks exponentially ends
// when the budget does instead of hanging. Patterns nest only so deep and
// compile to a bounded program, so compiling ends too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace scrt::script {

// Where a search found its match: for group g (0 the whole match) the
// offsets [Start(g), End(g)) in the text, or -1 for a group that took no part.
struct RegExpMatch {
  std::vector<int> slots;

  std::size_t Groups() const { return slots.size() / 2; }
  bool Matched(std::size_t g) const { return slots[2 * g] >= 0; }
  std::size_t Start(std::size_t g) const { return static_cast<std::size_t>(slots[2 * g]); }
  std::size_t End(std::size_t g) const { return static_cast<std::size_t>(slots[2 * g + 1]); }
  std::u16string Group(std::u16string_view text, std::size_t g) const {
    return Matched(g) ? std::u16string(text.substr(Start(g), End(g) - Start(g))) : std::u16string();
  }
};

class RegExp {
 public:
  enum class Outcome { Match, NoMatch, OutOfBudget };

  // Empty error on success; otherwise what is wrong with the pattern.
  std::string Compile(std::u16string_view pattern, bool ignoreCase, bool multiline);

  // Finds the first match starting at or after `from`; what lies before
  // `from` still counts for ^ (multiline) and \b. Each step of the search
  // is taken from budget.
  Outcome Search(std::u16string_view text, std::size_t from, RegExpMatch& match, std::uint64_t& budget) const;

  std::size_t Groups() const { return groups_; }

  struct Range {
    char16_t lo, hi;
  };
  struct Class {
    std::vector<Range> ranges;
    bool negated = false;
  };
  struct Instr {
    std::uint8_t op;
    bool flag = false;  // a negated assertion or class, a lazy split
    int a = 0, b = 0;   // operands: a code unit, jump targets, a slot or class index, a lookaround's first register
    int c = 0;          // a lookaround's end of registers
  };

 private:
  struct Undo;
  // Tries a match at start; the open choices and undone registers go on
  // `undo` above what it holds, and are taken off again before it returns.
  bool Run(std::u16string_view text, std::size_t start, int pc, std::vector<int>& slots, std::vector<Undo>& undo,
           std::uint64_t& budget, bool& outOfBudget) const;

  std::vector<Instr> code_;
  std::vector<Class> classes_;
  std::size_t groups_ = 1;
  int marks_ = 0;
  bool ignoreCase_ = false, multiline_ = false;
  friend class RegExpCompiler;
};

}  // namespace scrt::script
