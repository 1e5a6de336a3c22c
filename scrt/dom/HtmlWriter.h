// Markup of elements as inner and outer HTML give it back to scripts.
#pragma once

#include "dom/Element.h"

#include <string>

namespace scrt::dom {

std::string WriteElement(const Element& element);
std::string WriteChildren(const Element& element);

}  // namespace scrt::dom
