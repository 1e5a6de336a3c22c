/*
 * Parses a media condition into a tree of MediaQuery nodes that can be evaluated against different
 * contexts. The Parser descends from Or through And and Unary to Comparison and Term, so "and"
 * binds tighter than "or". A null result at one level fails the levels above it, and Parse
 * replaces the failed query with a constant. Names are looked up during Evaluate, not while
 * parsing.
 */
#include "dom/MediaQuery.h"

#include "dom/Declarations.h"

#include <cctype>
#include <cstdlib>
#include <optional>
#include <vector>

namespace scrt::dom {
namespace {

// A Name is looked up in the context; a Literal, quoted or starting with a digit or dot, stands
// for itself.
struct Operand {
  enum Kind { Name, Literal } kind;
  std::string text;
};

struct Resolved {
  std::string text;
  std::optional<double> number;
};

// A number with a resolution unit in dpi; a plain number stays as it is.
std::optional<double> ParseNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  const char* begin = text.c_str();
  char* end = nullptr;
  double v = std::strtod(begin, &end);
  if (end == begin) return std::nullopt;
  std::string unit = ToLower(end);
  if (unit.empty() || unit == "dpi") return v;
  // Everything is brought to dots per inch: "2dppx" becomes 192 and "50dpcm" becomes 127. An
  // unknown unit gives no number, so the operand is compared as text.
  if (unit == "dppx" || unit == "x") return v * 96.0;
  if (unit == "dpcm") return v * 2.54;
  return std::nullopt;
}

Resolved Resolve(const Operand& o, const MediaContext& ctx) {
  if (o.kind == Operand::Literal) return {o.text, ParseNumber(o.text)};
  if (o.text == "resolution") return {std::to_string(ctx.resolution), ctx.resolution};
  auto it = ctx.variables.find(o.text);
  // A name that is not set stands for its own text, so a word on the right of a comparison works
  // without quotes, as in brand == velobrix.
  std::string value = it == ctx.variables.end() ? o.text : it->second;
  return {value, ParseNumber(value)};
}

class Always : public MediaQuery {
public:
  explicit Always(bool v) : value(v) {}
  bool Evaluate(const MediaContext&) const override { return value; }

private:
  bool value;
};

// Holds one term for '!' and at least two for '&' and '|'. Evaluation stops at the first term that
// settles the answer.
class Logic : public MediaQuery {
public:
  Logic(char op, std::vector<std::shared_ptr<const MediaQuery>> terms) : op(op), terms(std::move(terms)) {}
  bool Evaluate(const MediaContext& ctx) const override {
    if (op == '!') return !terms[0]->Evaluate(ctx);
    for (const auto& t : terms) {
      bool v = t->Evaluate(ctx);
      if (op == '|' && v) return true;
      if (op == '&' && !v) return false;
    }
    // Reached when no term settled it: all were true for '&', all false for '|'.
    return op == '&';
  }

private:
  char op;
  std::vector<std::shared_ptr<const MediaQuery>> terms;
};

// A bare name: a media type, or a variable that is set and not false.
class Truth : public MediaQuery {
public:
  explicit Truth(std::string name) : name(std::move(name)) {}
  bool Evaluate(const MediaContext& ctx) const override {
    auto it = ctx.variables.find(name);
    if (it != ctx.variables.end()) return !it->second.empty() && it->second != "false" && it->second != "0";
    return name == "screen" || name == "all";
  }

private:
  std::string name;
};

class Compare : public MediaQuery {
public:
  Compare(Operand a, std::string op, Operand b) : a(std::move(a)), op(std::move(op)), b(std::move(b)) {}
  bool Evaluate(const MediaContext& ctx) const override {
    Resolved x = Resolve(a, ctx), y = Resolve(b, ctx);
    // Numbers are used only if both sides have one, so "2" is less than "10" here although it
    // sorts after it as text.
    if (x.number && y.number) {
      double l = *x.number, r = *y.number;
      if (op == "==" || op == "=" || op == ":") return l == r;
      if (op == "!=") return l != r;
      if (op == "<") return l < r;
      if (op == "<=") return l <= r;
      if (op == ">") return l > r;
      if (op == ">=") return l >= r;
      return false;
    }
    // As text, operands can only be equal or different; an ordering such as "<" is false.
    if (op == "==" || op == "=" || op == ":") return x.text == y.text;
    if (op == "!=") return x.text != y.text;
    return false;
  }

private:
  Operand a;
  std::string op;
  Operand b;
};

// The view is needed only during the parse, since the nodes keep their own copies of names and
// values.
class Parser {
public:
  explicit Parser(std::string_view text) : s(text) {}

  std::shared_ptr<const MediaQuery> Run() {
    auto q = Or();
    Skip();
    // Or stops at the first thing it cannot take, so leftover text has to be rejected here;
    // otherwise "screen )" would pass as "screen".
    if (!q || pos != s.size()) return nullptr;
    return q;
  }

private:
  void Skip() {
    while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos]))) ++pos;
  }
  bool Word(std::string_view w) {
    Skip();
    if (s.substr(pos, w.size()) != w) return false;
    std::size_t end = pos + w.size();
    // Keeps a keyword from matching the start of a longer word, such as "or" in "orange" or "not"
    // in "not-set".
    if (end < s.size() && (std::isalnum(static_cast<unsigned char>(s[end])) || s[end] == '-')) return false;
    pos = end;
    return true;
  }
  bool Symbol(std::string_view w) {
    Skip();
    if (s.substr(pos, w.size()) != w) return false;
    pos += w.size();
    return true;
  }

  std::shared_ptr<const MediaQuery> Or() {
    std::vector<std::shared_ptr<const MediaQuery>> terms;
    do {
      auto t = And();
      if (!t) return nullptr;
      terms.push_back(t);
    } while (Word("or") || Symbol(",") || Symbol("||"));
    return terms.size() == 1 ? terms[0] : std::make_shared<Logic>('|', terms);
  }

  std::shared_ptr<const MediaQuery> And() {
    std::vector<std::shared_ptr<const MediaQuery>> terms;
    do {
      auto t = Unary();
      if (!t) return nullptr;
      terms.push_back(t);
    } while (Word("and") || Symbol("&&"));
    return terms.size() == 1 ? terms[0] : std::make_shared<Logic>('&', terms);
  }

  std::shared_ptr<const MediaQuery> Unary() {
    // Negation takes just the next unary term, so "not a and b" means (not a) and b. A '!'
    // followed by '=' is left alone, as it belongs to an operator.
    if (Word("not") || (Skip(), pos + 1 < s.size() && s[pos] == '!' && s[pos + 1] != '=' && Symbol("!"))) {
      auto t = Unary();
      if (!t) return nullptr;
      return std::make_shared<Logic>('!', std::vector<std::shared_ptr<const MediaQuery>>{t});
    }
    // "only" has no effect: "only screen" is the same as "screen".
    if (Word("only")) return Unary();
    Skip();
    if (Symbol("(")) {
      // Remembers the place after the parenthesis. If no "name:" follows, the parser returns here
      // and reads the content as a full condition, as with "(96dpi < resolution)".
      std::size_t save = pos;
      // "(feature: value)" with min-/max- prefixes.
      Skip();
      std::optional<Operand> name = Term();
      if (name && name->kind == Operand::Name && Symbol(":")) {
        std::optional<Operand> value = Term();
        if (!value || !Symbol(")")) return nullptr;
        // The prefix turns into an operator: "min-resolution: 97dpi" becomes resolution >= 97dpi,
        // false at 96 and true at 120.
        std::string feature = name->text, op = "==";
        if (feature.rfind("min-", 0) == 0)
          feature = feature.substr(4), op = ">=";
        else if (feature.rfind("max-", 0) == 0)
          feature = feature.substr(4), op = "<=";
        return std::make_shared<Compare>(Operand{Operand::Name, feature}, op, *value);
      }
      pos = save;
      auto inner = Or();
      if (!inner || !Symbol(")")) return nullptr;
      return inner;
    }
    return Comparison();
  }

  std::optional<std::string> Operator() {
    Skip();
    // Two-character operators come first; otherwise "<=" would be taken as "<" and the left-over
    // "=" would fail as a term.
    for (const char* op : {"==", "!=", "<=", ">=", "<", ">", "="}) {
      std::string_view o(op);
      if (s.substr(pos, o.size()) == o) {
        pos += o.size();
        return std::string(o);
      }
    }
    return std::nullopt;
  }

  // A chain becomes pairs joined by '&', with each middle operand used twice. "96dpi < resolution
  // <= 120dpi" gives 96dpi < resolution and resolution <= 120dpi, so 120 passes and 96 does not.
  std::shared_ptr<const MediaQuery> Comparison() {
    std::optional<Operand> first = Term();
    if (!first) return nullptr;
    std::vector<std::shared_ptr<const MediaQuery>> chain;
    Operand left = *first;
    while (std::optional<std::string> op = Operator()) {
      std::optional<Operand> right = Term();
      if (!right) return nullptr;
      chain.push_back(std::make_shared<Compare>(left, *op, *right));
      left = *right;
    }
    if (chain.empty()) {
      // A literal alone is no condition and fails the query; a name alone is tested by Truth.
      if (first->kind != Operand::Name) return nullptr;
      return std::make_shared<Truth>(first->text);
    }
    return chain.size() == 1 ? chain[0] : std::make_shared<Logic>('&', chain);
  }

  std::optional<Operand> Term() {
    Skip();
    if (pos >= s.size()) return std::nullopt;
    char c = s[pos];
    if (c == '"' || c == '\'') {
      std::size_t end = s.find(c, pos + 1);
      // An unclosed quote fails the whole query.
      if (end == std::string_view::npos) return std::nullopt;
      Operand o{Operand::Literal, std::string(s.substr(pos + 1, end - pos - 1))};
      pos = end + 1;
      return o;
    }
    std::size_t start = pos;
    while (pos < s.size() &&
           (std::isalnum(static_cast<unsigned char>(s[pos])) || s[pos] == '-' || s[pos] == '_' || s[pos] == '.'))
      ++pos;
    if (pos == start) return std::nullopt;
    std::string text(s.substr(start, pos - start));
    bool numeric = std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.';
    return Operand{numeric ? Operand::Literal : Operand::Name, text};
  }

  std::string_view s;
  std::size_t pos = 0;
};

}  // namespace

std::shared_ptr<const MediaQuery> MediaQuery::Parse(std::string_view text) {
  // Blank text sets no condition, so it holds in every context.
  if (Trim(text).empty()) return std::make_shared<Always>(true);
  auto q = Parser(text).Run();
  return q ? q : std::make_shared<Always>(false);
}

}  // namespace scrt::dom
