/*
 * Turns selector text into alternatives and tests elements against them. A recursive-descent
 * parser fills each alternative with compounds from left to right, the combinators between them
 * and a specificity summed on the way. Matching runs the other way: the last compound is tested at
 * the element itself, then the combinators lead to parents or earlier siblings for the rest. Known
 * but unsupported forms become a pseudo-class that fails every match, so the parser rejects a
 * whole list only for broken syntax.
 */
#include "dom/Selector.h"

#include "dom/Declarations.h"
#include "dom/Element.h"

#include <cctype>

namespace scrt::dom {
namespace {

// Bytes from 0x80 up count as name characters, so UTF-8 names stay whole without being decoded.
bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// A negated entry matches while the state bit is absent, so two names can share one bit, as
// checked and unchecked do.
struct StatePseudo {
  const char* name;
  std::uint32_t state;
  bool negated;
};

constexpr StatePseudo kStates[] = {
    {"hover", State::Hover, false},        {"active", State::Active, false},    {"focus", State::Focus, false},
    {"tab-focus", State::TabFocus, false}, {"checked", State::Checked, false},  {"disabled", State::Disabled, false},
    {"enabled", State::Disabled, true},    {"current", State::Current, false},  {"expanded", State::Expanded, false},
    {"collapsed", State::Expanded, true},  {"unchecked", State::Checked, true}, {"owns-popup", State::Expanded, false},
};

// One position moves through the text. Each parsing method leaves it just after what it read, and
// a false result makes the whole parse fail, so nothing is rewound on errors.
class Parser {
public:
  explicit Parser(std::string_view text) : s(text) {}

  // Stops at the end or at a ')', which it leaves unread: the :not() branch of ParsePseudo checks
  // and consumes that bracket itself. An empty alternative, as in "a,,b", fails in ParseCompound.
  bool ParseList(std::vector<Selector::Complex>& out) {
    while (true) {
      Selector::Complex c;
      if (!ParseComplex(c)) return false;
      out.push_back(std::move(c));
      SkipSpace();
      if (pos == s.size() || Peek() == ')') return true;
      if (Peek() != ',') return false;
      ++pos;
    }
  }

private:
  // The zero returned at the end equals no syntax character, so callers can compare without
  // checking the length first.
  char Peek() const { return pos < s.size() ? s[pos] : '\0'; }
  void SkipSpace() {
    while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos]))) ++pos;
  }
  std::string Name() {
    std::size_t start = pos;
    while (pos < s.size() && IsNameChar(s[pos])) ++pos;
    return std::string(s.substr(start, pos - start));
  }

  bool ParseComplex(Selector::Complex& c) {
    SkipSpace();
    // A selection may start with a combinator relative to its scope element.
    if (Peek() == '>' || Peek() == '+' || Peek() == '~') {
      // "> li" becomes the parts :scope and li joined by '>'. The added part is put in directly
      // and so adds nothing to the specificity.
      Selector::Compound scope;
      scope.pseudos.emplace_back(Selector::Pseudo::Scope);
      c.parts.push_back(std::move(scope));
      c.combinators.push_back(Peek());
      ++pos;
      SkipSpace();
    }
    while (true) {
      Selector::Compound part;
      // A generated box has no descendants or siblings to select.
      if (c.pseudoElement != PseudoElement::None) part.pseudos.emplace_back(Selector::Pseudo::Never);
      if (!ParseCompound(part, c.specificity, c.pseudoElement)) return false;
      c.parts.push_back(std::move(part));
      // Remembering where the compound ended tells a descendant combinator from trailing space: in
      // "a b" space was skipped and a further compound follows, while in "a , b" the comma ends
      // the alternative.
      std::size_t before = pos;
      SkipSpace();
      char comb = Peek();
      if (comb == '>' || comb == '+' || comb == '~') {
        ++pos;
        SkipSpace();
      } else if (pos > before && comb != ',' && comb != ')' && comb != '\0') {
        comb = ' ';
      } else {
        // An unexpected character right after the compound also ends up here; ParseList then finds
        // neither a comma nor an end and fails.
        return true;
      }
      c.combinators.push_back(comb);
    }
  }

  // Reads one compound and adds its weight: 1 for a tag or pseudo-element, 100 for a class,
  // attribute or pseudo-class, 10000 for an id. So "li.a#b:hover" gets 1 + 100 + 10000 + 100 =
  // 10201.
  bool ParseCompound(Selector::Compound& part, int& specificity, PseudoElement& generated) {
    bool any = false;
    if (Peek() == '*') {
      ++pos;
      any = true;
    } else if (IsNameChar(Peek())) {
      // Tags are lowered here and later compared exactly with the element's tag; ids and classes
      // keep their case.
      part.tag = ToLower(Name());
      specificity += 1;
      any = true;
    }
    while (true) {
      char c = Peek();
      if (c == '#') {
        ++pos;
        part.id = Name();
        if (part.id.empty()) return false;
        specificity += 10000;
      } else if (c == '.') {
        ++pos;
        std::string name = Name();
        if (name.empty()) return false;
        part.classes.push_back(std::move(name));
        specificity += 100;
      } else if (c == '[') {
        ++pos;
        if (!ParseAttribute(part)) return false;
        specificity += 100;
      } else if (c == ':') {
        ++pos;
        bool doubled = Peek() == ':';
        if (doubled) ++pos;
        // The name is read ahead because before and after are pseudo-elements even with one colon.
        // For other single-colon names the position goes back here and ParsePseudo reads the name
        // again.
        std::size_t name = pos;
        std::string lower = ToLower(Name());
        PseudoElement kind = lower == "before"  ? PseudoElement::Before
                             : lower == "after" ? PseudoElement::After
                                                : PseudoElement::None;
        if (kind != PseudoElement::None) {
          // Anything after the pseudo-element would select inside it.
          if (generated != PseudoElement::None) part.pseudos.emplace_back(Selector::Pseudo::Never);
          // Stored on the whole alternative, so MatchesComplex can tell a rule for the generated
          // box from one for the element.
          generated = kind;
          specificity += 1;
        } else if (doubled) {  // other pseudo-elements are not drawn here
          if (lower.empty()) return false;
          part.pseudos.emplace_back(Selector::Pseudo::Never);
          specificity += 1;
        } else {
          pos = name;
          if (!ParsePseudo(part)) return false;
          if (generated != PseudoElement::None) part.pseudos.emplace_back(Selector::Pseudo::Never);
          specificity += 100;
        }
      } else {
        break;
      }
      any = true;
    }
    // False when nothing was read, which rejects an empty selector and a combinator with nothing
    // after it, as in "a >".
    return any;
  }

  bool ParseAttribute(Selector::Compound& part) {
    SkipSpace();
    Selector::AttributeTest t;
    t.name = ToLower(Name());
    if (t.name.empty()) return false;
    SkipSpace();
    char c = Peek();
    if (c == '=') {
      // When no operator is found, op keeps its zero, and the test asks only whether the attribute
      // is present.
      t.op = '=';
      ++pos;
    } else if ((c == '~' || c == '|' || c == '^' || c == '$' || c == '*') && pos + 1 < s.size() && s[pos + 1] == '=') {
      t.op = c;
      pos += 2;
    }
    if (t.op) {
      SkipSpace();
      char q = Peek();
      if (q == '"' || q == '\'') {
        // A quoted value runs to the next quote of the same kind, so it may hold ']' or spaces;
        // backslashes have no special meaning.
        std::size_t end = s.find(q, pos + 1);
        if (end == std::string_view::npos) return false;
        t.value = std::string(s.substr(pos + 1, end - pos - 1));
        pos = end + 1;
      } else {
        std::size_t start = pos;
        while (pos < s.size() && s[pos] != ']' && !std::isspace(static_cast<unsigned char>(s[pos]))) ++pos;
        t.value = std::string(s.substr(start, pos - start));
      }
      SkipSpace();
    }
    if (Peek() != ']') return false;
    ++pos;
    part.attributes.push_back(std::move(t));
    return true;
  }

  bool ParsePseudo(Selector::Compound& part) {
    std::string name = ToLower(Name());
    using P = Selector::Pseudo;
    for (const StatePseudo& st : kStates) {
      if (name == st.name) {
        // The table maps a name to a bit and a direction: ":enabled" becomes NotState with the
        // Disabled bit.
        part.pseudos.emplace_back(st.negated ? P::NotState : P::State, st.state);
        return true;
      }
    }
    static const std::pair<const char*, P::Kind> simple[] = {{"root", P::Root},
                                                             {"scope", P::Scope},
                                                             {"first-child", P::FirstChild},
                                                             {"last-child", P::LastChild},
                                                             {"only-child", P::OnlyChild},
                                                             {"empty", P::Empty},
                                                             {"rtl", P::Rtl},
                                                             {"ltr", P::Ltr},
                                                             {"link", P::Link},
                                                             {"visited", P::Never}};
    for (const auto& [n, kind] : simple) {
      if (name == n) {
        part.pseudos.emplace_back(kind);
        return true;
      }
    }
    if (name == "not" && Peek() == '(') {
      ++pos;
      // The argument is a full list, so :not(a, .b) holds several alternatives, and a match by one
      // of them is enough to fail the test.
      P p(P::Not);
      if (!ParseList(p.inner) || Peek() != ')') return false;
      ++pos;
      part.pseudos.push_back(std::move(p));
      return true;
    }
    if (name.empty()) return false;
    if (Peek() == '(') {  // an unknown functional pseudo-class: skip its argument
      // Counting brackets finds the matching end, so an argument such as "(a(b))" is skipped
      // whole. Text that runs out first is malformed.
      int depth = 0;
      do {
        if (Peek() == '(') ++depth;
        if (Peek() == ')') --depth;
        ++pos;
      } while (depth > 0 && pos < s.size());
      if (depth > 0) return false;
    }
    part.pseudos.emplace_back(P::Never);
    return true;
  }

  std::string_view s;
  std::size_t pos = 0;
};

// The direction an element's "dir" attributes give it, looking through frames.
bool IsRightToLeft(const Element& e) {
  // The nearest element with exactly "rtl" or "ltr" decides; other values are passed over, and
  // without a usable one the direction is left to right.
  for (const Element* p = &e; p; p = p->Parent()) {
    const std::string* dir = p->FindAttribute("dir");
    if (dir && (*dir == "rtl" || *dir == "ltr")) return *dir == "rtl";
  }
  return false;
}

// Compares whole words, so "ab" is not found in "abc ab-c". An empty word is never found, because
// each piece compared has at least one character.
bool HasWord(const std::string& list, const std::string& word) {
  std::size_t i = 0;
  while (i < list.size()) {
    while (i < list.size() && std::isspace(static_cast<unsigned char>(list[i]))) ++i;
    std::size_t start = i;
    while (i < list.size() && !std::isspace(static_cast<unsigned char>(list[i]))) ++i;
    if (i > start && list.compare(start, i - start, word) == 0) return true;
  }
  return false;
}

bool MatchAttribute(const Element& e, const Selector::AttributeTest& t) {
  const std::string* v = e.FindAttribute(t.name);
  if (!v) return false;
  switch (t.op) {
    case 0: return true;
    case '=': return *v == t.value;
    case '~': return HasWord(*v, t.value);
    // A value of "en" accepts "en" and "en-US" but not "english".
    case '|': return *v == t.value || v->rfind(t.value + "-", 0) == 0;
    // Every string starts with, ends with and contains the empty string, so an empty test value is
    // refused explicitly in these three cases.
    case '^': return !t.value.empty() && v->rfind(t.value, 0) == 0;
    case '$':
      return !t.value.empty() && v->size() >= t.value.size() &&
             v->compare(v->size() - t.value.size(), t.value.size(), t.value) == 0;
    case '*': return !t.value.empty() && v->find(t.value) != std::string::npos;
  }
  return false;
}

// Declared ahead because the two matchers call each other: :not() inside a compound needs a
// complete match of its inner alternatives.
bool MatchComplex(const Selector::Complex& c, std::size_t index, const Element& e, const MatchScope& scope);

// Everything in the compound must hold, so the first failed test ends it. The tag, id and classes
// come before the pseudo-classes, which may walk the tree.
bool MatchCompound(const Selector::Compound& part, const Element& e, const MatchScope& scope) {
  if (!part.tag.empty() && part.tag != e.Tag()) return false;
  if (!part.id.empty() && e.GetAttribute("id") != part.id) return false;
  for (const std::string& c : part.classes)
    if (!e.HasClass(c)) return false;
  for (const auto& a : part.attributes)
    if (!MatchAttribute(e, a)) return false;
  using P = Selector::Pseudo;
  for (const P& p : part.pseudos) {
    bool ok = true;
    switch (p.kind) {
      case P::State: ok = e.HasState(static_cast<State>(p.state)); break;
      case P::NotState: ok = !e.HasState(static_cast<State>(p.state)); break;
      // Without a root in the scope, the top of a detached tree counts as root too, since it has
      // no parent.
      case P::Root: ok = scope.root ? &e == scope.root : (e.IsDocumentRoot() || !e.Parent()); break;
      // Falls back in order: the given scope element, then the style set's owner, then the
      // document's root.
      case P::Scope: ok = scope.scope ? &e == scope.scope : (scope.root ? &e == scope.root : e.IsDocumentRoot()); break;
      // The three child tests also ask for a parent within the document, so an element without one
      // is neither a first, last nor only child.
      case P::FirstChild: ok = e.ParentInDocument() && !e.PreviousSiblingElement(); break;
      case P::LastChild: ok = e.ParentInDocument() && !e.NextSiblingElement(); break;
      case P::OnlyChild: ok = e.ParentInDocument() && !e.PreviousSiblingElement() && !e.NextSiblingElement(); break;
      case P::Empty: ok = e.Children().empty(); break;
      case P::Rtl: ok = IsRightToLeft(e); break;
      case P::Ltr: ok = !IsRightToLeft(e); break;
      case P::Link: ok = e.Tag() == "a" && e.HasAttribute("href"); break;
      case P::Never: ok = false; break;
      case P::Not:
        // Each inner alternative is matched in full with its last compound at this same element.
        for (const auto& inner : p.inner)
          if (MatchComplex(inner, inner.parts.size() - 1, e, scope)) ok = false;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// Matches parts[0..index] with parts[index] at e, walking leftwards.
bool MatchComplex(const Selector::Complex& c, std::size_t index, const Element& e, const MatchScope& scope) {
  if (!MatchCompound(c.parts[index], e, scope)) return false;
  if (index == 0) return true;
  // combinators[index - 1] joins the part to the left with the one just matched; it decides where
  // that part may be looked for.
  switch (c.combinators[index - 1]) {
    case '>': {
      const Element* p = e.ParentInDocument();
      return p && MatchComplex(c, index - 1, *p, scope);
    }
    case ' ':
      // Each ancestor must be tried, not just the nearest that fits: for "a > b c" the closest b
      // may lack an a as parent while a b further up has one.
      for (const Element* p = e.ParentInDocument(); p; p = p->ParentInDocument())
        if (MatchComplex(c, index - 1, *p, scope)) return true;
      return false;
    case '+': {
      const Element* p = e.PreviousSiblingElement();
      return p && MatchComplex(c, index - 1, *p, scope);
    }
    case '~':
      // Tries all earlier siblings for the same reason, whereas '+' looks at the nearest one
      // alone.
      for (const Element* p = e.PreviousSiblingElement(); p; p = p->PreviousSiblingElement())
        if (MatchComplex(c, index - 1, *p, scope)) return true;
      return false;
  }
  return false;
}

}  // namespace

std::optional<Selector> Selector::Parse(std::string_view text) {
  Selector sel;
  Parser parser(text);
  if (!parser.ParseList(sel.alternatives) || sel.alternatives.empty()) return std::nullopt;
  // A stray ')' at the top level is malformed.
  if (Trim(text).empty() || text.find(')') != std::string_view::npos) {
    // ParseList accepts a ')' as an end, as :not() needs, so "a) b" would pass with its tail
    // unread. The depth falls below zero at that bracket, and the selector is refused.
    int depth = 0;
    for (char c : text) {
      if (c == '(') ++depth;
      if (c == ')' && --depth < 0) return std::nullopt;
    }
  }
  return sel;
}

// Calls MatchesComplex with its default of no pseudo-element, so alternatives for generated boxes
// never count here.
bool Selector::Matches(const Element& element, const MatchScope& scope) const {
  for (const Complex& c : alternatives)
    if (MatchesComplex(c, element, scope)) return true;
  return false;
}

int Selector::MatchSpecificity(const Element& element, const MatchScope& scope) const {
  // Starting below zero lets "*", whose specificity is 0, still count as a match.
  int best = -1;
  for (const Complex& c : alternatives)
    if (c.specificity > best && MatchesComplex(c, element, scope)) best = c.specificity;
  return best;
}

bool Selector::MatchesComplex(const Complex& complex, const Element& element, const MatchScope& scope,
                              PseudoElement which) {
  // The last index is size - 1, so the alternative must have at least one part; the parser
  // guarantees this for each one it returns.
  return complex.pseudoElement == which && MatchComplex(complex, complex.parts.size() - 1, element, scope);
}

// The rightmost compound has to match the element itself, so its id, class or tag can preselect
// rules without missing one.
const Selector::Compound& KeyCompound(const Selector::Complex& complex) { return complex.parts.back(); }

}  // namespace scrt::dom
