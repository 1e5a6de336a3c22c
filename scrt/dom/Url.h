// URLs as the documents use them: references inside pages, style sheets and
// includes are relative to the document that names them, and everything the
// interface ships lives under "this://app/".
#pragma once

#include <string>
#include <string_view>

namespace scrt::dom {

// The reference resolved against base; a reference with its own scheme is
// only normalised. Dot segments never climb above the authority's root.
std::string ResolveUrl(std::string_view base, std::string_view reference);

// The scheme in lower case ("this", "https"), empty when there is none.
std::string UrlScheme(std::string_view url);

}  // namespace scrt::dom
