#include "dom/Environment.h"

namespace scrt::dom {

void Environment::SetMediaVariable(const std::string& name, const std::string& value) {
  media.variables[name] = value;
  InvalidateStyles();
}

void Environment::SetResolution(double dpi) {
  media.resolution = dpi;
  InvalidateStyles();
}

}  // namespace scrt::dom
