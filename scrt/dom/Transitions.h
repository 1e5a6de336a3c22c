// Transitions of computed values. When a restyle changes a property that the
// element's `transition` names (a shorthand such as border or outline names
// its longhands), the shown value runs from what was shown before to the new
// one over the duration, on the view's clock: colours and lengths of one
// unit pass through the values between; other values change at once, or at
// the end when the property goes away (so an outline keeps its style while
// its width shrinks to nothing).
#pragma once

#include "dom/ComputedStyle.h"

#include <cstdint>
#include <map>
#include <string>

namespace scrt::dom {

class Element;
class Environment;

class Transitions {
public:
  // Turns fresh, the cascade's values after a restyle, into the values to
  // show now, given shown, those shown until now; starts the transitions
  // that the change begins and lets the finished ones go. While any runs,
  // the environment's animations restyle at every frame.
  void Apply(Element& element, Environment& env, const ComputedStyle& shown, ComputedStyle& fresh);
  bool Empty() const { return running.empty(); }

private:
  struct Running {
    std::string from, to;
    std::int64_t start = 0, duration = 0;
    double x1 = 0, y1 = 0, x2 = 1, y2 = 1;  // the timing curve
  };
  std::map<std::string, Running> running;
};

}  // namespace scrt::dom
