#include "dom/StyleResolver.h"

#include "dom/Document.h"
#include "dom/Element.h"
#include "dom/StyleCollection.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace scrt::dom {
namespace {

constexpr const char* kMasterSheet = R"(
html, body, div, p, section, header, footer, main, nav, article, aside, form, ul, ol, li, dl, dt, dd,
h1, h2, h3, h4, h5, h6, table, blockquote, pre, hr, frame, frameset, group, popup, option, caption, menu {
  display: block;
}
head, script, style, link, meta, title, template, include { display: none; }
[dir="rtl"] { direction: rtl; }
[dir="ltr"] { direction: ltr; }
a[href] { behavior: hyperlink; }
button { display: inline-block; behavior: button; }
input[type="checkbox"] { display: inline-block; behavior: check; }
select { display: inline-block; behavior: dropdown-select; }
progress { display: inline-block; behavior: progress; }
)";

// What a behaviour gives its element (part null) or the children of its
// element with the tag `part`, before any sheet speaks. A dropdown lines its
// field and its list up at the leading edge whatever its container centres,
// and its arrow button is as high as its field.
struct BehaviorDefault {
  const char* behavior;
  const char* part;
  const char* property;
  const char* value;
};
constexpr BehaviorDefault kBehaviorDefaults[] = {
    {"dropdown-select", nullptr, "horizontal-align", "start"},
    {"dropdown-select", nullptr, "text-align", "start"},
    {"dropdown-select", "button", "height", "*"},
};

enum Level { Master = 0, SetRules = 1, Author = 2, Inline = 3, Important = 10 };

struct Entry {
  int level;
  int specificity;
  std::size_t order;
  const Declarations* block;
  std::size_t found;  // the place among the entries as they were found
};

// The winning value of one property among the entries, or nothing.
const std::string* Winner(const std::vector<Entry>& entries, std::string_view property) {
  const std::string* best = nullptr;
  int bestLevel = -1, bestSpec = -1;
  std::size_t bestOrder = 0;
  for (const Entry& en : entries) {
    const Declaration* d = en.block->Find(property);
    if (!d) continue;
    int level = en.level + (d->important ? Important : 0);
    if (std::tie(level, en.specificity, en.order) >= std::tie(bestLevel, bestSpec, bestOrder)) {
      best = &d->value;
      bestLevel = level, bestSpec = en.specificity, bestOrder = en.order;
    }
  }
  return best;
}

std::string SetName(const std::string* value) {
  if (!value) return {};
  std::string v = Trim(*value);
  return v == "none" ? std::string() : v;
}

// Replaces var(name[, fallback]) with the element's custom property.
std::string ResolveVars(const std::string& value, const ComputedStyle& style, int depth = 0) {
  std::size_t at = value.find("var(");
  if (at == std::string::npos || depth > 8) return value;
  std::string out = value.substr(0, at);
  std::size_t i = at + 4;
  int nest = 1;
  std::size_t j = i;
  for (; j < value.size() && nest; ++j) {
    if (value[j] == '(') ++nest;
    if (value[j] == ')') --nest;
  }
  std::string inside = value.substr(i, (nest ? j : j - 1) - i);
  std::vector<std::string> args = SplitTopLevel(inside, ',');
  std::string name = args.empty() ? std::string() : args[0];
  std::string resolved;
  if (style.Has(name))
    resolved = style.Get(name);
  else if (name.rfind("--", 0) != 0 && style.Has("--" + name))
    resolved = style.Get("--" + name);
  else if (args.size() > 1)
    resolved = Trim(inside.substr(inside.find(',') + 1));
  out += ResolveVars(resolved, style, depth + 1);
  out += ResolveVars(value.substr(j), style, depth);
  return out;
}

// The system's metrics that style values name, in px (which layout scales
// with the display): a scroll bar is 17px wide at 96 dpi.
constexpr std::pair<std::string_view, std::string_view> kSystemMetrics[] = {{"system-scrollbar-width", "17px"}};

bool NamesSystemLength(std::string_view value) {
  for (const auto& [name, px] : kSystemMetrics)
    if (value.find(name) != std::string_view::npos) return true;
  return false;
}

std::string SystemLengths(std::string value) {
  for (const auto& [name, px] : kSystemMetrics)
    for (std::size_t at = value.find(name); at != std::string::npos; at = value.find(name, at + px.size()))
      value.replace(at, name.size(), px);
  return value;
}

std::string PxText(double px) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", px);
  std::string out = text;
  out.erase(out.find_last_not_of('0') + 1);
  if (out.back() == '.') out.pop_back();
  return out + "px";
}

// A relative length ("1.2em", "150%") of a base in px as px; nothing for
// any other value.
std::optional<double> Relative(const std::string& value, double base) {
  const char* begin = value.c_str();
  char* end = nullptr;
  double x = std::strtod(begin, &end);
  if (end == begin) return std::nullopt;
  std::string unit = ToLower(end);
  if (unit == "em") return x * base;
  if (unit == "%") return x * base / 100;
  return std::nullopt;
}

// Children inherit what a relative font size or line height comes to where
// it is written, not the relative value, which would compound at every
// level (a font size in em) or follow each child's own font (a line height
// in %). Plain numbers stay factors of each element's own font size.
void ResolveFontLengths(ComputedStyle& style, const ComputedStyle* parent) {
  if (!style.Has("font-size") && !style.Has("line-height")) return;
  constexpr double kMedium = 16;
  double parentSize = kMedium;
  if (parent)
    if (std::optional<double> px = parent->GetPx("font-size")) parentSize = *px;
  if (style.Has("font-size")) {
    std::string size = ToLower(Trim(style.Get("font-size")));
    static const std::pair<const char*, double> keywords[] = {
        {"xx-small", 9}, {"x-small", 10}, {"small", 13}, {"medium", 16}, {"large", 18}, {"x-large", 24}, {"xx-large", 32}};
    for (const auto& [name, px] : keywords)
      if (size == name) style.Set("font-size", PxText(px));
    if (size == "smaller") style.Set("font-size", PxText(parentSize / 1.2));
    if (size == "larger") style.Set("font-size", PxText(parentSize * 1.2));
    if (std::optional<double> px = Relative(size, parentSize)) style.Set("font-size", PxText(*px));
  }
  if (style.Has("line-height")) {
    double own = style.GetPx("font-size").value_or(parentSize);
    if (std::optional<double> px = Relative(Trim(style.Get("line-height")), own)) style.Set("line-height", PxText(*px));
  }
}

const StyleCollection& MasterStyles() {
  static const StyleCollection master = [] {
    StyleCollection c;
    c.AddSheet(kMasterSheet, "this://engine/master.css", MediaContext{}, nullptr);
    return c;
  }();
  return master;
}

// The cascade for the element or (which != None) its generated box;
// matched tells whether any rule applies. A generated box no rule styles
// is not computed further: most elements have none.
ComputedStyle Cascade(const Element& e, const Document* doc, PseudoElement which, bool& matched) {
  static const MediaContext noMedia;
  const MediaContext& media = doc ? doc->Env().Media() : noMedia;
  bool generated = which != PseudoElement::None;
  std::vector<Entry> entries;
  entries.reserve(16);
  auto collect = [&](const RuleIndex& index, const MatchScope& scope, int level) {
    index.Collect(e, scope, media, [&](const StyleRule& rule, int specificity) {
      entries.push_back({level, specificity, rule.order, &rule.declarations, entries.size()});
    }, which);
  };
  collect(MasterStyles().Index(), {}, Master);
  if (doc) collect(doc->Styles().Index(), {}, Author);
  if (!generated && !e.InlineStyle().Empty()) entries.push_back({Inline, 0, 0, &e.InlineStyle(), entries.size()});

  // The style set: the element's own, else the nearest ancestor's; a
  // generated box lives in its element's. Without sets there is none to look
  // for (the ancestors' styles are computed for inheritance all the same).
  if (doc && doc->Styles().HasSets()) {
    const Element* owner = nullptr;
    std::string set = generated ? std::string() : SetName(Winner(entries, "style-set"));
    if (!set.empty()) {
      owner = &e;
    } else {
      for (const Element* p = generated ? &e : e.ParentInDocument(); p; p = p->ParentInDocument()) {
        const auto& values = p->StyleIn(doc).Values();
        auto own = values.find("style-set");
        set = SetName(own == values.end() ? nullptr : &own->second);
        if (!set.empty()) {
          owner = p;
          break;
        }
      }
    }
    if (owner)
      if (const RuleIndex* index = doc->Styles().SetIndex(set)) collect(*index, {owner, nullptr}, SetRules);
  }
  matched = !entries.empty();
  if (generated && !matched) return {};

  // Apply in cascade order: later entries override earlier ones. Equal ones
  // stay as they were found; sorted in place, with no buffer to allocate.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return std::tie(a.level, a.specificity, a.order, a.found) < std::tie(b.level, b.specificity, b.order, b.found);
  });

  // A document's root inherits from its frame, which lives in another document.
  const Element* parentElement = generated ? &e : e.Parent();
  const ComputedStyle* parent = nullptr;
  if (parentElement)
    parent = &(generated || !e.IsDocumentRoot() ? parentElement->StyleIn(doc) : parentElement->Style());
  ComputedStyle style;
  if (parent) style.Inherit(*parent);
  // The look of a behaviour's element and of its parts, under every rule.
  const std::string* own = Winner(entries, "behavior");
  const std::string behavior = own ? ToLower(Trim(*own)) : std::string();
  const std::string holder = !generated && parent ? ToLower(Trim(parent->Get("behavior"))) : std::string();
  for (const BehaviorDefault& d : kBehaviorDefaults)
    if (d.part ? holder == d.behavior && e.Tag() == d.part : behavior == d.behavior) style.Set(d.property, d.value);

  // Normal declarations first, then the important ones over them.
  for (int pass = 0; pass < 2; ++pass) {
    for (const Entry& en : entries) {
      for (const Declaration& d : en.block->Items()) {
        if (d.important != (pass == 1)) continue;
        const std::string& value = d.value;
        // "unset" inherits what passes from parent to child anyway.
        if (value == "inherit" || (value == "unset" && IsInheritedProperty(d.name))) {
          if (parent && parent->Has(d.name))
            style.Set(d.name, parent->Get(d.name));
          else
            style.Set(d.name, "");
        } else {
          style.Set(d.name, value);
        }
      }
    }
  }

  // Properties reset to nothing go; references to custom properties and the
  // system's lengths are resolved against the values as the rules left them,
  // so all of them are found before any changes.
  std::vector<std::string> reset;
  std::vector<std::pair<std::string, std::string>> resolved;
  for (const auto& [name, value] : style.Values()) {
    if (value.empty() || value == "initial" || value == "unset")
      reset.push_back(name);
    else if (value.find("var(") != std::string::npos)
      resolved.emplace_back(name, SystemLengths(ResolveVars(value, style)));
    else if (NamesSystemLength(value))
      resolved.emplace_back(name, SystemLengths(value));
  }
  for (const std::string& name : reset) style.Remove(name);
  for (const auto& [name, value] : resolved) style.Set(name, value);
  ResolveFontLengths(style, parent);
  return style;
}

}  // namespace

ComputedStyle ComputeStyle(const Element& e, const Document* doc) {
  bool matched = false;
  return Cascade(e, doc, PseudoElement::None, matched);
}

std::optional<ComputedStyle> ComputePseudoStyle(const Element& e, const Document& doc, PseudoElement which) {
  bool matched = false;
  ComputedStyle style = Cascade(e, &doc, which, matched);
  std::string content = ToLower(Trim(style.Get("content")));
  if (!matched || content.empty() || content == "none" || content == "normal") return std::nullopt;
  return style;
}

}  // namespace scrt::dom
