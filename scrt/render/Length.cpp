/*
 * Reads a style's length text into a kind with a number, and turns that pair into device pixels
 * once layout knows the scale, font size and containing size.
 */
#include "render/Length.h"

#include "dom/Strings.h"

#include <cstdlib>
#include <string>

namespace scrt::render {

// Only Px is multiplied by scale, so fontSize and percentBase must be in device pixels already. At
// scale 1.5, 10px gives 15. On false, out keeps its old value.
bool Length::Resolve(double scale, double fontSize, const double* percentBase, double& out) const {
  switch (kind) {
    case Px: out = value * scale; return true;
    case Em: out = value * fontSize; return true;
    case Percent:
      if (!percentBase) return false;
      out = value / 100.0 * *percentBase;
      return true;
    default: return false;
  }
}

Length ParseLength(std::string_view raw) {
  std::string text = dom::ToLower(dom::Trim(raw));
  if (text.empty() || text == "auto" || text == "none") return {};
  if (text == "max-content") return {Length::MaxContent, 0};
  if (text == "min-content") return {Length::MinContent, 0};
  if (text == "thin") return {Length::Px, 1};
  if (text == "medium") return {Length::Px, 3};
  if (text == "thick") return {Length::Px, 5};
  if (text == "*") return {Length::Flex, 1};
  const char* begin = text.c_str();
  char* end = nullptr;
  // The number's end splits off the unit: "1.5em" leaves "em", and "12pt" becomes 12 * 4 / 3 = 16
  // px. Text without a leading number gives Auto.
  double v = std::strtod(begin, &end);
  if (end == begin) return {};
  std::string unit(end);
  if (unit.empty() || unit == "px" || unit == "dip") return {Length::Px, v};
  if (unit == "*") return {Length::Flex, v};
  if (unit == "%") return {Length::Percent, v};
  if (unit == "em") return {Length::Em, v};
  if (unit == "rem") return {Length::Px, v * 16.0};
  if (unit == "pt") return {Length::Px, v * 4.0 / 3.0};
  if (unit == "in") return {Length::Px, v * 96.0};
  if (unit == "cm") return {Length::Px, v * 96.0 / 2.54};
  if (unit == "mm") return {Length::Px, v * 96.0 / 25.4};
  return {};
}

}  // namespace scrt::render
