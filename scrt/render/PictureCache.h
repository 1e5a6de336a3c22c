// The pictures of a view, fetched through its data source once per URL and
// kept decoded; a URL that does not load or decode is remembered as such.
#pragma once

#include "dom/Environment.h"
#include "render/Layout.h"
#include "render/Picture.h"

#include <map>
#include <optional>
#include <string>

namespace scrt::render {

class PictureCache {
public:
  explicit PictureCache(dom::DataSource* source) : source(source) {}
  const Picture* Get(const std::string& url);
  std::optional<ImageSize> SizeOf(const std::string& url);

private:
  dom::DataSource* source;
  std::map<std::string, std::optional<Picture>> pictures;
};

}  // namespace scrt::render
