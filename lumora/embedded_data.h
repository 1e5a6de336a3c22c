// What the plug-in carries inside itself: the packed engine library, the
// archive of the user interface, both read-only data of the library image, and
// the brand that archive was built for.
#pragma once

#include <engine/region.h>

namespace lumora {

components::Region PackedRuntime();
components::Region UiArchive();
const wchar_t* Brand();

}  // namespace lumora
