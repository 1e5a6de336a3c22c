/*
 * Parses a pattern into a tree of nodes and matches text by walking that tree with backtracking.
 * Assign runs the Parser and keeps its tree; Search then has a Matcher try the root group at one
 * start after another until one succeeds. The matcher passes along a chain of continuations saying
 * what must still match, so a piece succeeds only if everything after it does too, and a false
 * return makes the caller try its next choice. Captures go straight into the spans of the caller's
 * match, two offsets per group. Until Assign has succeeded once, Search finds nothing.
 */
#include "scrt/script/Regex.h"

#include <limits>
#include <utility>

namespace scrt::script {

// One piece of a parsed pattern. Groups and look-aheads hold their
// alternatives; a repetition holds its one repeated piece as alternatives[0].
struct Regex::Node {
  // Char, Any and Set take exactly one code unit each; IsSingle and RepeatSingle depend on that.
  enum class Kind { Char, Any, Set, LineStart, LineEnd, WordBoundary, NotWordBoundary, Group, Repeat, BackRef, LookAhead };

  explicit Node(Kind kind) : kind(kind) {}

  Kind kind;
  char16_t ch = 0;
  bool negated = false;                // Set, LookAhead
  bool greedy = true;                  // Repeat
  std::ptrdiff_t group = -1;           // Group: its capture number or -1; BackRef: the group it repeats
  std::size_t min = 0;                 // Repeat
  std::size_t max = 0;                 // Repeat
  unsigned classes = 0;                // Set: the escapes \d \D \w \W \s \S it includes
  std::vector<std::pair<char16_t, char16_t>> ranges;  // Set
  std::vector<std::vector<Node>> alternatives;
};

namespace {

using Node = Regex::Node;
using Kind = Node::Kind;
using Sequence = std::vector<Node>;

// As a Repeat's max this is a count no text can reach, so the loops need no separate case for it.
constexpr std::size_t kUnbounded = std::numeric_limits<std::size_t>::max();

// One bit for each escape, so a single Set can hold several: [\d\s] has classes 1 | 16 = 17.
enum CharClass : unsigned {
  kDigit = 1,
  kNotDigit = 2,
  kWord = 4,
  kNotWord = 8,
  kSpace = 16,
  kNotSpace = 32,
};

bool IsLineTerminator(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsWord(char16_t c) { return IsDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; }
bool IsSpace(char16_t c) {
  return c == u' ' || c == u'\t' || c == 0x0B || c == 0x0C || c == 0xA0 || c == 0xFEFF || IsLineTerminator(c) ||
         c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x202F || c == 0x205F || c == 0x3000;
}
// Only ASCII letters have a counterpart here; other code units come back unchanged, so ignoring
// case does not affect them.
char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }
char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

bool InClasses(unsigned classes, char16_t c) {
  return ((classes & kDigit) && IsDigit(c)) || ((classes & kNotDigit) && !IsDigit(c)) ||
         ((classes & kWord) && IsWord(c)) || ((classes & kNotWord) && !IsWord(c)) ||
         ((classes & kSpace) && IsSpace(c)) || ((classes & kNotSpace) && !IsSpace(c));
}

// ---- parsing

class Parser {
 public:
  explicit Parser(std::u16string_view pattern) : p(pattern) {}

  // The root is filled like the inside of a group. Alternatives stops only at the end or at a ')',
  // so text left over means a ')' that nothing opened. Back references are checked last because
  // one may stand before the group it names, as in \1(a).
  std::size_t Parse(Node& root) {
    Alternatives(root);
    if (at < p.size()) Fail("Mismatched '(' and ')' in regular expression");
    if (highestBackReference > groups) Fail("Invalid back reference in regular expression");
    return groups;
  }

 private:
  [[noreturn]] void Fail(const char* what) { throw RegexError(what); }

  bool More() const { return at < p.size(); }
  char16_t Peek(std::size_t ahead = 0) const { return at + ahead < p.size() ? p[at + ahead] : 0; }

  // Fills the node's alternatives up to a ')' or the end, which it leaves in place.
  void Alternatives(Node& into) {
    // There is at least one alternative, perhaps empty: an empty pattern or the right side of "a|"
    // becomes a sequence without pieces, which matches the empty string.
    into.alternatives.emplace_back();
    while (More() && Peek() != u')') {
      if (Peek() == u'|') {
        ++at;
        into.alternatives.emplace_back();
        continue;
      }
      Term(into.alternatives.back());
    }
  }

  void Term(Sequence& sequence) {
    const char16_t c = p[at++];
    switch (c) {
      // Anchors and word boundaries return without reading a quantifier. In "^*" the star
      // therefore starts the next term and is refused there.
      case u'^': sequence.emplace_back(Kind::LineStart); return;
      case u'$': sequence.emplace_back(Kind::LineEnd); return;
      case u'(': sequence.push_back(Parenthesis()); break;
      case u'[': sequence.push_back(Class()); break;
      case u'.': sequence.emplace_back(Kind::Any); break;
      case u'*':
      case u'+':
      case u'?': Fail("Nothing to repeat in regular expression");
      case u'\\': {
        if (!More()) Fail("Unexpected end of regex when escaping");
        const char16_t e = Peek();
        if (e == u'b' || e == u'B') {
          ++at;
          sequence.emplace_back(e == u'b' ? Kind::WordBoundary : Kind::NotWordBoundary);
          return;
        }
        if (e >= u'1' && e <= u'9') {
          Node back(Kind::BackRef);
          back.group = static_cast<std::ptrdiff_t>(Number());
          highestBackReference = std::max(highestBackReference, static_cast<std::size_t>(back.group));
          sequence.push_back(std::move(back));
          break;
        }
        sequence.push_back(Escape(false));
        break;
      }
      default: {
        // The brace is already consumed, hence at - 1. "{2}" with nothing before it is an error,
        // while "{x" is no quantifier and stays a literal brace.
        if (c == u'{' && QuantifierAhead(at - 1)) Fail("Nothing to repeat in regular expression");
        Node literal(Kind::Char);
        literal.ch = c;
        sequence.push_back(std::move(literal));
        break;
      }
    }
    // Binds to the last piece only: in "ab*" just the b repeats.
    Quantifier(sequence);
  }

  // "(" has been read.
  Node Parenthesis() {
    Node group(Kind::Group);
    if (Peek() == u'?') {
      if (Peek(1) == u':') {
        at += 2;
      } else if (Peek(1) == u'=' || Peek(1) == u'!') {
        // A look-ahead keeps group at -1, so Matcher::Group records no span for it, though
        // capturing groups inside it still get theirs.
        group = Node(Kind::LookAhead);
        group.negated = Peek(1) == u'!';
        at += 2;
      } else {
        Fail("Invalid special open parenthesis in regular expression");
      }
    } else {
      // The number is taken before the contents are parsed, so groups count by their opening
      // parenthesis: in ((a)b) the outer one is 1 and the inner one 2.
      group.group = static_cast<std::ptrdiff_t>(++groups);
    }
    Alternatives(group);
    if (Peek() != u')') Fail("Mismatched '(' and ')' in regular expression");
    ++at;
    return group;
  }

  // "[" has been read.
  Node Class() {
    Node set(Kind::Set);
    if (Peek() == u'^') {
      set.negated = true;
      ++at;
    }
    for (;;) {
      if (!More()) Fail("Unexpected end of regex when in bracket expression");
      if (Peek() == u']') {
        ++at;
        return set;
      }
      const Node first = ClassAtom();
      // A class escape never begins a range. In [\d-z] the dash is read next as a member of its
      // own, followed by z.
      if (first.kind == Kind::Set) {
        set.classes |= first.classes;
        continue;
      }
      // A dash just before the closing bracket is a plain member, as in [a-]. Peek gives 0 past
      // the end, so the bounds test is needed to keep an unfinished "[a-" from reading another
      // atom there.
      if (Peek() == u'-' && Peek(1) != u']' && at + 1 < p.size()) {
        ++at;
        const Node last = ClassAtom();
        if (last.kind == Kind::Set || last.ch < first.ch) Fail("Invalid range in bracket expression");
        set.ranges.emplace_back(first.ch, last.ch);
      } else {
        set.ranges.emplace_back(first.ch, first.ch);
      }
    }
  }

  Node ClassAtom() {
    const char16_t c = p[at++];
    if (c != u'\\') {
      Node literal(Kind::Char);
      literal.ch = c;
      return literal;
    }
    if (!More()) Fail("Unexpected end of regex when escaping");
    return Escape(true);
  }

  // "\" has been read; what follows is a character or one of the classes.
  Node Escape(bool inClass) {
    // Reads without a bounds test: both callers have checked that a character follows the
    // backslash.
    const char16_t e = p[at++];
    Node node(Kind::Char);
    auto classOf = [&](unsigned classes) {
      node = Node(Kind::Set);
      node.classes = classes;
      return node;
    };
    switch (e) {
      case u'd': return classOf(kDigit);
      case u'D': return classOf(kNotDigit);
      case u'w': return classOf(kWord);
      case u'W': return classOf(kNotWord);
      case u's': return classOf(kSpace);
      case u'S': return classOf(kNotSpace);
      case u'n': node.ch = u'\n'; return node;
      case u'r': node.ch = u'\r'; return node;
      case u't': node.ch = u'\t'; return node;
      case u'f': node.ch = 0x0C; return node;
      case u'v': node.ch = 0x0B; return node;
      case u'0': node.ch = 0; return node;
      // Inside brackets \b is the backspace character; outside them Term has already taken it as a
      // word boundary.
      case u'b': node.ch = inClass ? 0x08 : u'b'; return node;
      case u'c':
        if ((Peek() >= u'a' && Peek() <= u'z') || (Peek() >= u'A' && Peek() <= u'Z')) {
          // The remainder drops the letter's case: J is 74 and j is 106, and both give 10, a line
          // feed.
          node.ch = static_cast<char16_t>(p[at++] % 32);
          return node;
        }
        // Without a letter after it, \c stands for the backslash itself. Stepping back leaves the
        // c to be read next as an ordinary character.
        node.ch = u'\\';
        --at;
        return node;
      case u'x': node.ch = Hex(2, u'x'); return node;
      case u'u': node.ch = Hex(4, u'u'); return node;
      default: node.ch = e; return node;
    }
  }

  // The code unit of `digits` hexadecimal digits, or the letter itself when they are not there.
  char16_t Hex(std::size_t digits, char16_t letter) {
    unsigned value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
      // Nothing is consumed until all digits have proved valid, so \x4G gives x and then 4 and G
      // as literals, whereas \x41 gives 4 * 16 + 1 = 65, an A.
      const char16_t h = Peek(i);
      unsigned digit;
      if (h >= u'0' && h <= u'9') digit = h - u'0';
      else if (h >= u'a' && h <= u'f') digit = h - u'a' + 10;
      else if (h >= u'A' && h <= u'F') digit = h - u'A' + 10;
      else return letter;
      value = value * 16 + digit;
    }
    at += digits;
    return static_cast<char16_t>(value);
  }

  std::size_t Number() {
    std::size_t value = 0;
    while (IsDigit(Peek())) {
      // Capped at each digit at 1048576, so a long run of digits cannot overflow; the digits are
      // still all consumed.
      value = std::min<std::size_t>(value * 10 + (p[at++] - u'0'), 1u << 20);
    }
    return value;
  }

  // Whether a well-formed {n}, {n,} or {n,m} begins at `from`.
  bool QuantifierAhead(std::size_t from) const {
    // Only looks ahead and leaves `at` alone, so a brace that turns out to be literal can still be
    // read as one.
    std::size_t i = from + 1;
    if (i >= p.size() || !IsDigit(p[i])) return false;
    while (i < p.size() && IsDigit(p[i])) ++i;
    if (i < p.size() && p[i] == u',') {
      ++i;
      while (i < p.size() && IsDigit(p[i])) ++i;
    }
    return i < p.size() && p[i] == u'}';
  }

  void Quantifier(Sequence& sequence) {
    std::size_t min;
    std::size_t max;
    const char16_t q = Peek();
    if (q == u'*') {
      min = 0, max = kUnbounded, ++at;
    } else if (q == u'+') {
      min = 1, max = kUnbounded, ++at;
    } else if (q == u'?') {
      min = 0, max = 1, ++at;
    } else if (q == u'{' && QuantifierAhead(at)) {
      ++at;
      // QuantifierAhead has vouched for the form, so the closing brace can be skipped unchecked.
      // {2} gives 2 and 2, {2,5} gives 2 and 5, and {2,} gives 2 and no bound.
      min = Number();
      max = min;
      if (Peek() == u',') {
        ++at;
        max = IsDigit(Peek()) ? Number() : kUnbounded;
      }
      ++at;  // '}'
      if (max < min) Fail("Invalid range in brace expression");
    } else {
      return;
    }
    Node repeat(Kind::Repeat);
    repeat.min = min;
    repeat.max = max;
    if (Peek() == u'?') {
      repeat.greedy = false;
      ++at;
    }
    repeat.alternatives.emplace_back();
    // The piece has to move into the repetition before the repetition takes its slot in the
    // sequence; the other order would overwrite it.
    repeat.alternatives[0].push_back(std::move(sequence.back()));
    sequence.back() = std::move(repeat);
  }

  std::u16string_view p;
  std::size_t at = 0;
  std::size_t groups = 0;
  std::size_t highestBackReference = 0;
};

// ---- matching

// What is left to match once the current piece has matched: a linked chain of
// frames on the matcher's own stack, so backtracking is a return.
struct Continuation {
  // Each frame lives in the function that made it and is reached by pointer from the calls below.
  // That holds because no pointer to it is used after that function returns. Every chain ends in
  // Accept, so `next` is followed only from the other kinds.
  enum class Kind { Sequence, CloseGroup, RepeatAgain, Accept };
  Kind kind;
  const Continuation* next = nullptr;
  const Sequence* sequence = nullptr;  // Sequence: go on there at `index`
  std::size_t index = 0;
  const Node* node = nullptr;          // CloseGroup, RepeatAgain
  std::size_t count = 0;               // RepeatAgain: iterations done, this one included
  std::size_t start = 0;               // CloseGroup, RepeatAgain: where the group or iteration began
};

class Matcher {
 public:
  Matcher(std::u16string_view text, bool ignoreCase, bool multiline, std::vector<std::ptrdiff_t>& spans)
      : text(text), ignoreCase(ignoreCase), multiline(multiline), spans(spans) {}

  // Alternatives are tried in order, each together with all that follows. For (?:a|ab)c on "abc",
  // the a matches but c then fails against b, so ab is tried and succeeds.
  bool Group(const Node& group, std::size_t pos, const Continuation* k) {
    for (const Sequence& alternative : group.alternatives) {
      if (group.group >= 0) {
        // The span is written only when the group closes, so the start travels in the frame until
        // then.
        const Continuation close{Continuation::Kind::CloseGroup, k, nullptr, 0, &group, 0, pos};
        if (Step(alternative, 0, pos, &close)) return true;
      } else if (Step(alternative, 0, pos, k)) {
        return true;
      }
    }
    return false;
  }

 private:
  bool Same(char16_t a, char16_t b) const { return a == b || (ignoreCase && Lower(a) == Lower(b)); }

  bool InRanges(const Node& set, char16_t c) const {
    for (const auto& [low, high] : set.ranges) {
      if (c >= low && c <= high) return true;
    }
    return false;
  }

  bool InSet(const Node& set, char16_t c) const {
    bool in = InRanges(set, c) || InClasses(set.classes, c);
    // Both cases are tried before negation is applied: with case ignored, [^a] rejects A because
    // its lower-case form is in the range. The class escapes need no second try, since each treats
    // both cases of a letter alike.
    if (!in && ignoreCase) in = InRanges(set, Lower(c)) || InRanges(set, Upper(c));
    return in != set.negated;
  }

  // Whether the single-character piece takes the code unit at `pos`.
  bool Takes(const Node& piece, std::size_t pos) const {
    // Past the end nothing is taken, not even by a negated set.
    if (pos >= text.size()) return false;
    const char16_t c = text[pos];
    switch (piece.kind) {
      case Kind::Char: return Same(c, piece.ch);
      case Kind::Any: return !IsLineTerminator(c);
      case Kind::Set: return InSet(piece, c);
      default: return false;
    }
  }

  static bool IsSingle(const Node& piece) {
    return piece.kind == Kind::Char || piece.kind == Kind::Any || piece.kind == Kind::Set;
  }

  bool AtWordBoundary(std::size_t pos) const {
    const bool before = pos > 0 && IsWord(text[pos - 1]);
    const bool after = pos < text.size() && IsWord(text[pos]);
    return before != after;
  }

  // Runs simple pieces in a loop; groups and repetitions instead return from it, handing the rest
  // of this sequence on as a continuation. `k` must not be null, because Resume reads it once the
  // sequence is done.
  bool Step(const Sequence& sequence, std::size_t index, std::size_t pos, const Continuation* k) {
    while (index < sequence.size()) {
      const Node& piece = sequence[index];
      switch (piece.kind) {
        case Kind::Char:
        case Kind::Any:
        case Kind::Set:
          if (!Takes(piece, pos)) return false;
          ++pos;
          break;
        case Kind::LineStart:
          if (pos != 0 && !(multiline && IsLineTerminator(text[pos - 1]))) return false;
          break;
        case Kind::LineEnd:
          if (pos != text.size() && !(multiline && IsLineTerminator(text[pos]))) return false;
          break;
        case Kind::WordBoundary:
        case Kind::NotWordBoundary:
          if (AtWordBoundary(pos) != (piece.kind == Kind::WordBoundary)) return false;
          break;
        case Kind::BackRef: {
          const std::size_t g = static_cast<std::size_t>(piece.group);
          if (spans[2 * g] < 0) break;  // a group that took no part repeats nothing
          const std::size_t begin = static_cast<std::size_t>(spans[2 * g]);
          const std::size_t length = static_cast<std::size_t>(spans[2 * g + 1]) - begin;
          // pos never exceeds the text size, so this subtraction cannot wrap.
          if (text.size() - pos < length) return false;
          for (std::size_t i = 0; i < length; ++i) {
            if (!Same(text[pos + i], text[begin + i])) return false;
          }
          pos += length;
          break;
        }
        case Kind::LookAhead: {
          const std::vector<std::ptrdiff_t> saved = spans;
          // A chain of its own: the look-ahead succeeds once its contents match, whatever follows.
          // `pos` stays put, so it takes no text. Captures made in a positive one remain for what
          // comes after; those of a negative one are dropped.
          const Continuation accept{Continuation::Kind::Accept};
          const bool found = Group(piece, pos, &accept);
          if (found == piece.negated) {
            spans = saved;
            return false;
          }
          if (piece.negated) spans = saved;
          break;
        }
        case Kind::Group: {
          // index + 1 makes the continuation start behind this piece.
          const Continuation after{Continuation::Kind::Sequence, k, &sequence, index + 1};
          return Group(piece, pos, &after);
        }
        case Kind::Repeat: {
          const Continuation after{Continuation::Kind::Sequence, k, &sequence, index + 1};
          const Node& repeated = piece.alternatives[0][0];
          if (IsSingle(repeated)) return RepeatSingle(piece, repeated, pos, &after);
          return Repeat(piece, 0, pos, &after);
        }
      }
      ++index;
    }
    return Resume(k, pos);
  }

  bool Resume(const Continuation* k, std::size_t pos) {
    switch (k->kind) {
      case Continuation::Kind::Sequence: return Step(*k->sequence, k->index, pos, k->next);
      case Continuation::Kind::Accept: return true;
      case Continuation::Kind::CloseGroup: {
        const std::size_t g = static_cast<std::size_t>(k->node->group);
        // The rest may already need this capture for a back reference, so it is set before going
        // on. If the rest fails, the previous span returns, such as the one from an earlier
        // iteration.
        const std::ptrdiff_t oldBegin = spans[2 * g];
        const std::ptrdiff_t oldEnd = spans[2 * g + 1];
        spans[2 * g] = static_cast<std::ptrdiff_t>(k->start);
        spans[2 * g + 1] = static_cast<std::ptrdiff_t>(pos);
        if (Resume(k->next, pos)) return true;
        spans[2 * g] = oldBegin;
        spans[2 * g + 1] = oldEnd;
        return false;
      }
      case Continuation::Kind::RepeatAgain:
        // An iteration beyond the minimum that took nothing would repeat for ever.
        if (pos == k->start && k->count > k->node->min) return false;
        // The count already includes the iteration just finished. For (?:a*)* at a b, the first
        // iteration takes nothing with count 1 above min 0, so it is refused and Repeat goes on
        // with no iterations at all. Empty iterations up to the minimum are allowed, so (?:a?){2}
        // matches empty text.
        return Repeat(*k->node, k->count, pos, k->next);
    }
    return false;
  }

  // A repeated group: one level of the matcher per iteration.
  bool Repeat(const Node& repeat, std::size_t count, std::size_t pos, const Continuation* k) {
    const Continuation again{Continuation::Kind::RepeatAgain, k, nullptr, 0, &repeat, count + 1, pos};
    const Sequence& body = repeat.alternatives[0];
    if (count < repeat.min) return Step(body, 0, pos, &again);
    if (count >= repeat.max) return Resume(k, pos);
    // Greedy prefers another iteration and falls back to the rest; the lazy line below asks in the
    // opposite order.
    if (repeat.greedy) return Step(body, 0, pos, &again) || Resume(k, pos);
    return Resume(k, pos) || Step(body, 0, pos, &again);
  }

  // A repeated single character: counted in a loop, so a long run costs no depth.
  bool RepeatSingle(const Node& repeat, const Node& piece, std::size_t pos, const Continuation* k) {
    std::size_t available = 0;
    while (available < repeat.max && Takes(piece, pos + available)) ++available;
    if (available < repeat.min) return false;
    if (repeat.greedy) {
      // Tries the longest run first and gives back one unit at a time. For a{2,4} on "aaaaa",
      // available is 4 and n runs 4, 3, 2. Comparing before decrementing lets n reach a minimum of
      // 0 without an unsigned wrap ending the loop wrongly.
      for (std::size_t n = available + 1; n-- > repeat.min;) {
        if (Resume(k, pos + n)) return true;
      }
      return false;
    }
    // Lazy: the shortest permitted run first, growing only while the rest fails.
    for (std::size_t n = repeat.min; n <= available; ++n) {
      if (Resume(k, pos + n)) return true;
    }
    return false;
  }

  std::u16string_view text;
  bool ignoreCase;
  bool multiline;
  // Refers to the caller's vector, which must have its slots assigned before Group runs.
  std::vector<std::ptrdiff_t>& spans;
};

}  // namespace

// Defined here, where Node is complete, so that destroying or replacing the tree can delete it.
Regex::Regex() = default;
Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

void Regex::Assign(std::u16string_view pattern, bool ignoreCase, bool multiline) {
  // The tree is built aside: if the parser throws, the previous pattern, its group count and its
  // flags stay as they were.
  auto parsed = std::make_unique<Node>(Node::Kind::Group);
  // As group 0 the root records its own span, which is the whole match.
  parsed->group = 0;
  groups = Parser(pattern).Parse(*parsed);
  root = std::move(parsed);
  this->ignoreCase = ignoreCase;
  this->multiline = multiline;
}

bool Regex::Search(std::u16string_view text, std::size_t from, RegexMatch& match) const {
  if (!root) return false;
  Matcher matcher(text, ignoreCase, multiline, match.spans);
  const Continuation accept{Continuation::Kind::Accept};
  // The end of the text is a valid start too, so an empty pattern can match there; a `from` beyond
  // it tries nothing. The matcher sees the full text, so ^ and \b take account of what lies before
  // `from`.
  for (std::size_t start = from; start <= text.size(); ++start) {
    // Reset for each start, so no capture from a failed start carries over. Two groups need 2 * (2
    // + 1) = 6 slots, the first pair for the whole match.
    match.spans.assign(2 * (groups + 1), -1);
    if (matcher.Group(*root, start, &accept)) return true;
  }
  match.spans.clear();
  return false;
}

}  // namespace scrt::script
