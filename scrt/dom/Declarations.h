// A block of style declarations. Shorthands are expanded into their longhands
// as they are set, so that the cascade and the scripts only ever see
// "margin-top", "border-left-width" and their kin.
#pragma once

#include "dom/Strings.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace scrt::dom {

struct Declaration {
  std::string name;
  std::string value;
  bool important = false;
  bool operator==(const Declaration& o) const { return name == o.name && value == o.value && important == o.important; }
  bool operator!=(const Declaration& o) const { return !(*this == o); }
};

class Declarations {
public:
  // Sets a property (a shorthand sets its longhands); a later value for the
  // same longhand replaces the earlier one.
  void Set(std::string_view name, std::string_view value, bool important = false);
  void Remove(std::string_view name);
  const Declaration* Find(std::string_view name) const;
  const std::vector<Declaration>& Items() const { return items; }
  bool Empty() const { return items.empty(); }
  // Appends every declaration of other, in order.
  void Merge(const Declarations& other);

  // "name: value; name: value !important" as a style attribute holds it.
  static Declarations Parse(std::string_view text);

private:
  void SetLonghand(std::string name, std::string value, bool important);
  std::vector<Declaration> items;
};

// A shorthand among outline, font and border-radius as its longhands' values
// (given by longhand) come to, so that a reader of the style sees the value
// the sheet wrote; empty when a longhand is missing or name is none of them.
std::string ComposeShorthand(std::string_view name, const std::function<std::string(const std::string&)>& longhand);

// The longhands a shorthand sets (margin, padding, the border ones, outline,
// font, border-radius); empty for any other name.
std::vector<std::string> Longhands(const std::string& name);

}  // namespace scrt::dom
