/*
 * Stores media settings and then invalidates styles, so cached ones are recomputed; composited
 * elements are only queued, leaving the style generation alone.
 */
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

void Environment::Composited(Element& element) { composited.Add(element); }

std::vector<std::shared_ptr<Element>> Environment::TakeComposited() { return composited.Take(); }

}  // namespace scrt::dom
