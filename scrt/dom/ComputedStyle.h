// The cascaded values of one element: every property some rule, the inline
// style or inheritance gave it, with constants and var() references resolved.
#pragma once

#include "dom/Color.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace scrt::dom {

class ComputedStyle {
public:
  // The value, or empty when no rule gives the property one; the shorthands
  // that the cascade keeps as longhands read as their longhands compose them.
  std::string Get(std::string_view property) const;
  bool Has(std::string_view property) const { return values.find(property) != values.end(); }
  // The cascade sets every property of every element: a property already
  // there keeps its key, and a value takes the place of the old one's text.
  void Set(std::string_view property, std::string_view value);
  // Starts a style that has no values yet with the properties of parent that
  // pass from parent to child; they come in order, so each goes to the end.
  void Inherit(const ComputedStyle& parent);
  void Remove(std::string_view property) {
    if (auto it = values.find(property); it != values.end()) values.erase(it);
  }
  const std::map<std::string, std::string, std::less<>>& Values() const { return values; }

  // Typed readings of the properties the pages ask for. Direction defaults to
  // "ltr", display to "inline", visibility to "visible".
  std::string Direction() const;
  std::string Display() const;
  std::string Visibility() const;
  std::optional<Color> GetColor(std::string_view property) const;
  // A length in px; em and % are left to layout and give no value here.
  std::optional<double> GetPx(std::string_view property) const;

private:
  std::map<std::string, std::string, std::less<>> values;
};

// Whether the property passes from parent to child when nothing sets it.
bool IsInheritedProperty(std::string_view property);

}  // namespace scrt::dom
