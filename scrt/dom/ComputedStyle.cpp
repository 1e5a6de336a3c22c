#include "dom/ComputedStyle.h"

#include "dom/Declarations.h"

#include <cstdlib>
#include <string>

namespace scrt::dom {

std::string ComputedStyle::Get(std::string_view property) const {
  auto it = values.find(property);
  if (it != values.end()) return it->second;
  return ComposeShorthand(property, [this](const std::string& longhand) { return Get(longhand); });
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
  if (unit == "pt") return x * 4.0 / 3.0;
  if (unit == "in") return x * 96.0;
  if (unit == "dip") return x;
  return std::nullopt;
}

bool IsInheritedProperty(std::string_view p) {
  if (p.substr(0, 2) == "--") return true;
  static constexpr std::string_view inherited[] = {
      "color", "direction", "font-family", "font-size", "font-weight",
      "font-style", "font-rendering-mode", "line-height", "visibility", "text-align",
      "horizontal-align", "white-space", "cursor", "letter-spacing", "word-spacing",
      "text-transform", "list-style-type", "border-spacing", "quotes", "text-decoration-color"};
  for (std::string_view name : inherited)
    if (p == name) return true;
  return false;
}

}  // namespace scrt::dom
