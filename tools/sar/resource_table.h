// The generated source "resource_url": the three lookups over the packaged
// paths that the plug-in hands to the UI core.
#pragma once

#include <string>
#include <vector>

namespace sar {

struct GeneratedTable {
  std::string header;  // resource_url.h
  std::string source;  // resource_url.cpp
};

// The URL prefix of every packaged resource.
inline constexpr char16_t kResourceUrlPrefix[] = u"this://app/";

// Sources for the given paths, which must be sorted and distinct.
GeneratedTable GenerateResourceTable(const std::vector<std::u16string>& paths);

}  // namespace sar
