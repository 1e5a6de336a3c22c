// A tolerant parser for the pages' markup. It never fails: unknown end tags
// are ignored, unclosed elements close at the end, and a document without
// an <html> element gets one. Inside a start tag it takes, besides ordinary
// attributes (with or without values), the shorthands "#id", ".class",
// "|type" and "(name)".
#pragma once

#include "dom/Element.h"

#include <memory>
#include <string_view>
#include <vector>

namespace scrt::dom {

// The root <html> element of a document's markup.
std::shared_ptr<Element> ParseDocument(std::string_view html);
// The top-level nodes of a fragment, as inner HTML gives them.
std::vector<std::shared_ptr<Node>> ParseFragment(std::string_view html);

// Elements that never have content or an end tag.
bool IsVoidElement(std::string_view tag);
// Elements whose content is kept as text up to their end tag.
bool IsRawTextElement(std::string_view tag);

}  // namespace scrt::dom
