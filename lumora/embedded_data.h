// What the plug-in carries inside itself: the packed engine library and the
// archive of the user interface, both read-only data of the library image.
#pragma once

#include <engine/region.h>

namespace lumora {

components::Region PackedRuntime();
components::Region UiArchive();

}  // namespace lumora
