/*
 * Keeps an element's property values as text in a sorted map and converts them on each read. A
 * style is filled by Inherit first and then by Set, whose values replace the inherited ones. Get
 * and the typed readings built on it answer with an empty string, a default or nullopt where there
 * is no usable value.
 */
#include "dom/ComputedStyle.h"

#include "dom/Declarations.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>

namespace scrt::dom {

std::string ComputedStyle::Get(std::string_view property) const {
  auto it = values.find(property);
  if (it != values.end()) return it->second;
  // The callback enters Get again, but the recursion ends there: none of the longhands it asks for
  // is itself a shorthand that ComposeShorthand builds.
  return ComposeShorthand(property, [this](const std::string& longhand) { return Get(longhand); });
}

void ComputedStyle::Set(std::string_view property, std::string_view value) {
  auto it = values.lower_bound(property);
  if (it != values.end() && it->first == property)
    it->second.assign(value);
  else
    values.emplace_hint(it, property, value);
}

void ComputedStyle::Inherit(const ComputedStyle& parent) {
  // emplace_hint leaves a value that is already there, so this has to run before Set.
  for (const auto& [name, value] : parent.values)
    if (IsInheritedProperty(name)) values.emplace_hint(values.end(), name, value);
}

std::string ComputedStyle::Direction() const {
  std::string v = Get("direction");
  return v == "rtl" ? v : "ltr";
}

std::string ComputedStyle::Display() const {
  std::string v = Get("display");
  return v.empty() ? "inline" : v;
}

std::string ComputedStyle::Visibility() const {
  std::string v = Get("visibility");
  return v.empty() ? "visible" : v;
}

std::optional<Color> ComputedStyle::GetColor(std::string_view property) const { return ParseColor(Get(property)); }

std::optional<double> ComputedStyle::GetPx(std::string_view property) const {
  std::string v = Get(property);
  if (v.empty()) return std::nullopt;
  const char* begin = v.c_str();
  char* end = nullptr;
  double x = std::strtod(begin, &end);
  if (end == begin) return std::nullopt;
  std::string unit(end);
  if (unit.empty() || unit == "px") return x;
  // An inch is 96 px or 72 pt, so 12pt gives 16.
  if (unit == "pt") return x * 4.0 / 3.0;
  if (unit == "in") return x * 96.0;
  if (unit == "dip") return x;
  return std::nullopt;
}

bool IsInheritedProperty(std::string_view p) {
  // Custom properties reach the children whatever their name.
  if (p.substr(0, 2) == "--") return true;
  // In order, for a binary search: the cascade asks for every property of every element.
  static constexpr std::string_view inherited[] = {
      "border-spacing", "color", "cursor", "direction", "font-family", "font-rendering-mode", "font-size",
      "font-style", "font-weight", "horizontal-align", "letter-spacing", "line-height", "list-style-type",
      "quotes", "text-align", "text-decoration-color", "text-transform", "visibility", "white-space",
      "word-spacing"};
  return std::binary_search(std::begin(inherited), std::end(inherited), p);
}

}  // namespace scrt::dom
