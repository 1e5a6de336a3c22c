#include "dom/Declarations.h"

#include "dom/Color.h"

#include <cctype>

namespace scrt::dom {
namespace {

const char* const kSides[] = {"top", "right", "bottom", "left"};

// One to four values spread over top, right, bottom, left.
bool FourSides(const std::vector<std::string>& v, std::string out[4]) {
  if (v.empty() || v.size() > 4) return false;
  out[0] = v[0];
  out[1] = v.size() > 1 ? v[1] : v[0];
  out[2] = v.size() > 2 ? v[2] : v[0];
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

}  // namespace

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
  if ((name == "margin" || name == "padding") && FourSides(parts, four)) {
    for (int i = 0; i < 4; ++i) SetLonghand(name + "-" + kSides[i], four[i], important);
  } else if ((name == "border-width" || name == "border-style" || name == "border-color") && FourSides(parts, four)) {
    std::string what = name.substr(7);
    for (int i = 0; i < 4; ++i) SetLonghand(std::string("border-") + kSides[i] + "-" + what, four[i], important);
  } else if (name == "border" || name == "border-top" || name == "border-right" || name == "border-bottom" ||
             name == "border-left") {
    std::string width = "medium", style = "none", color = "currentcolor";
    for (const std::string& p : parts) {
      if (IsBorderStyle(ToLower(p)))
        style = ToLower(p);
      else if (ParseColor(p) || p.rfind("@", 0) == 0 || p.rfind("var(", 0) == 0)
        color = p;
      else
        width = p;
    }
    for (int i = 0; i < 4; ++i) {
      std::string side = std::string("border-") + kSides[i];
      if (name != "border" && name != side) continue;
      SetLonghand(side + "-width", width, important);
      SetLonghand(side + "-style", style, important);
      SetLonghand(side + "-color", color, important);
    }
  } else if (name == "background") {
    for (const std::string& p : parts)
      if (ParseColor(p)) SetLonghand("background-color", p, important);
    SetLonghand(name, value, important);
  } else {
    SetLonghand(std::move(name), std::move(value), important);
  }
}

void Declarations::Remove(std::string_view rawName) {
  std::string name = rawName.substr(0, 2) == "--" ? std::string(rawName) : ToLower(rawName);
  for (auto it = items.begin(); it != items.end();) {
    bool hit = it->name == name || (it->name.rfind(name + "-", 0) == 0 &&
                                    (name == "margin" || name == "padding" || name.rfind("border", 0) == 0));
    it = hit ? items.erase(it) : it + 1;
  }
}

const Declaration* Declarations::Find(std::string_view name) const {
  for (const Declaration& d : items)
    if (d.name == name) return &d;
  return nullptr;
}

void Declarations::Merge(const Declarations& other) {
  for (const Declaration& d : other.items) SetLonghand(d.name, d.value, d.important);
}

Declarations Declarations::Parse(std::string_view text) {
  Declarations block;
  for (const std::string& part : SplitTopLevel(text, ';')) {
    std::size_t colon = part.find(':');
    if (colon == std::string::npos) continue;
    std::string name = Trim(std::string_view(part).substr(0, colon));
    std::string value = Trim(std::string_view(part).substr(colon + 1));
    bool important = false;
    std::size_t bang = value.rfind('!');
    if (bang != std::string::npos && ToLower(Trim(std::string_view(value).substr(bang + 1))) == "important") {
      important = true;
      value = Trim(std::string_view(value).substr(0, bang));
    }
    if (!name.empty()) block.Set(name, value, important);
  }
  return block;
}

}  // namespace scrt::dom
