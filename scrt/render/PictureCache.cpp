/*
 * Looks pictures up by URL, fetching and decoding on the first request and storing failures as
 * empty entries, so later calls answer from the map.
 */
#include "render/PictureCache.h"

namespace scrt::render {

const Picture* PictureCache::Get(const std::string& url) {
  if (url.empty()) return nullptr;
  auto it = pictures.find(url);
  if (it == pictures.end()) {
    std::optional<Picture> picture;
    if (source)
      if (std::optional<std::string> bytes = source->Fetch(url, dom::ResourceKind::Image))
        picture = DecodePicture(*bytes);
    it = pictures.emplace(url, std::move(picture)).first;
  }
  // Map entries do not move when others are added, so this pointer outlasts later calls.
  return it->second ? &*it->second : nullptr;
}

std::optional<ImageSize> PictureCache::SizeOf(const std::string& url) {
  const Picture* p = Get(url);
  if (!p) return std::nullopt;
  return ImageSize{p->width, p->height};
}

}  // namespace scrt::render
