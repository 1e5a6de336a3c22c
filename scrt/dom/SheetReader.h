// Reads the style sheets of one document, in document order, into its
// rules. A frame often shows a page that the same load read before, and its
// sheets come again with the same texts: the reader then fetches each
// sheet's imports again, as parsing would, and while every answer is the
// same as the earlier read's, it parses nothing and the document shares the
// earlier rules. Parsing depends on nothing else: the media variables and
// resolution at the time, the constants, mixins and sets of the earlier
// sheets (all read again the same way) and the imports' answers (which the
// fetch budget can turn into nothing). At the first difference the sheets read so far are parsed
// after all, with the answers their imports had, so each file is fetched as
// often and in the same order as without the earlier read.
#pragma once

#include "dom/MediaQuery.h"
#include "dom/StyleCollection.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace scrt::dom {

class SheetReader {
public:
  struct Sheet {
    std::string text, url;
    std::vector<std::pair<std::string, std::optional<std::string>>> imports;  // by URL, in the order asked
  };
  // What a read took and what it made of it.
  struct Read {
    MediaContext media;
    std::vector<Sheet> sheets;
    std::shared_ptr<const StyleCollection> styles;
  };

  // earlier: a read of the same page in this load, or null.
  SheetReader(const Read* earlier, const MediaContext& media, StyleCollection::Importer importer);
  void Add(std::string text, const std::string& url);
  // The rules of every sheet added, and what a later read can compare with.
  Read Finish();

private:
  // Fetches the imports of the earlier read's sheet again; false at the first different answer.
  bool FetchesAsBefore(const Sheet& before);
  void ParseAll();
  // Parses the sheet into own rules; its imports take the answers fetched already, then new ones.
  void Parse(Sheet& sheet);

  const Read* earlier;
  const MediaContext& media;
  StyleCollection::Importer importer;
  std::vector<Sheet> sheets;
  std::shared_ptr<StyleCollection> own;  // none while the sheets are the earlier read's
};

}  // namespace scrt::dom
