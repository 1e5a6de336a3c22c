/*
 * Stores a block of style declarations with most shorthands broken up into longhands, so that a
 * later "margin-top" replaces just that part of an earlier "margin". Parse cuts the text into
 * names and values and passes them to Set, which expands them and stores each result through
 * SetLonghand; Merge goes to SetLonghand directly, as its input is already expanded. Remove uses
 * the same Longhands table to find what a shorthand left behind. ComposeShorthand goes the other
 * way and builds the text of a shorthand from its longhands.
 */
#include "dom/Declarations.h"

#include "dom/Color.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <tuple>

namespace scrt::dom {
namespace {

const char* const kSides[] = {"top", "right", "bottom", "left"};

// One to four values spread over top, right, bottom, left.
bool FourSides(const std::vector<std::string>& v, std::string out[4]) {
  // On failure out is left untouched and the caller must not use it.
  if (v.empty() || v.size() > 4) return false;
  out[0] = v[0];
  out[1] = v.size() > 1 ? v[1] : v[0];
  out[2] = v.size() > 2 ? v[2] : v[0];
  // Left follows right, not top: "1px 2px 3px" gives 1px, 2px, 3px and 2px again.
  out[3] = v.size() > 3 ? v[3] : out[1];
  return true;
}

bool IsBorderStyle(const std::string& v) {
  static const char* const styles[] = {"none",   "hidden", "solid", "dashed", "dotted",
                                       "double", "groove", "ridge", "inset",  "outset"};
  for (const char* s : styles)
    if (v == s) return true;
  return false;
}

// A reference that starts with "@" or "var(" can't be resolved yet at this point, so it is taken
// for a colour by its spelling alone. Without that LineParts would file it as a width.
bool IsColorPart(const std::string& p) { return ParseColor(p) || p.rfind("@", 0) == 0 || p.rfind("var(", 0) == 0; }

bool IsFontSize(const std::string& p) {
  static const char* const keywords[] = {"xx-small", "x-small", "small", "medium", "large", "x-large", "xx-large",
                                         "smaller",  "larger"};
  for (const char* k : keywords)
    if (p == k) return true;
  // Looks at the first character alone, so a bare weight such as "700" passes too; FontParts has
  // to sort that out.
  return !p.empty() && (std::isdigit(static_cast<unsigned char>(p[0])) || p[0] == '.');
}

// "[style] [variant] [weight] size[/line-height] family": what the parts
// leave out is reset. Without a size the declaration is not one.
bool FontParts(const std::vector<std::string>& parts, std::string out[5]) {
  std::string style = "normal", weight = "normal", size, lineHeight = "normal", family;
  std::size_t i = 0;
  for (; i < parts.size(); ++i) {
    std::string p = ToLower(parts[i]);
    std::string head = p.substr(0, p.find('/'));
    // Three bare digits are a weight, although IsFontSize accepts them: in "700 12px Arial" the
    // first part falls through to the weight and the second one ends the loop as the size. The
    // test uses the whole part, so "100px" is still a size.
    if (IsFontSize(head) && !(p.size() == 3 && p.find_first_not_of("0123456789") == std::string::npos)) {
      // Taken from the original part and not from the lowered copy, which serves for comparing
      // keywords.
      size = parts[i].substr(0, p.find('/'));
      if (p.find('/') != std::string::npos) lineHeight = parts[i].substr(p.find('/') + 1);
      break;
    }
    if (p == "italic" || p == "oblique") style = p;
    else if (p == "bold" || p == "bolder" || p == "lighter" ||
             (p.size() == 3 && p.find_first_not_of("0123456789") == std::string::npos))
      weight = p;
    else if (p != "normal" && p != "small-caps") return false;
  }
  if (size.empty()) return false;
  // Steps over the size. What follows is a line height if it starts with a slash, and otherwise
  // already the family.
  ++i;
  // "12px / 16px" written with spaces around the slash.
  if (i < parts.size() && parts[i] == "/" && i + 1 < parts.size()) {
    lineHeight = parts[i + 1];
    i += 2;
  } else if (i < parts.size() && parts[i].size() > 1 && parts[i][0] == '/') {
    lineHeight = parts[i].substr(1);
    ++i;
  }
  for (; i < parts.size(); ++i) family += (family.empty() ? "" : " ") + parts[i];
  // The family is required like the size. out is written after both checks, so a refused
  // declaration leaves it empty.
  if (family.empty()) return false;
  out[0] = style, out[1] = weight, out[2] = size, out[3] = lineHeight, out[4] = family;
  return true;
}

const char* const kFontLonghands[] = {"font-style", "font-weight", "font-size", "line-height", "font-family"};
const char* const kCorners[] = {"border-top-left-radius", "border-top-right-radius", "border-bottom-right-radius",
                                "border-bottom-left-radius"};

// A border's or an outline's width, style and colour, in any order; what is
// left out takes its initial value.
std::tuple<std::string, std::string, std::string> LineParts(const std::vector<std::string>& parts) {
  // These stand for the parts left out, so "border: solid" also resets the width and colour set
  // before it. In "1px solid red" the width is found by elimination: whatever is neither a style
  // nor a colour counts as one, and of two parts of a kind the later wins.
  std::string width = "medium", style = "none", color = "currentcolor";
  for (const std::string& p : parts) {
    if (IsBorderStyle(ToLower(p)))
      style = ToLower(p);
    else if (IsColorPart(p))
      color = p;
    else
      width = p;
  }
  return {width, style, color};
}

}  // namespace

// Gives an empty list for a name that is not split up, which Set uses to tell the two apart.
// "background" is such a name here, though Set may derive a colour from it. The order matters for
// the font and the corners, because ComposeShorthand reads their values by position.
std::vector<std::string> Longhands(const std::string& name) {
  std::vector<std::string> out;
  if (name == "margin" || name == "padding") {
    for (const char* side : kSides) out.push_back(name + "-" + side);
  } else if (name == "border") {
    for (const char* side : kSides)
      for (const char* what : {"-width", "-style", "-color"}) out.push_back(std::string("border-") + side + what);
  } else if (name == "border-top" || name == "border-right" || name == "border-bottom" || name == "border-left") {
    for (const char* what : {"-width", "-style", "-color"}) out.push_back(name + what);
  } else if (name == "border-width" || name == "border-style" || name == "border-color") {
    // Dropping the seven characters of "border-" leaves the aspect, which goes behind the side:
    // "border-color" gives "border-top-color" and so on.
    for (const char* side : kSides) out.push_back(std::string("border-") + side + "-" + name.substr(7));
  } else if (name == "outline") {
    out = {"outline-width", "outline-style", "outline-color"};
  } else if (name == "font") {
    out.assign(std::begin(kFontLonghands), std::end(kFontLonghands));
  } else if (name == "border-radius") {
    out.assign(std::begin(kCorners), std::end(kCorners));
  }
  return out;
}

// Keeps each name in the list at most once. An old entry is erased and the new one appended, not
// changed in place, so the list stays in the order of the last setting.
void Declarations::SetLonghand(std::string name, std::string value, bool important) {
  for (auto it = items.begin(); it != items.end(); ++it) {
    if (it->name == name) {
      items.erase(it);
      break;
    }
  }
  items.push_back({std::move(name), std::move(value), important});
}

void Declarations::Set(std::string_view rawName, std::string_view rawValue, bool important) {
  // Custom properties keep their case; everything else is case-insensitive.
  std::string name = rawName.substr(0, 2) == "--" ? std::string(rawName) : ToLower(rawName);
  std::string value = Trim(rawValue);
  std::vector<std::string> parts = SplitValue(value);
  std::string four[4];
  // Recognised before the shorthands are parsed: LineParts would take "inherit" for a width and
  // pair it with the style "none".
  std::string keyword = ToLower(value);
  std::vector<std::string> longhands = Longhands(name);
  if (!longhands.empty() && (keyword == "inherit" || keyword == "initial" || keyword == "unset")) {
    // The keyword stands for each longhand; none of them parses it.
    for (std::string& l : longhands) SetLonghand(std::move(l), keyword, important);
  } else if ((name == "margin" || name == "padding") && FourSides(parts, four)) {
    for (int i = 0; i < 4; ++i) SetLonghand(name + "-" + kSides[i], four[i], important);
  } else if ((name == "border-width" || name == "border-style" || name == "border-color") && FourSides(parts, four)) {
    std::string what = name.substr(7);
    for (int i = 0; i < 4; ++i) SetLonghand(std::string("border-") + kSides[i] + "-" + what, four[i], important);
  } else if (name == "border" || name == "border-top" || name == "border-right" || name == "border-bottom" ||
             name == "border-left") {
    // One branch serves "border" and the four single sides: the loop visits every side and skips
    // those the name does not cover.
    const auto [width, style, color] = LineParts(parts);
    for (int i = 0; i < 4; ++i) {
      std::string side = std::string("border-") + kSides[i];
      if (name != "border" && name != side) continue;
      SetLonghand(side + "-width", width, important);
      SetLonghand(side + "-style", style, important);
      SetLonghand(side + "-color", color, important);
    }
  } else if (name == "outline") {
    const auto [width, style, color] = LineParts(parts);
    SetLonghand("outline-width", width, important);
    SetLonghand("outline-style", style, important);
    SetLonghand("outline-color", color, important);
  } else if (name == "font") {
    // When FontParts refuses the value nothing is stored, and font longhands set earlier stay as
    // they are.
    std::string five[5];
    if (FontParts(parts, five))
      for (int i = 0; i < 5; ++i) SetLonghand(kFontLonghands[i], five[i], important);
  } else if (name == "border-radius") {
    // "h1 [h2 [h3 [h4]]] [/ v1 [v2 [v3 [v4]]]]": each corner takes "h v"
    // when the vertical radii differ from the horizontal ones.
    std::size_t slash = value.find('/');
    // "4px 8px / 4px" spreads to 4, 8, 4, 8 across and 4, 4, 4, 4 down, so the corners become
    // "4px", "8px 4px", "4px" and "8px 4px". If the part after the slash can't be spread, the
    // horizontal radii count alone.
    std::string across[4], down[4];
    if (FourSides(SplitValue(value.substr(0, slash)), across)) {
      bool elliptic = slash != std::string::npos && FourSides(SplitValue(value.substr(slash + 1)), down);
      for (int i = 0; i < 4; ++i)
        SetLonghand(kCorners[i], elliptic && down[i] != across[i] ? across[i] + " " + down[i] : across[i], important);
    }
  } else if (name == "background") {
    // A colour among the parts is also stored as "background-color", so that reading or overriding
    // that property works; the last colour wins. The full text is kept besides, for the other
    // parts.
    for (const std::string& p : parts)
      if (ParseColor(p)) SetLonghand("background-color", p, important);
    SetLonghand(name, value, important);
  } else {
    SetLonghand(std::move(name), std::move(value), important);
  }
}

void Declarations::Remove(std::string_view rawName) {
  std::string name = rawName.substr(0, 2) == "--" ? std::string(rawName) : ToLower(rawName);
  std::vector<std::string> longhands = Longhands(name);
  for (auto it = items.begin(); it != items.end();) {
    // Matches the name itself as well as its longhands, since "background" or a custom property is
    // stored under its own name.
    bool hit = it->name == name || std::find(longhands.begin(), longhands.end(), it->name) != longhands.end();
    it = hit ? items.erase(it) : it + 1;
  }
}

// The name must be spelled as it is stored, lower case except for custom properties, because
// nothing is lowered here. The pointer leads into the list, so don't hold it across a call that
// changes the block.
const Declaration* Declarations::Find(std::string_view name) const {
  for (const Declaration& d : items)
    if (d.name == name) return &d;
  return nullptr;
}

// Values of other win over those of the same name and move to the end. other must be a different
// block, as SetLonghand edits the list while this loop walks it.
void Declarations::Merge(const Declarations& other) {
  for (const Declaration& d : other.items) SetLonghand(d.name, d.value, d.important);
}

Declarations Declarations::Parse(std::string_view text) {
  Declarations block;
  for (const std::string& part : SplitTopLevel(text, ';')) {
    // Split at the first colon, so later ones stay in the value. A part without a colon is skipped
    // and the rest of the block still counts.
    std::size_t colon = part.find(':');
    if (colon == std::string::npos) continue;
    std::string name = Trim(std::string_view(part).substr(0, colon));
    std::string value = Trim(std::string_view(part).substr(colon + 1));
    bool important = false;
    // Searched from the end, and blanks after the mark are allowed: "red ! important" gives "red"
    // with the flag set. With any other word after it the mark stays part of the value.
    std::size_t bang = value.rfind('!');
    if (bang != std::string::npos && ToLower(Trim(std::string_view(value).substr(bang + 1))) == "important") {
      important = true;
      value = Trim(std::string_view(value).substr(0, bang));
    }
    if (!name.empty()) block.Set(name, value, important);
  }
  return block;
}

// Answers with an empty string for other names, and also as soon as one longhand has no value,
// since a partial shorthand would hide the gap.
std::string ComposeShorthand(std::string_view rawName, const std::function<std::string(const std::string&)>& longhand) {
  if (rawName != "outline" && rawName != "font" && rawName != "border-radius") return {};
  std::string name(rawName);
  std::vector<std::string> values;
  for (const std::string& l : Longhands(name)) {
    values.push_back(longhand(l));
    if (values.back().empty()) return {};
  }
  auto join = [](const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts)
      if (!p.empty()) out += (out.empty() ? "" : " ") + p;
    return out;
  };
  if (name == "outline") return join(values);
  if (name == "font") {
    // Positions follow kFontLonghands: style, weight, size, line height, family. With "normal"
    // left out, normal, 700, 12px, 16px and Arial give "700 12px/16px Arial".
    std::string size = values[2] + (values[3] == "normal" ? "" : "/" + values[3]);
    return join({values[0] == "normal" ? "" : values[0], values[1] == "normal" ? "" : values[1], size, values[4]});
  }
  // The shortest form of the four corners, the vertical radii after a slash.
  std::vector<std::string> across, down;
  for (const std::string& v : values) {
    // A corner holds "h v" or a single radius; with one part front and back are the same, so it
    // counts for both directions.
    std::vector<std::string> hv = SplitValue(v);
    across.push_back(hv.front());
    down.push_back(hv.back());
  }
  // Undoes FourSides from the back. A value can go only when those behind it are gone, hence the
  // size checks: 4, 8, 4, 8 loses its left, then its bottom, and ends as "4px 8px".
  auto shortest = [&](std::vector<std::string> four) {
    if (four[3] == four[1]) four.pop_back();
    if (four.size() == 3 && four[2] == four[0]) four.pop_back();
    if (four.size() == 2 && four[1] == four[0]) four.pop_back();
    return join(four);
  };
  return across == down ? shortest(across) : shortest(across) + " / " + shortest(down);
}

}  // namespace scrt::dom
