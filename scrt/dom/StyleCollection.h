// Everything a document's style sheets define, in document order: rules
// (each under the @media conditions around it), style sets, constants and
// mixins. Constants and mixins are expanded while parsing, so a constant
// defined inside "@media brand == ..." takes the value of the brand that is
// set when the sheet loads; rules keep their conditions and are tested again
// whenever styles are computed (the resolution can change at run time).
#pragma once

#include "dom/Declarations.h"
#include "dom/MediaQuery.h"
#include "dom/Selector.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace scrt::dom {

class Element;

struct StyleRule {
  Selector selector;
  Declarations declarations;
  std::vector<std::shared_ptr<const MediaQuery>> media;  // all must hold
  std::size_t order = 0;

  bool Applies(const MediaContext& context) const;
};

// Rules indexed by the key of their rightmost compound selector.
class RuleIndex {
public:
  struct Entry {
    const StyleRule* rule;
    const Selector::Complex* complex;
  };
  void Build(const std::vector<StyleRule>& rules);
  // Calls found(rule, specificity) for every rule that matches the element
  // (which == None) or its generated box which.
  void Collect(const Element& element, const MatchScope& scope, const MediaContext& media,
               const std::function<void(const StyleRule&, int)>& found,
               PseudoElement which = PseudoElement::None) const;

private:
  std::unordered_map<std::string, std::vector<Entry>> byId, byClass, byTag;
  std::vector<Entry> universal;
  bool generates = false;  // some rule styles a generated box
};

class StyleCollection {
public:
  // Fetches an imported sheet by its absolute URL; nothing when refused.
  using Importer = std::function<std::optional<std::string>(const std::string& url)>;

  void AddSheet(std::string_view text, const std::string& url, const MediaContext& media, const Importer& importer);

  const std::vector<StyleRule>& Rules() const { return rules; }
  const std::vector<StyleRule>* Set(std::string_view name) const;
  bool HasSets() const { return !sets.empty(); }
  const std::map<std::string, std::string, std::less<>>& Constants() const { return constants; }

  const RuleIndex& Index() const;
  const RuleIndex* SetIndex(std::string_view name) const;

private:
  friend class SheetParser;
  std::vector<StyleRule> rules;
  std::map<std::string, std::vector<StyleRule>, std::less<>> sets;
  std::map<std::string, std::string, std::less<>> constants;
  std::map<std::string, Declarations, std::less<>> mixins;
  std::size_t nextOrder = 0;
  int importDepth = 0;

  mutable bool indexed = false;
  mutable RuleIndex index;
  mutable std::map<std::string, RuleIndex, std::less<>> setIndexes;
};

}  // namespace scrt::dom
