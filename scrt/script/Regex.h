// Regular expressions of the ECMAScript grammar over UTF-16 text: a pattern is
// parsed once into a tree, and a search walks that tree by backtracking.
// The engine's own: the standard library's matcher needs its locale machinery,
// which would more than double the size of the engine library.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace scrt::script {

// A pattern that is not a regular expression; the text says what is wrong.
class RegexError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where a search matched: group 0 is the whole match, then the groups in the
// order of their opening parentheses; a group that took no part has no span.
class RegexMatch {
 public:
  std::size_t size() const { return spans.size() / 2; }
  bool Matched(std::size_t group) const { return spans[2 * group] >= 0; }
  std::size_t Begin(std::size_t group) const { return static_cast<std::size_t>(spans[2 * group]); }
  std::size_t End(std::size_t group) const { return static_cast<std::size_t>(spans[2 * group + 1]); }
  std::u16string_view Text(std::u16string_view text, std::size_t group) const {
    return Matched(group) ? text.substr(Begin(group), End(group) - Begin(group)) : std::u16string_view();
  }

 private:
  friend class Regex;
  std::vector<std::ptrdiff_t> spans;
};

class Regex {
 public:
  struct Node;

  Regex();
  ~Regex();
  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;

  // Throws RegexError for a pattern that is not a regular expression.
  void Assign(std::u16string_view pattern, bool ignoreCase, bool multiline);

  // The first match that begins at `from` or later. The text before `from`
  // still counts for ^ (with multiline) and \b.
  bool Search(std::u16string_view text, std::size_t from, RegexMatch& match) const;

 private:
  std::unique_ptr<Node> root;
  std::size_t groups = 0;
  bool ignoreCase = false;
  bool multiline = false;
};

}  // namespace scrt::script
