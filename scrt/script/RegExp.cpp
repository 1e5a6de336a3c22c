#include "scrt/script/RegExp.h"

#include <algorithm>
#include <iterator>
#include <memory>

namespace scrt::script {
namespace {

// Groups and lookaheads nest only so deep: the compiler recurses once per
// level, and a lookahead's search once per level it is nested in.
constexpr int kMaxNesting = 100;
// Counted repetition copies its operand, so a short pattern such as
// (a{1000}){1000} could ask for a huge program: it is refused instead.
constexpr std::size_t kMaxProgram = 20000;
constexpr int kMaxCount = 100000;
// Choices still open during one search; each costs memory, not only time.
constexpr std::size_t kMaxOpenChoices = 1 << 20;

enum Op : std::uint8_t {
  kChar,     // a: the code unit (folded when ignoring case)
  kAny,      // any but a line terminator
  kClass,    // a: class index
  kLineStart,
  kLineEnd,
  kWordEdge,  // flag: not at an edge
  kBackRef,   // a: group
  kSave,      // a: slot
  kMark,      // a: register that records where an iteration began
  kProgress,  // a: that register; fails when the iteration matched nothing
  kSplit,     // a: first choice, b: second; flag ignored
  kJump,      // a: target
  kLook,      // a: where to go on, b..c: the registers of its own groups, flag: negative
  kSucceed,
};

bool IsLineTerminator(char16_t c) { return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029; }
bool IsWordChar(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}
// What \s matches, in order.
constexpr RegExp::Range kSpaces[] = {{0x09, 0x0D}, {0x20, 0x20},     {0xA0, 0xA0},     {0x1680, 0x1680},
                                     {0x2000, 0x200A}, {0x2028, 0x2029}, {0x202F, 0x202F}, {0x205F, 0x205F},
                                     {0x3000, 0x3000}, {0xFEFF, 0xFEFF}};
// The upper-case letters that Fold maps 32 code units up.
constexpr RegExp::Range kUpperCase[] = {{u'A', u'Z'}, {0xC0, 0xD6}, {0xD8, 0xDE}};
// Case folding for matching without case: ASCII and the Latin-1 letters.
char16_t Fold(char16_t c) {
  if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) return static_cast<char16_t>(c + 32);
  return c;
}

struct Node;
using NodePtr = std::unique_ptr<Node>;
struct Node {
  enum Kind { Empty, Char, Any, Class, Assert, BackRef, Group, Look, Concat, Alt, Repeat } kind;
  int value = 0;         // Char: code unit; Class: index; Assert: op; BackRef/Group: group (-1 not capturing)
  bool flag = false;     // Assert: negated; Look: negative; Repeat: lazy
  int min = 0, max = 0;  // Repeat, max -1 for no bound; Look: the groups inside, [min, max)
  std::vector<NodePtr> kids;
};

NodePtr Make(Node::Kind kind, int value = 0) {
  auto n = std::make_unique<Node>();
  n->kind = kind;
  n->value = value;
  return n;
}

}  // namespace

class RegExpCompiler {
 public:
  RegExpCompiler(RegExp& re, std::u16string_view p) : re(re), p(p) {}

  std::string Compile() {
    NodePtr tree = Alternation(0);
    if (error.empty() && at < p.size()) error = "Mismatched '(' and ')' in regular expression";
    if (!error.empty()) return error;
    Emit({kSave, false, 0, 0});
    EmitNode(*tree);
    Emit({kSave, false, 1, 0});
    Emit({kSucceed, false, 0, 0});
    return error;
  }

 private:
  bool More() const { return at < p.size(); }
  char16_t Peek() const { return p[at]; }
  bool Take(char16_t c) {
    if (!More() || p[at] != c) return false;
    ++at;
    return true;
  }
  NodePtr Fail(const char* message) {
    if (error.empty()) error = message;
    at = p.size();
    return Make(Node::Empty);
  }

  NodePtr Alternation(int depth) {
    if (depth > kMaxNesting) return Fail("Regular expression nests too deeply");
    NodePtr first = Sequence(depth);
    if (!More() || Peek() != u'|') return first;
    NodePtr alt = Make(Node::Alt);
    alt->kids.push_back(std::move(first));
    while (Take(u'|')) alt->kids.push_back(Sequence(depth));
    return alt;
  }

  NodePtr Sequence(int depth) {
    NodePtr seq = Make(Node::Concat);
    while (More() && Peek() != u'|' && Peek() != u')') {
      NodePtr atom = Atom(depth);
      if (!error.empty()) return atom;
      seq->kids.push_back(Quantified(std::move(atom)));
    }
    return seq;
  }

  // {n}, {n,} or {n,m} at `at`; anything else leaves `at` and is a literal brace.
  bool Count(int& min, int& max) {
    std::size_t save = at;
    auto number = [&](int& out) {
      std::size_t start = at;
      long long v = 0;
      while (More() && Peek() >= u'0' && Peek() <= u'9') v = std::min<long long>(v * 10 + (p[at++] - u'0'), kMaxCount + 1);
      out = static_cast<int>(v);
      return at > start;
    };
    if (!Take(u'{') || !number(min)) {
      at = save;
      return false;
    }
    max = min;
    if (Take(u',')) {
      if (!number(max)) max = -1;
    }
    if (!Take(u'}')) {
      at = save;
      return false;
    }
    return true;
  }

  NodePtr Quantified(NodePtr atom) {
    int min = 0, max = 0;
    if (!More()) return atom;
    if (Take(u'*')) {
      min = 0, max = -1;
    } else if (Take(u'+')) {
      min = 1, max = -1;
    } else if (Take(u'?')) {
      min = 0, max = 1;
    } else if (!Count(min, max)) {
      return atom;
    }
    if (min > kMaxCount || max > kMaxCount) return Fail("Regular expression repeats too often");
    if (max >= 0 && max < min) return Fail("Numbers out of order in {} quantifier");
    if (atom->kind == Node::Assert || atom->kind == Node::Look) return Fail("Nothing to repeat");
    NodePtr r = Make(Node::Repeat);
    r->min = min, r->max = max;
    r->flag = Take(u'?');
    r->kids.push_back(std::move(atom));
    return r;
  }

  NodePtr Atom(int depth) {
    char16_t c = p[at++];
    switch (c) {
      case u'^': return Make(Node::Assert, kLineStart);
      case u'$': return Make(Node::Assert, kLineEnd);
      case u'.': return Make(Node::Any);
      case u'[': return ClassNode();
      case u'*':
      case u'+':
      case u'?': return Fail("Nothing to repeat");
      case u'(': {
        NodePtr group;
        if (Take(u'?')) {
          if (Take(u':')) {
            group = Make(Node::Group, -1);
          } else if (Take(u'=') || (More() && Peek() == u'!')) {
            group = Make(Node::Look);
            group->flag = Take(u'!');
          } else {
            return Fail("Invalid group in regular expression");
          }
        } else {
          group = Make(Node::Group, static_cast<int>(re.groups_++));
        }
        const int inside = static_cast<int>(re.groups_);
        group->kids.push_back(Alternation(depth + 1));
        if (!Take(u')')) return Fail("Mismatched '(' and ')' in regular expression");
        if (group->kind == Node::Look) group->min = inside, group->max = static_cast<int>(re.groups_);
        return group;
      }
      case u')': return Fail("Mismatched '(' and ')' in regular expression");
      case u'\\': return Escape();
      default: return Char(c);
    }
  }

  NodePtr Char(char16_t c) { return Make(Node::Char, re.ignoreCase_ ? Fold(c) : c); }

  // An escape outside a class: an assertion, a back reference, a class or a code unit.
  NodePtr Escape() {
    if (!More()) return Fail("Regular expression ends with a backslash");
    char16_t c = p[at];
    if (c == u'b' || c == u'B') {
      ++at;
      NodePtr n = Make(Node::Assert, kWordEdge);
      n->flag = c == u'B';
      return n;
    }
    if (c >= u'1' && c <= u'9') {
      int n = 0;
      while (More() && Peek() >= u'0' && Peek() <= u'9') n = std::min(n * 10 + (p[at++] - u'0'), kMaxCount);
      return Make(Node::BackRef, n);
    }
    RegExp::Class cls;
    if (ClassEscape(cls)) {
      re.classes_.push_back(std::move(cls));
      return Make(Node::Class, static_cast<int>(re.classes_.size() - 1));
    }
    return Char(EscapedUnit());
  }

  // \d \D \w \W \s \S as ranges; false (nothing taken) for other escapes.
  bool ClassEscape(RegExp::Class& cls) {
    char16_t c = p[at];
    std::vector<RegExp::Range> ranges;
    char16_t lower = static_cast<char16_t>(c | 0x20);
    if (lower == u'd') {
      ranges = {{u'0', u'9'}};
    } else if (lower == u'w') {
      ranges = {{u'0', u'9'}, {u'A', u'Z'}, {u'_', u'_'}, {u'a', u'z'}};
    } else if (lower == u's') {
      ranges.assign(std::begin(kSpaces), std::end(kSpaces));
    } else {
      return false;
    }
    ++at;
    if (c == lower) {
      cls.ranges.insert(cls.ranges.end(), ranges.begin(), ranges.end());
      return true;
    }
    // The complement, as ranges of its own.
    char32_t from = 0;
    for (const auto& r : ranges) {
      if (r.lo > from) cls.ranges.push_back({static_cast<char16_t>(from), static_cast<char16_t>(r.lo - 1)});
      from = static_cast<char32_t>(r.hi) + 1;
    }
    if (from <= 0xFFFF) cls.ranges.push_back({static_cast<char16_t>(from), 0xFFFF});
    return true;
  }

  // The code unit of an escape: control escapes, \xHH, \uHHHH, \cX, \0, or the character itself.
  char16_t EscapedUnit() {
    char16_t c = p[at++];
    auto hex = [&](int digits, char16_t fallback) -> char16_t {
      unsigned v = 0;
      for (int i = 0; i < digits; ++i) {
        if (at + static_cast<std::size_t>(i) >= p.size()) return fallback;
        char16_t h = p[at + i];
        int d = h >= u'0' && h <= u'9' ? h - u'0' : (h | 0x20) >= u'a' && (h | 0x20) <= u'f' ? (h | 0x20) - u'a' + 10 : -1;
        if (d < 0) return fallback;
        v = v * 16 + static_cast<unsigned>(d);
      }
      at += static_cast<std::size_t>(digits);
      return static_cast<char16_t>(v);
    };
    switch (c) {
      case u'n': return u'\n';
      case u'r': return u'\r';
      case u't': return u'\t';
      case u'v': return u'\v';
      case u'f': return u'\f';
      case u'0': return 0;
      case u'x': return hex(2, u'x');
      case u'u': return hex(4, u'u');
      case u'c':
        if (More() && ((Peek() | 0x20) >= u'a' && (Peek() | 0x20) <= u'z')) return static_cast<char16_t>(p[at++] % 32);
        return u'c';
      default: return c;
    }
  }

  NodePtr ClassNode() {
    RegExp::Class cls;
    cls.negated = Take(u'^');
    while (More() && Peek() != u']') {
      char16_t lo;
      if (Take(u'\\')) {
        if (!More()) break;
        if (ClassEscape(cls)) continue;
        lo = Peek() == u'b' ? (++at, u'\b') : EscapedUnit();
      } else {
        lo = p[at++];
      }
      char16_t hi = lo;
      if (at + 1 < p.size() && Peek() == u'-' && p[at + 1] != u']') {
        ++at;
        if (Take(u'\\')) {
          if (!More()) break;
          RegExp::Class ignored;
          if (ClassEscape(ignored)) {
            // A class escape ends no range: both ends and the dash are members.
            cls.ranges.push_back({lo, lo});
            cls.ranges.push_back({u'-', u'-'});
            cls.ranges.insert(cls.ranges.end(), ignored.ranges.begin(), ignored.ranges.end());
            continue;
          }
          hi = Peek() == u'b' ? (++at, u'\b') : EscapedUnit();
        } else {
          hi = p[at++];
        }
        if (hi < lo) return Fail("Range out of order in character class");
      }
      cls.ranges.push_back({lo, hi});
    }
    if (!Take(u']')) return Fail("Unterminated character class");
    if (re.ignoreCase_) {
      // The folded form of every upper-case letter in the class, so that
      // folded text finds it (the matcher tries a unit and its folded form).
      std::vector<RegExp::Range> folded;
      for (const auto& r : cls.ranges)
        for (const auto& upper : kUpperCase) {
          char16_t lo = std::max(r.lo, upper.lo), hi = std::min(r.hi, upper.hi);
          if (lo <= hi) folded.push_back({Fold(lo), Fold(hi)});
        }
      cls.ranges.insert(cls.ranges.end(), folded.begin(), folded.end());
    }
    re.classes_.push_back(std::move(cls));
    return Make(Node::Class, static_cast<int>(re.classes_.size() - 1));
  }

  int Emit(RegExp::Instr i) {
    if (re.code_.size() >= kMaxProgram) {
      if (error.empty()) error = "Regular expression is too large";
      return static_cast<int>(re.code_.size());
    }
    re.code_.push_back(i);
    return static_cast<int>(re.code_.size() - 1);
  }
  int Here() const { return static_cast<int>(re.code_.size()); }
  void Patch(int at, int a, int b) {
    if (at < static_cast<int>(re.code_.size())) re.code_[at].a = a, re.code_[at].b = b;
  }

  void EmitNode(const Node& n) {
    if (!error.empty()) return;
    switch (n.kind) {
      case Node::Empty: break;
      case Node::Char: Emit({kChar, false, n.value, 0}); break;
      case Node::Any: Emit({kAny, false, 0, 0}); break;
      case Node::Class: Emit({kClass, false, n.value, 0}); break;
      case Node::Assert: Emit({static_cast<std::uint8_t>(n.value), n.flag, 0, 0}); break;
      case Node::BackRef: Emit({kBackRef, false, n.value, 0}); break;
      case Node::Group:
        if (n.value >= 0) Emit({kSave, false, 2 * n.value, 0});
        EmitNode(*n.kids[0]);
        if (n.value >= 0) Emit({kSave, false, 2 * n.value + 1, 0});
        break;
      case Node::Look: {
        int look = Emit({kLook, n.flag, 0, 0, 2 * n.max});
        EmitNode(*n.kids[0]);
        Emit({kSucceed, false, 0, 0});
        Patch(look, Here(), 2 * n.min);
        break;
      }
      case Node::Concat:
        for (const auto& k : n.kids) EmitNode(*k);
        break;
      case Node::Alt: {
        std::vector<int> jumps;
        for (std::size_t i = 0; i < n.kids.size(); ++i) {
          int split = i + 1 < n.kids.size() ? Emit({kSplit, false, 0, 0}) : -1;
          EmitNode(*n.kids[i]);
          if (split < 0) break;
          jumps.push_back(Emit({kJump, false, 0, 0}));
          Patch(split, split + 1, Here());
        }
        for (int j : jumps) Patch(j, Here(), 0);
        break;
      }
      case Node::Repeat: EmitRepeat(n); break;
    }
  }

  // The operand min times, then either a loop or (max - min) optional copies.
  void EmitRepeat(const Node& n) {
    const Node& body = *n.kids[0];
    for (int i = 0; i < n.min && error.empty(); ++i) EmitNode(body);
    auto choice = [&](int split, int into, int past) {
      if (n.flag)
        Patch(split, past, into);
      else
        Patch(split, into, past);
    };
    if (n.max < 0) {
      int mark = re.marks_++;
      int split = Emit({kSplit, false, 0, 0});
      Emit({kMark, false, mark, 0});
      EmitNode(body);
      Emit({kProgress, false, mark, 0});
      Emit({kJump, false, split, 0});
      choice(split, split + 1, Here());
      return;
    }
    std::vector<int> splits;
    for (int i = n.min; i < n.max && error.empty(); ++i) {
      splits.push_back(Emit({kSplit, false, 0, 0}));
      EmitNode(body);
    }
    for (int s : splits) choice(s, s + 1, Here());
  }

  RegExp& re;
  std::u16string_view p;
  std::size_t at = 0;
  std::string error;
};

std::string RegExp::Compile(std::u16string_view pattern, bool ignoreCase, bool multiline) {
  *this = RegExp();
  ignoreCase_ = ignoreCase;
  multiline_ = multiline;
  std::string error = RegExpCompiler(*this, pattern).Compile();
  if (!error.empty()) *this = RegExp();
  return error;
}

// What a failure undoes: a choice to take up again, or a register to restore.
struct RegExp::Undo {
  int pc;  // -1: restore register `reg` to `value`
  int reg;
  int value;
};

namespace {

bool InClass(const RegExp::Class& cls, char16_t c, bool ignoreCase) {
  const char16_t folded = ignoreCase ? Fold(c) : c;
  bool in = false;
  for (const auto& r : cls.ranges)
    if ((c >= r.lo && c <= r.hi) || (folded >= r.lo && folded <= r.hi)) {
      in = true;
      break;
    }
  return in != cls.negated;
}

}  // namespace

// Registers: two slots per group, then one per loop (where its iteration began).
bool RegExp::Run(std::u16string_view text, std::size_t start, int pc, std::vector<int>& regs,
                 std::vector<Undo>& undo, std::uint64_t& budget, bool& outOfBudget) const {
  // What this try adds to the shared list; taken off on every way out.
  const std::size_t base = undo.size();
  struct Leave {
    std::vector<Undo>& undo;
    std::size_t base;
    ~Leave() { undo.resize(base); }
  } leave{undo, base};
  int sp = static_cast<int>(start);
  const int n = static_cast<int>(text.size());
  auto unit = [&](int i) { return ignoreCase_ ? Fold(text[static_cast<std::size_t>(i)]) : text[static_cast<std::size_t>(i)]; };
  auto set = [&](int reg, int value) {
    undo.push_back({-1, reg, regs[static_cast<std::size_t>(reg)]});
    regs[static_cast<std::size_t>(reg)] = value;
  };
  for (;;) {
    if (budget == 0 || undo.size() - base > kMaxOpenChoices) {
      outOfBudget = true;
      return false;
    }
    --budget;
    const Instr& in = code_[static_cast<std::size_t>(pc)];
    bool ok = true;
    switch (in.op) {
      case kChar: ok = sp < n && unit(sp) == in.a, ++sp, ++pc; break;
      case kAny: ok = sp < n && !IsLineTerminator(text[static_cast<std::size_t>(sp)]), ++sp, ++pc; break;
      case kClass:
        ok = sp < n && InClass(classes_[static_cast<std::size_t>(in.a)], text[static_cast<std::size_t>(sp)], ignoreCase_), ++sp, ++pc;
        break;
      case kLineStart:
        ok = sp == 0 || (multiline_ && IsLineTerminator(text[static_cast<std::size_t>(sp - 1)])), ++pc;
        break;
      case kLineEnd: ok = sp == n || (multiline_ && IsLineTerminator(text[static_cast<std::size_t>(sp)])), ++pc; break;
      case kWordEdge: {
        bool before = sp > 0 && IsWordChar(text[static_cast<std::size_t>(sp - 1)]);
        bool after = sp < n && IsWordChar(text[static_cast<std::size_t>(sp)]);
        ok = (before != after) != in.flag, ++pc;
        break;
      }
      case kBackRef: {
        ++pc;
        std::size_t g = static_cast<std::size_t>(in.a);
        if (g >= groups_ || regs[2 * g] < 0 || regs[2 * g + 1] < 0) break;  // refers to nothing: matches empty
        int from = regs[2 * g], len = regs[2 * g + 1] - from;
        ok = sp + len <= n;
        for (int i = 0; ok && i < len; ++i) ok = unit(from + i) == unit(sp + i);
        sp += len;
        break;
      }
      case kSave:
      case kMark:
        set(in.op == kSave ? in.a : static_cast<int>(2 * groups_) + in.a, sp), ++pc;
        break;
      case kProgress: ok = regs[2 * groups_ + static_cast<std::size_t>(in.a)] != sp, ++pc; break;
      case kSplit:
        undo.push_back({in.b, sp, 0});
        pc = in.a;
        break;
      case kJump: pc = in.a; break;
      case kLook: {
        // The lookaround runs on the registers themselves. Of the registers it
        // can change only its own groups', [b, c): those are saved first, as the
        // records that undo them. A failed try has restored what it set, and
        // a register that kept its value needs no record. It also moves the
        // marks of the loops inside it, and those stay moved with no record:
        // harmless, since a loop's kProgress only ever reads the mark that
        // the kMark just before its body set on this same pass.
        const std::size_t saved = undo.size();
        for (int r = in.b; r < in.c; ++r) undo.push_back({-1, r, regs[static_cast<std::size_t>(r)]});
        bool found = Run(text, static_cast<std::size_t>(sp), pc + 1, regs, undo, budget, outOfBudget);
        if (outOfBudget) return false;
        ok = found != in.flag;
        std::size_t kept = saved;
        for (std::size_t i = saved; i < undo.size(); ++i)
          if (regs[static_cast<std::size_t>(undo[i].reg)] != undo[i].value) undo[kept++] = undo[i];
        undo.resize(kept);
        pc = in.a;
        break;
      }
      case kSucceed: return true;
    }
    if (ok) continue;
    // Back to the latest open choice, undoing what was recorded since.
    for (;;) {
      if (undo.size() == base) return false;
      Undo u = undo.back();
      undo.pop_back();
      if (u.pc < 0) {
        regs[static_cast<std::size_t>(u.reg)] = u.value;
        continue;
      }
      pc = u.pc;
      sp = u.reg;
      break;
    }
  }
}

RegExp::Outcome RegExp::Search(std::u16string_view text, std::size_t from, RegExpMatch& match,
                               std::uint64_t& budget) const {
  if (code_.empty()) return Outcome::NoMatch;
  std::vector<int> regs;
  std::vector<Undo> undo;  // one list for every start, so that each try allocates nothing
  for (std::size_t start = from; start <= text.size(); ++start) {
    regs.assign(2 * groups_ + static_cast<std::size_t>(marks_), -1);
    bool outOfBudget = false;
    if (Run(text, start, 0, regs, undo, budget, outOfBudget)) {
      match.slots.assign(regs.begin(), regs.begin() + static_cast<std::ptrdiff_t>(2 * groups_));
      for (std::size_t g = 0; g < groups_; ++g)
        if (match.slots[2 * g] < 0 || match.slots[2 * g + 1] < 0) match.slots[2 * g] = match.slots[2 * g + 1] = -1;
      return Outcome::Match;
    }
    if (outOfBudget) return Outcome::OutOfBudget;
  }
  return Outcome::NoMatch;
}

}  // namespace scrt::script
