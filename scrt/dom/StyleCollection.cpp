/*
 * Parses style sheets into rules, named sets, constants and mixins, and finds the rules that match
 * an element. Each sheet gets a parser that writes into the shared collection, and an import runs
 * a nested parser on the same collection, so definitions made earlier are visible to whatever is
 * read later. Constants and mixins are expanded while parsing, but media conditions stay with each
 * rule and are evaluated on lookup. Lookups go through indexes that hold pointers into the rule
 * lists, which is why adding a sheet discards them.
 */
#include "dom/StyleCollection.h"

#include "dom/Element.h"
#include "dom/Url.h"

#include <cctype>

namespace scrt::dom {
namespace {

// Imports nest only so deep, so that a sheet importing itself ends.
constexpr int kMaxImportDepth = 16;

bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; }

std::string StripComments(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  char quote = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (quote) {
      if (c == quote) quote = 0;
      out += c;
    } else if (c == '"' || c == '\'') {
      quote = c;
      out += c;
    } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      std::size_t end = text.find("*/", i + 2);
      // Stops on the closing slash, which the loop's own increment then passes. An unclosed
      // comment swallows the rest of the text.
      i = end == std::string_view::npos ? text.size() : end + 1;
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

// Index of the brace that closes the one at open, or the end of the text.
std::size_t MatchingBrace(std::string_view s, std::size_t open) {
  // Braces inside quotes are not counted. The character at open is itself a brace and brings the
  // depth to 1, so the scan ends when its partner brings it back to 0.
  int depth = 0;
  char quote = 0;
  for (std::size_t i = open; i < s.size(); ++i) {
    char c = s[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '{') {
      ++depth;
    } else if (c == '}' && --depth == 0) {
      return i;
    }
  }
  return s.size();
}

// Index of the first c at the top level from pos, or npos.
std::size_t FindTopLevel(std::string_view s, std::size_t pos, std::string_view chars) {
  // Skipping brackets matters for unquoted references such as url(data:image/png;base64,...),
  // whose semicolon must not end a statement.
  int depth = 0;
  char quote = 0;
  for (std::size_t i = pos; i < s.size(); ++i) {
    char c = s[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '(' || c == '[') {
      ++depth;
    } else if (c == ')' || c == ']') {
      // A surplus closing bracket is ignored, so it cannot push the depth below zero and hide the
      // rest of the text.
      if (depth) --depth;
    } else if (depth == 0 && chars.find(c) != std::string_view::npos) {
      return i;
    }
  }
  return std::string_view::npos;
}

// Removes one pair of equal quotes. The length check keeps a lone quote character from counting as
// both ends.
std::string Unquote(std::string text) {
  text = Trim(text);
  if (text.size() >= 2 && (text[0] == '"' || text[0] == '\'') && text.back() == text[0])
    return text.substr(1, text.size() - 2);
  return text;
}

}  // namespace

// Reads one sheet's text. The url is the sheet's own, for resolving references, while the
// collection, media and importer are references that must outlive the parser.
class SheetParser {
public:
  SheetParser(StyleCollection& c, std::string url, const MediaContext& media, const StyleCollection::Importer& importer)
      : c(c), url(std::move(url)), media(media), importer(importer) {}

  // Appends to target the rules found in s, each with a copy of the conditions around it. It
  // recurses for media blocks, sets and imports, which pass a different target or longer
  // conditions.
  void Rules(std::string_view s, std::vector<StyleRule>& target,
             const std::vector<std::shared_ptr<const MediaQuery>>& conditions) {
    std::size_t pos = 0;
    while (pos < s.size()) {
      while (pos < s.size() && (std::isspace(static_cast<unsigned char>(s[pos])) || s[pos] == ';')) ++pos;
      if (pos >= s.size()) break;
      if (s[pos] == '}') {  // stray closing brace
        ++pos;
        continue;
      }
      if (s[pos] == '@') {
        // AtRule returns a position beyond the '@' even for an unknown rule, so the loop moves on.
        pos = AtRule(s, pos, target, conditions);
        continue;
      }
      std::size_t open = FindTopLevel(s, pos, "{;");
      if (open == std::string_view::npos) break;
      // A statement that ends in ';' before a block opens is no rule; parsing resumes after it.
      if (s[open] == ';') {
        pos = open + 1;
        continue;
      }
      std::size_t close = MatchingBrace(s, open);
      std::string selectorText = Trim(s.substr(pos, open - pos));
      std::string_view body = s.substr(open + 1, close - open - 1);
      // A malformed selector drops its own rule alone, since the position moves past the block
      // either way.
      if (auto selector = Selector::Parse(selectorText)) {
        // The order number comes from the collection, so it keeps rising across sheets and imports
        // and records which rule was read later.
        StyleRule rule{std::move(*selector), Block(body), conditions, c.nextOrder++};
        target.push_back(std::move(rule));
      }
      pos = close + 1;
    }
  }

private:
  // Used for constants and mixins, which are substituted during parsing and so need their
  // conditions decided now, with the media of this read.
  bool Active(const std::vector<std::shared_ptr<const MediaQuery>>& conditions) const {
    for (const auto& q : conditions)
      if (!q->Evaluate(media)) return false;
    return true;
  }

  std::size_t AtRule(std::string_view s, std::size_t pos, std::vector<StyleRule>& target,
                     const std::vector<std::shared_ptr<const MediaQuery>>& conditions) {
    std::size_t nameEnd = pos + 1;
    while (nameEnd < s.size() && IsIdentChar(s[nameEnd])) ++nameEnd;
    std::string name = ToLower(s.substr(pos + 1, nameEnd - pos - 1));
    std::size_t stop = FindTopLevel(s, nameEnd, "{;");
    if (stop == std::string_view::npos) stop = s.size();
    std::string prelude = Trim(s.substr(nameEnd, stop - nameEnd));
    bool hasBlock = stop < s.size() && s[stop] == '{';
    std::size_t close = hasBlock ? MatchingBrace(s, stop) : stop;
    std::string_view body = hasBlock ? s.substr(stop + 1, close - stop - 1) : std::string_view();
    // A missing closing brace puts close at the end of the text, and the limit keeps the returned
    // position inside it.
    std::size_t end = std::min(close + 1, s.size());

    if (name == "media" && hasBlock) {
      // The copy gains the new query, so nested media blocks must all hold, while rules after the
      // block keep the shorter list.
      auto inner = conditions;
      inner.push_back(MediaQuery::Parse(prelude));
      Rules(body, target, inner);
    } else if (name == "import" && !hasBlock) {
      Import(prelude, conditions, target);
    } else if (name == "const" && !hasBlock) {
      std::size_t colon = prelude.find(':');
      if (colon != std::string::npos && Active(conditions))
        c.constants[Trim(std::string_view(prelude).substr(0, colon))] =
            Value(std::string_view(prelude).substr(colon + 1));
    } else if (name == "mixin" && hasBlock) {
      // The body is expanded at its definition: a constant changed afterwards does not alter the
      // mixin.
      if (Active(conditions)) c.mixins[Trim(prelude)] = Block(body);
    } else if (name == "set" && hasBlock) {
      // "@set name < base": the set starts with the base set's rules.
      std::string setName = Trim(prelude.substr(0, prelude.find('<')));
      std::vector<StyleRule> rules;
      if (std::size_t lt = prelude.find('<'); lt != std::string::npos) {
        // Copies the base's rules as they are now, with their order numbers; rules added to the
        // base later do not reach this set. An unknown base adds nothing.
        if (const auto* base = c.Set(Trim(std::string_view(prelude).substr(lt + 1)))) rules = *base;
      }
      Rules(body, rules, conditions);
      // Looked up after the body is parsed, and appended to, so a second block with the same name
      // extends the set.
      auto& set = c.sets[setName];
      for (auto& r : rules) set.push_back(std::move(r));
    }
    // Other at-rules (font faces, key frames) do not take part in selection.
    return end;
  }

  void Import(const std::string& prelude, std::vector<std::shared_ptr<const MediaQuery>> conditions,
              std::vector<StyleRule>& target) {
    std::string ref, rest;
    if (prelude.rfind("url(", 0) == 0) {
      std::size_t close = prelude.find(')');
      if (close == std::string::npos) return;
      ref = Unquote(prelude.substr(4, close - 4));
      rest = prelude.substr(close + 1);
    } else if (!prelude.empty() && (prelude[0] == '"' || prelude[0] == '\'')) {
      std::size_t close = prelude.find(prelude[0], 1);
      if (close == std::string::npos) return;
      ref = prelude.substr(1, close - 1);
      rest = prelude.substr(close + 1);
    } else {
      return;
    }
    // Text after the reference is a media query and joins the copied conditions. It is not
    // evaluated here, so the import is fetched even when the query does not hold.
    if (!Trim(rest).empty()) conditions.push_back(MediaQuery::Parse(rest));
    // The depth is tested before the importer is called, so an import beyond the limit causes no
    // fetch.
    if (!importer || c.importDepth >= kMaxImportDepth) return;
    std::string absolute = ResolveUrl(url, ref);
    std::optional<std::string> text = importer(absolute);
    if (!text) return;
    // The count lives in the collection because each nested import has a parser of its own.
    ++c.importDepth;
    // The nested parser gets the imported sheet's address, so relative references inside it
    // resolve against that sheet and not the importing one.
    SheetParser inner(c, absolute, media, importer);
    inner.Rules(StripComments(WithoutByteOrderMark(*text)), target, conditions);
    --c.importDepth;
  }

  Declarations Block(std::string_view body) {
    Declarations block;
    for (const std::string& part : SplitTopLevel(body, ';')) {
      if (part.empty()) continue;
      if (part[0] == '@') {  // "@mixin-name;" includes the mixin's declarations
        std::size_t n = 1;
        while (n < part.size() && IsIdentChar(part[n])) ++n;
        auto it = c.mixins.find(part.substr(1, n - 1));
        // Merged at the place of the include, among the declarations around it. A mixin must be
        // defined before its use; an unknown name is skipped.
        if (it != c.mixins.end()) block.Merge(it->second);
        continue;
      }
      // The first colon ends the name, so later ones, as in an absolute url(), stay in the value.
      std::size_t colon = part.find(':');
      if (colon == std::string::npos) continue;
      std::string value = Value(std::string_view(part).substr(colon + 1));
      bool important = false;
      // Searched after constants are substituted, so the mark may come from a constant. "red !
      // important" gives "red" and the flag, while another word after the last '!' leaves the
      // value as it is.
      std::size_t bang = value.rfind('!');
      if (bang != std::string::npos && ToLower(Trim(std::string_view(value).substr(bang + 1))) == "important") {
        important = true;
        value = Trim(std::string_view(value).substr(0, bang));
      }
      std::string name = Trim(std::string_view(part).substr(0, colon));
      if (!name.empty()) block.Set(name, value, important);
    }
    return block;
  }

  // A value with its constants substituted and its url() references made absolute.
  std::string Value(std::string_view raw) {
    std::string in = Trim(raw), out;
    char quote = 0;
    for (std::size_t i = 0; i < in.size(); ++i) {
      char ch = in[i];
      if (quote) {
        if (ch == quote) quote = 0;
        out += ch;
      } else if (ch == '"' || ch == '\'') {
        quote = ch;
        out += ch;
      } else if (ch == '@') {
        std::size_t n = i + 1;
        while (n < in.size() && IsIdentChar(in[n])) ++n;
        auto it = c.constants.find(std::string_view(in).substr(i + 1, n - i - 1));
        if (it != c.constants.end()) {
          // The inserted text is not scanned again; it went through this method when the constant
          // was defined, so its references already follow the defining sheet. With w set to 10px,
          // "@w solid" becomes "10px solid".
          out += it->second;
          // Steps to the name's last character, as the loop adds one more.
          i = n - 1;
        } else {
          // For an unknown constant just the '@' is copied here, and the name follows as ordinary
          // characters.
          out += ch;
        }
      } else if ((ch == 'u' || ch == 'U') && ToLower(std::string_view(in).substr(i, 4)) == "url(" &&
                 (i == 0 || !IsIdentChar(in[i - 1]))) {
        // Reached when "url(" begins a word, so a name that merely ends in it, like "myurl(",
        // stays untouched.
        std::size_t close = in.find(')', i);
        if (close == std::string::npos) {
          out += in.substr(i);
          break;
        }
        // Resolved now because a rule keeps no record of its sheet, and rules from several sheets
        // share one list.
        out += "url(" + ResolveUrl(url, Unquote(in.substr(i + 4, close - i - 4))) + ")";
        i = close;
      } else {
        out += ch;
      }
    }
    return out;
  }

  StyleCollection& c;
  std::string url;
  const MediaContext& media;
  const StyleCollection::Importer& importer;
};

bool StyleRule::Applies(const MediaContext& context) const {
  // All conditions must hold, and a rule outside any media block has none and applies.
  for (const auto& q : media)
    if (!q->Evaluate(context)) return false;
  return true;
}

// Files each alternative in exactly one bucket, by id, else first class, else tag, so "li.item#x"
// is found under the id x alone. It adds to what the index holds, and the rules must stay in place
// while the index is used.
void RuleIndex::Build(const std::vector<StyleRule>& rules) {
  for (const StyleRule& rule : rules) {
    for (const auto& complex : rule.selector.Alternatives()) {
      const Selector::Compound& key = KeyCompound(complex);
      Entry e{&rule, &complex};
      // Lets Collect return at once for generated boxes when no alternative styles one.
      generates = generates || complex.pseudoElement != PseudoElement::None;
      if (!key.id.empty())
        byId[key.id].push_back(e);
      else if (!key.classes.empty())
        byClass[key.classes.front()].push_back(e);
      else if (!key.tag.empty())
        byTag[key.tag].push_back(e);
      else
        universal.push_back(e);
    }
  }
}

// Reports matches bucket by bucket, not in sheet order, so a caller that needs the order must take
// it from the rule. A rule with two matching alternatives is reported twice, each time with that
// alternative's specificity.
void RuleIndex::Collect(const Element& element, const MatchScope& scope, const MediaContext& media,
                        const std::function<void(const StyleRule&, int)>& found, PseudoElement which) const {
  if (which != PseudoElement::None && !generates) return;
  auto visit = [&](const std::vector<Entry>& entries) {
    // The bucket is just a preselection: the full selector is still matched, after the cheaper
    // pseudo-element and media checks.
    for (const Entry& e : entries)
      if (e.complex->pseudoElement == which && e.rule->Applies(media) &&
          Selector::MatchesComplex(*e.complex, element, scope, which))
        found(*e.rule, e.complex->specificity);
  };
  // Most indexes (the master sheet's among them) key no rule by id or class.
  if (const std::string* id = byId.empty() ? nullptr : element.FindAttribute("id")) {
    auto it = byId.find(*id);
    if (it != byId.end()) visit(it->second);
  }
  if (const std::string* cls = byClass.empty() ? nullptr : element.FindAttribute("class")) {
    // Without this list, class="a a" would visit the bucket of a twice and report its rules twice.
    std::vector<std::string> seen;
    for (const std::string& name : SplitValue(*cls)) {
      bool dup = false;
      for (const auto& s : seen) dup = dup || s == name;
      if (dup) continue;
      seen.push_back(name);
      auto it = byClass.find(name);
      if (it != byClass.end()) visit(it->second);
    }
  }
  if (!byTag.empty()) {
    auto it = byTag.find(element.Tag());
    if (it != byTag.end()) visit(it->second);
  }
  // Holds alternatives whose last compound has no id, class or tag, such as "[href]" or ":hover",
  // so they are tried for every element.
  visit(universal);
}

void StyleCollection::AddSheet(std::string_view text, const std::string& url, const MediaContext& media,
                               const Importer& importer) {
  // Appending rules can move the vectors' storage, which would leave the indexes with dangling
  // pointers; both kinds are rebuilt on the next request.
  indexed = false;
  setIndexes.clear();
  SheetParser(*this, url, media, importer).Rules(StripComments(WithoutByteOrderMark(text)), rules, {});
}

const std::vector<StyleRule>* StyleCollection::Set(std::string_view name) const {
  auto it = sets.find(name);
  return it == sets.end() ? nullptr : &it->second;
}

const RuleIndex& StyleCollection::Index() const {
  if (!indexed) {
    // Build does not clear, so a fresh index replaces the old one first.
    index = RuleIndex();
    index.Build(rules);
    indexed = true;
  }
  return index;
}

// Builds a set's index at its first request and keeps it until the next AddSheet. An unknown name
// gives null and leaves no entry behind.
const RuleIndex* StyleCollection::SetIndex(std::string_view name) const {
  auto it = setIndexes.find(name);
  if (it != setIndexes.end()) return &it->second;
  const auto* set = Set(name);
  if (!set) return nullptr;
  RuleIndex& idx = setIndexes[std::string(name)];
  idx.Build(*set);
  return &idx;
}

}  // namespace scrt::dom
