// Selectors of style rules and of element selection: type, #id, .class,
// [attribute] tests, the state pseudo-classes and the structural ones the
// style sheets use, combined with descendant, child and sibling combinators.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scrt::dom {

class Element;

// The generated boxes a rule may style instead of its element itself.
enum class PseudoElement { None, Before, After };

struct MatchScope {
  // What ":root" names: a style set's owner, or (when null) the document's root.
  const Element* root = nullptr;
  // What ":scope" names: the element a selection starts from.
  const Element* scope = nullptr;
};

class Selector {
public:
  // Parses a comma-separated list; nothing for a malformed selector. A
  // pseudo-class or pseudo-element this engine does not know parses but
  // never matches, so the other selectors of its list still apply. An
  // alternative that ends in ::before or ::after (or :before, :after)
  // matches the generated box, never the element.
  static std::optional<Selector> Parse(std::string_view text);

  bool Matches(const Element& element, const MatchScope& scope = {}) const;
  // The specificity of the most specific alternative that matches, or -1.
  int MatchSpecificity(const Element& element, const MatchScope& scope = {}) const;

  struct AttributeTest {
    std::string name;
    char op = 0;  // 0 present, '=' equal, '~' word, '|' prefix-dash, '^' '$' '*' substring
    std::string value;
  };
  struct Complex;
  struct Pseudo {
    enum Kind { State, NotState, Root, Scope, FirstChild, LastChild, OnlyChild, Empty, Rtl, Ltr, Link, Not, Never };
    explicit Pseudo(Kind kind, std::uint32_t state = 0) : kind(kind), state(state) {}
    Kind kind;
    std::uint32_t state = 0;
    std::vector<Complex> inner;  // for :not()
  };
  struct Compound {
    std::string tag;  // empty for any
    std::string id;
    std::vector<std::string> classes;
    std::vector<AttributeTest> attributes;
    std::vector<Pseudo> pseudos;
  };
  struct Complex {
    std::vector<Compound> parts;    // left to right
    std::vector<char> combinators;  // between parts[i] and parts[i + 1]: ' ', '>', '+', '~'
    int specificity = 0;
    PseudoElement pseudoElement = PseudoElement::None;
  };

  const std::vector<Complex>& Alternatives() const { return alternatives; }
  // Whether the alternative matches the element (which == None) or the
  // element's generated box which.
  static bool MatchesComplex(const Complex& complex, const Element& element, const MatchScope& scope,
                             PseudoElement which = PseudoElement::None);

private:
  std::vector<Complex> alternatives;
};

// The rightmost compound's key parts, used to index style rules.
const Selector::Compound& KeyCompound(const Selector::Complex& complex);

}  // namespace scrt::dom
