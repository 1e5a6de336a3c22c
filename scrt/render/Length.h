// A length as a style value writes it. Pixels are device-independent: the
// layout multiplies them by the window's scale (its DPI over 96); em follows
// the font size and % the containing size, both known only during layout;
// "*" (or "2*") takes a share of the free space of its flow.
#pragma once

#include <string_view>

namespace scrt::render {

struct Length {
  enum Kind { Auto, Px, Em, Percent, Flex, MaxContent, MinContent };
  Kind kind = Auto;
  double value = 0;

  bool IsAuto() const { return kind == Auto; }
  bool IsFlex() const { return kind == Flex; }
  bool IsIntrinsic() const { return kind == MaxContent || kind == MinContent; }
  // The length in device pixels, or nothing when it needs more than these
  // (auto, flex, intrinsic, or % of an unknown base).
  bool Resolve(double scale, double fontSize, const double* percentBase, double& out) const;
};

// "auto", "none" and what does not parse give Auto. Keywords of border
// widths ("thin", "medium", "thick") are understood.
Length ParseLength(std::string_view text);

}  // namespace scrt::render
