// The archive members: an archive handle is a checked reader over the
// caller's bytes, with the decoded items kept until the archive is closed.
#include "members.h"

#include <scrt/archive/reader.h>

#include "scrt/script/ParseAhead.h"

#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace scrt::members {

namespace {

// The bytes of an item: a packed one is decoded once, into decoded[index],
// where every later fetch finds it; a stored one is the caller's bytes.
std::optional<archive::ByteView> LoadItem(const archive::Reader& reader, std::vector<std::vector<std::uint8_t>>& decoded,
                                          std::vector<bool>& isDecoded, std::uint32_t index) {
  if (isDecoded[index]) return archive::ByteView{decoded[index].data(), decoded[index].size()};
  const auto view = reader.Load(index, decoded[index]);
  if (view) isDecoded[index] = view->data == decoded[index].data();
  return view;
}

// The texts of the archive's scripts (the items whose path ends in ".js"),
// loaded as the page's fetch of each will find them.
std::vector<std::string> ScriptTexts(const archive::Reader& reader, std::vector<std::vector<std::uint8_t>>& decoded,
                                     std::vector<bool>& isDecoded) {
  std::vector<std::string> texts;
  for (const auto& [path, index] : reader.Paths()) {
    if (path.size() < 3 || path.compare(path.size() - 3, 3, u".js") != 0) continue;
    if (const auto view = LoadItem(reader, decoded, isDecoded, index))
      texts.emplace_back(reinterpret_cast<const char*>(view->data), view->size);
  }
  return texts;
}

struct OpenArchive {
  explicit OpenArchive(archive::Reader reader)
      : reader(std::move(reader)),
        decoded(this->reader.ItemCount()),
        isDecoded(this->reader.ItemCount(), false),
        scripts(ScriptTexts(this->reader, decoded, isDecoded)) {}

  // In this order: the scripts are read from the items once they are decoded.
  archive::Reader reader;
  std::vector<std::vector<std::uint8_t>> decoded;
  std::vector<bool> isDecoded;
  // Its scripts are parsed while the window and the first document are made;
  // closing the archive waits for the parse in hand.
  script::ParseAhead scripts;
};

// Handles are checked against the open set, so that a stale or foreign handle
// fails instead of being followed.
std::mutex openLock;
std::set<OpenArchive*> openArchives;

}  // namespace

HSARCHIVE SCAPI SciterOpenArchive(SC_LPCBYTE archiveData, SC_UINT archiveDataLength) {
  auto reader = archive::Reader::Open(archiveData, archiveDataLength);
  if (!reader) {
    return nullptr;
  }
  auto opened = std::make_unique<OpenArchive>(std::move(*reader));
  std::lock_guard<std::mutex> guard(openLock);
  openArchives.insert(opened.get());
  return reinterpret_cast<HSARCHIVE>(opened.release());
}

SC_BOOL SCAPI SciterGetArchiveItem(HSARCHIVE harc, SC_LPCWSTR path, SC_LPCBYTE* pdata, SC_UINT* pdataLength) {
  if (path == nullptr || pdata == nullptr || pdataLength == nullptr) {
    return 0;
  }
  std::lock_guard<std::mutex> guard(openLock);
  const auto found = openArchives.find(reinterpret_cast<OpenArchive*>(harc));
  if (found == openArchives.end()) {
    return 0;
  }
  OpenArchive& opened = **found;
  const auto index = opened.reader.Find(std::basic_string_view<SC_WCHAR>(path));
  if (!index) {
    return 0;
  }
  const auto view = LoadItem(opened.reader, opened.decoded, opened.isDecoded, *index);
  if (!view) {
    return 0;
  }
  *pdata = view->data;
  *pdataLength = static_cast<SC_UINT>(view->size);
  return 1;
}

SC_BOOL SCAPI SciterCloseArchive(HSARCHIVE harc) {
  std::unique_ptr<OpenArchive> closing;
  {
    std::lock_guard<std::mutex> guard(openLock);
    const auto found = openArchives.find(reinterpret_cast<OpenArchive*>(harc));
    if (found == openArchives.end()) {
      return 0;
    }
    closing.reset(*found);
    openArchives.erase(found);
  }
  return 1;
}

}  // namespace scrt::members
