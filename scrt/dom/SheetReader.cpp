/*
 * Reads a document's sheets while trying to reuse an earlier read's rules. As long as own is null,
 * each added sheet is compared and its imports fetched again; the first difference creates own and
 * parses everything gathered. Add comes once per sheet in order, then Finish once, which moves the
 * results out.
 */
#include "dom/SheetReader.h"

namespace scrt::dom {

SheetReader::SheetReader(const Read* earlier, const MediaContext& media, StyleCollection::Importer importer)
    : earlier(earlier), media(media), importer(std::move(importer)) {
  const bool sameMedia = earlier && earlier->media.variables == media.variables &&
                         earlier->media.resolution == media.resolution;
  // A null own therefore implies a non-null earlier, which Add and Finish rely on when they
  // dereference it.
  if (!sameMedia) own = std::make_shared<StyleCollection>();
}

void SheetReader::Add(std::string text, const std::string& url) {
  sheets.push_back({std::move(text), url, {}});
  if (!own) {
    const std::size_t i = sheets.size() - 1;
    const std::vector<Sheet>& before = earlier->sheets;
    if (i < before.size() && before[i].text == sheets[i].text && before[i].url == url && FetchesAsBefore(before[i]))
      return;
    ParseAll();  // this sheet too, with the answers its imports had so far
    return;
  }
  Parse(sheets.back());
}

SheetReader::Read SheetReader::Finish() {
  // Fewer sheets than before differ too, although each one matched, so the shared rules would hold
  // too much.
  if (!own && sheets.size() != earlier->sheets.size()) ParseAll();
  std::shared_ptr<const StyleCollection> styles = own ? std::move(own) : earlier->styles;
  return {media, std::move(sheets), std::move(styles)};
}

bool SheetReader::FetchesAsBefore(const Sheet& before) {
  auto& imports = sheets.back().imports;
  for (const auto& [url, answer] : before.imports) {
    // The answer is stored before it is compared, so even the differing one is there for Parse and
    // is not fetched twice.
    imports.emplace_back(url, importer(url));
    if (imports.back().second != answer) return false;
  }
  return true;
}

void SheetReader::ParseAll() {
  own = std::make_shared<StyleCollection>();
  for (Sheet& sheet : sheets) Parse(sheet);
}

void SheetReader::Parse(Sheet& sheet) {
  std::size_t asked = 0;
  // With two answers stored, the first two requests take them and the third calls the importer.
  own->AddSheet(sheet.text, sheet.url, media, [&](const std::string& url) {
    // Parsing asks in the order the earlier fetches did, up to where they stopped.
    if (asked == sheet.imports.size()) sheet.imports.emplace_back(url, importer(url));
    return sheet.imports[asked++].second;
  });
}

}  // namespace scrt::dom
