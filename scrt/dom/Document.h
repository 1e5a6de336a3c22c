// A document: one element tree with its style sheets and scripts, loaded
// synchronously through the data source together with everything it
// references (linked and imported sheets, script files, includes, frames).
// Loading goes: parse and expand includes, read the sheets and scripts, let
// the binding run the scripts, bind behaviours and script classes, load the
// frames, report the document ready.
// A frame element owns the document loaded into it; the frame's document
// root is the frame's child, so styles inherit into the frame while
// selection and style rules stay inside their own document.
#pragma once

#include "dom/Element.h"
#include "dom/Environment.h"
#include "dom/SheetReader.h"
#include "dom/StyleCollection.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace scrt::dom {

struct Script {
  std::string url;   // the script file, or the document for inline scripts
  std::string type;  // "text/tiscript"
  std::string text;
};

class Document {
public:
  // Fetches and builds the document; nothing when the data source refuses it
  // or the document references more files or frames in all than one load
  // may take.
  static std::shared_ptr<Document> Load(Environment& environment, const std::string& url);
  // Builds a document from markup at hand; references still load, within
  // the same bound.
  static std::shared_ptr<Document> FromHtml(Environment& environment, const std::string& url, std::string_view html);
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  const std::string& Url() const { return url; }
  std::string Resolve(std::string_view reference) const;
  Element& Root() const { return *root; }
  Environment& Env() const { return environment; }
  // The frame element that holds this document, if any.
  Element* Frame() const { return frame; }
  const std::vector<Script>& Scripts() const { return scripts; }
  const StyleCollection& Styles() const { return *styles; }

  Element* SelectFirst(std::string_view selector) const { return root->SelectFirst(selector); }
  std::vector<Element*> SelectAll(std::string_view selector) const { return root->SelectAll(selector); }

  // Loads url into a frame element of this document; its former document is
  // closed first. Nothing happens for an element that is not a frame here;
  // nothing loads when the frame's document references too many files.
  Document* LoadFrame(Element& frame, const std::string& url);
  // Closes the frame's document, if it has one.
  static void CloseFrame(Element& frame);

  // Ends the document before its view goes: the frames close, every
  // binding runs "detached" and the script binding hears of the closing.
  void Close();

  // Computes styles again and brings every element's bindings (behaviour,
  // script class, aspects) in line with them, frames included. The window
  // layer calls it after media changes.
  void Refresh();

  // Whether the document is parsing and expanding its files, before any of
  // its elements has a style.
  bool Building() const { return building; }

  // Mutation hooks, called by elements of this document.
  void Inserted(Node& node);
  void Removing(Node& node);
  void Changed(Element& element);

  Document(Environment& environment, std::string url);

private:
  // What one load takes: the files it fetches (the document with its sheets,
  // imports, scripts and includes, and those of the frames it builds on the
  // way) and the frame documents it builds.
  struct LoadBudget {
    int fetches = 0;
    int frames = 0;
    bool exceeded = false;
    // What the load parsed, by URL: its pages (a frame may show a page
    // again) and the parts it included (rebased on their URLs). A file that
    // comes again with the same text is kept as parsed the second time and
    // from then on comes as a copy, which costs less than parsing it again.
    struct Parsed {
      std::string text;
      std::vector<std::shared_ptr<Node>> nodes;  // kept from the second time
    };
    std::map<std::string, Parsed, std::less<>> pages, included;
    // The first read of each page's sheets, by the page's URL.
    std::map<std::string, SheetReader::Read, std::less<>> sheets;
  };

  // Builds the document; false when it ran out of its load's budget.
  bool Build(std::string_view html);
  void Expand(Element& element, int depth);
  // The nodes that parse(text) gives for the file at url, as the load parsed
  // them before.
  static std::vector<std::shared_ptr<Node>> Parse(std::map<std::string, LoadBudget::Parsed, std::less<>>& parsed,
                                                  const std::string& url, std::string_view text,
                                                  const std::function<std::vector<std::shared_ptr<Node>>()>& parse);
  // A copy of a parsed node and what lies below it, as parsing the same
  // markup again builds it.
  static std::shared_ptr<Node> CopyOfParsed(const Node& node);
  void CollectResources(Element& element);
  void LoadFrames(Element& element);
  void BindSubtree(Element& element);
  // Whether binding ran code of a behaviour or a script.
  bool Bind(Element& element);
  void Unbind(Element& element);
  std::optional<std::string> Fetch(const std::string& absoluteUrl, ResourceKind kind) const;

  Environment& environment;
  std::string url;
  std::shared_ptr<Element> root;
  Element* frame = nullptr;
  std::vector<Script> scripts;
  // Shared with the frames of the load that show the same page with the same sheets.
  std::shared_ptr<const StyleCollection> styles = std::make_shared<StyleCollection>();
  bool building = false;
  bool closed = false;
  LoadBudget* budget = nullptr;  // while building: the budget of the load this is part of
};

}  // namespace scrt::dom
