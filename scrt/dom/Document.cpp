#include "dom/Document.h"

#include "dom/Behavior.h"
#include "dom/HtmlParser.h"
#include "dom/Url.h"

namespace scrt::dom {
namespace {

// Includes and frames nest only so deep, so that a file including or
// framing itself ends. The shipped pages include nothing and lie one frame
// deep, in the page frame of the main document.
constexpr int kMaxIncludeDepth = 8;
constexpr int kMaxFrameDepth = 4;
// Within those depths a file referencing itself a few times would still be
// fetched and parsed exponentially often, so one load fetches at most this
// many files and builds at most this many frame documents, each a whole
// document to style. A shipped page's load fetches 28 files and builds no
// frame document (the page frame's scripts load each page as a load of its
// own); the bounds leave at least four times that. Every frame document a
// load builds before it is refused is built, bound and styled in vain, so
// the frame bound is kept near what pages use; a frame chain as deep as
// frames may nest still fits in it.
constexpr int kMaxLoadFetches = 128;
constexpr int kMaxLoadFrames = 4;

std::string Unquote(std::string text) {
  if (text.size() >= 2 && (text[0] == '"' || text[0] == '\'') && text.back() == text[0])
    return text.substr(1, text.size() - 2);
  return text;
}

// "Name url(file.js)", "Name", or "url(file.js) Name" in any order.
std::optional<ClassRef> ParseClassRef(const std::string& value) {
  if (value.empty()) return std::nullopt;  // what most elements have
  ClassRef ref;
  for (const std::string& part : SplitValue(value)) {
    if (ToLower(part).rfind("url(", 0) == 0 && part.back() == ')')
      ref.url = Unquote(Trim(std::string_view(part).substr(4, part.size() - 5)));
    else if (ref.name.empty())
      ref.name = Unquote(part);
  }
  if (ref.name.empty() || ref.name == "none") return std::nullopt;
  return ref;
}

std::vector<ClassRef> ParseClassList(const std::string& value) {
  std::vector<ClassRef> list;
  if (value.empty()) return list;
  for (const std::string& part : SplitTopLevel(value, ','))
    if (auto ref = ParseClassRef(part)) list.push_back(*ref);
  return list;
}

std::string BehaviorName(const std::string& value) {
  if (value.empty()) return {};
  std::vector<std::string> parts = SplitValue(value);
  if (parts.empty() || parts[0] == "none") return {};
  return parts[0];
}

// Calls f for the element and each element below it in its document, in
// document order.
template <typename F>
void ForEachElement(Element& e, const F& f) {
  f(e);
  for (const auto& c : e.Children())
    if (c->IsElement() && !static_cast<Element*>(c.get())->IsDocumentRoot())
      ForEachElement(*static_cast<Element*>(c.get()), f);
}

// The elements at or below element in its document that keep(e) takes,
// kept alive for a walk in which hooks may take them out.
template <typename Keep>
std::vector<std::shared_ptr<Element>> CollectElements(Element& element, const Keep& keep, std::size_t expected = 0) {
  std::vector<std::shared_ptr<Element>> out;
  out.reserve(expected);
  ForEachElement(element, [&](Element& e) {
    if (keep(e)) out.push_back(std::static_pointer_cast<Element>(e.shared_from_this()));
  });
  return out;
}

// All of them. The list is counted first: grown one by one it was moved to
// a new block several times in every walk.
std::vector<std::shared_ptr<Element>> CollectElements(Element& element) {
  std::size_t count = 0;
  ForEachElement(element, [&](Element&) { ++count; });
  return CollectElements(element, [](const Element&) { return true; }, count);
}

// References inside included markup are relative to the included file.
void Rebase(Node& node, const std::string& base) {
  if (!node.IsElement()) return;
  auto& e = static_cast<Element&>(node);
  for (const char* name : {"src", "href"}) {
    const std::string* v = e.FindAttribute(name);
    if (v && !v->empty() && (*v)[0] != '#') e.SetAttribute(name, ResolveUrl(base, *v));
  }
  for (const auto& c : e.Children()) Rebase(*c, base);
}

}  // namespace

Document::Document(Environment& environment, std::string url) : environment(environment), url(std::move(url)) {}

Document::~Document() {
  if (root && root->document == this) root->document = nullptr;
}

std::shared_ptr<Document> Document::Load(Environment& environment, const std::string& url) {
  if (!environment.Source()) return nullptr;
  std::optional<std::string> html = environment.Source()->Fetch(url, ResourceKind::Document);
  if (!html) return nullptr;
  return FromHtml(environment, url, *html);
}

std::shared_ptr<Document> Document::FromHtml(Environment& environment, const std::string& url, std::string_view html) {
  auto doc = std::make_shared<Document>(environment, url);
  if (doc->Build(html)) return doc;
  doc->Close();
  return nullptr;
}

std::string Document::Resolve(std::string_view reference) const { return ResolveUrl(url, reference); }

std::optional<std::string> Document::Fetch(const std::string& absoluteUrl, ResourceKind kind) const {
  if (!environment.Source()) return std::nullopt;
  if (budget && ++budget->fetches > kMaxLoadFetches) budget->exceeded = true;
  if (budget && budget->exceeded) return std::nullopt;
  return environment.Source()->Fetch(absoluteUrl, kind);
}

bool Document::Build(std::string_view html) {
  // A frame built while its parent builds is part of the parent's load.
  LoadBudget own;
  Document* parent = frame ? frame->OwnerDocument() : nullptr;
  budget = parent && parent->budget ? parent->budget : &own;
  building = true;
  root = std::static_pointer_cast<Element>(
      Parse(budget->pages, url, html, [&] { return std::vector<std::shared_ptr<Node>>{ParseDocument(html)}; }).front());
  root->document = this;
  if (frame) {
    frame->children.push_back(root);
    root->parent = frame;
  }
  Expand(*root, 0);
  // A document past its budget is refused below: its sheets and scripts,
  // which could only be fetched in vain, would never be used.
  if (!budget->exceeded) CollectResources(*root);
  // A frame's page and its sheets reach the frame and what lies below it.
  if (parent)
    frame->InvalidateStylesKeepingAncestors(*parent);
  else
    environment.InvalidateStyles();
  building = false;
  // A document past its load's budget is refused: none of its scripts run
  // and nothing of it binds. Frames can only find out once they have loaded.
  ScriptBinding* binding = environment.Binding();
  if (!budget->exceeded) {
    if (binding) binding->DocumentParsed(*this);
    BindSubtree(*root);
    LoadFrames(*root);
  }
  const bool complete = !budget->exceeded;
  budget = nullptr;
  if (!complete) return false;
  if (binding && !closed) binding->DocumentReady(*this);
  return true;
}

void Document::Expand(Element& element, int depth) {
  auto includes = CollectElements(element, [](const Element& e) { return e.Tag() == "include"; });
  for (const auto& inc : includes) {
    // A load past its budget is refused: what is left would be expanded in vain.
    if (budget->exceeded) return;
    if (!inc->Parent()) continue;
    Element* parent = inc->Parent();
    std::string src = inc->GetAttribute("src");
    std::vector<std::shared_ptr<Node>> nodes;
    if (!src.empty() && depth < kMaxIncludeDepth) {
      std::string absolute = Resolve(src);
      if (std::optional<std::string> text = Fetch(absolute, ResourceKind::Document))
        nodes = Parse(budget->included, absolute, *text, [&] {
          std::vector<std::shared_ptr<Node>> parsed = ParseFragment(*text);
          for (const auto& n : parsed) Rebase(*n, absolute);
          return parsed;
        });
    }
    std::size_t index = static_cast<std::size_t>(inc->Index());
    inc->Detach();
    for (const auto& n : nodes) {
      parent->Insert(n, index++);
      if (n->IsElement()) Expand(static_cast<Element&>(*n), depth + 1);
    }
  }
}

std::vector<std::shared_ptr<Node>> Document::Parse(
    std::map<std::string, LoadBudget::Parsed, std::less<>>& parsed, const std::string& fileUrl, std::string_view text,
    const std::function<std::vector<std::shared_ptr<Node>>()>& parse) {
  auto [it, first] = parsed.try_emplace(fileUrl);
  LoadBudget::Parsed& file = it->second;
  // Most files come once: the first time, the nodes are parsed for the caller alone.
  if (first || file.text != text) {
    file = {std::string(text), {}};
    return parse();
  }
  if (file.nodes.empty()) file.nodes = parse();
  std::vector<std::shared_ptr<Node>> nodes;
  nodes.reserve(file.nodes.size());
  for (const auto& n : file.nodes) nodes.push_back(CopyOfParsed(*n));
  return nodes;
}

std::shared_ptr<Node> Document::CopyOfParsed(const Node& node) {
  if (!node.IsElement()) {
    const auto& text = static_cast<const TextNode&>(node);
    return TextNode::Create(text.Data(), text.Type() == NodeType::Comment);
  }
  const auto& from = static_cast<const Element&>(node);
  std::shared_ptr<Element> copy = Element::Create(from.tag);
  copy->attributes = from.attributes;
  copy->inlineStyle = from.inlineStyle;
  copy->children.reserve(from.children.size());
  for (const auto& child : from.children) {
    copy->children.push_back(CopyOfParsed(*child));
    copy->children.back()->parent = copy.get();
  }
  return copy;
}

void Document::CollectResources(Element& element) {
  auto importer = [this](const std::string& sheet) { return Fetch(sheet, ResourceKind::StyleSheet); };
  auto earlier = budget->sheets.find(url);
  SheetReader sheets(earlier == budget->sheets.end() ? nullptr : &earlier->second, environment.Media(), importer);
  // Reading sheets and scripts runs no hook: the tree stays as it is.
  ForEachElement(element, [&](const Element& e) {
    const std::string& tag = e.Tag();
    if (tag == "style") {
      sheets.Add(e.Text(), url);
    } else if (tag == "link" && ToLower(e.GetAttribute("rel")) == "stylesheet" && e.HasAttribute("href")) {
      std::string sheetUrl = Resolve(e.GetAttribute("href"));
      if (std::optional<std::string> text = Fetch(sheetUrl, ResourceKind::StyleSheet)) sheets.Add(std::move(*text), sheetUrl);
    } else if (tag == "script") {
      std::string type = e.HasAttribute("type") ? ToLower(e.GetAttribute("type")) : "text/tiscript";
      if (type != "text/tiscript") return;
      if (e.HasAttribute("src")) {
        std::string scriptUrl = Resolve(e.GetAttribute("src"));
        if (std::optional<std::string> text = Fetch(scriptUrl, ResourceKind::Script))
          scripts.push_back({scriptUrl, type, *text});
      } else {
        scripts.push_back({url, type, e.Text()});
      }
    }
  });
  // A document refused for fetching too much keeps no rules, and leaves no
  // read for later frames of the page to share.
  if (budget->exceeded) return;
  SheetReader::Read read = sheets.Finish();
  styles = read.styles;
  if (earlier == budget->sheets.end()) budget->sheets.emplace(url, std::move(read));
}

void Document::LoadFrames(Element& element) {
  // Loading a frame runs its scripts, which may change the others.
  auto frames = CollectElements(element, [](const Element& e) { return e.Tag() == "frame"; });
  for (const auto& e : frames)
    if (!e->frameDocument && e->HasAttribute("src") && e->OwnerDocument() == this)
      LoadFrame(*e, Resolve(e->GetAttribute("src")));
}

Document* Document::LoadFrame(Element& frameElement, const std::string& frameUrl) {
  if (closed || frameElement.Tag() != "frame" || frameElement.OwnerDocument() != this) return nullptr;
  CloseFrame(frameElement);
  int depth = 0;
  for (const Document* d = this; d->frame; d = d->frame->OwnerDocument()) ++depth;
  if (depth >= kMaxFrameDepth) return nullptr;
  if (budget && ++budget->frames > kMaxLoadFrames) budget->exceeded = true;
  if (budget && budget->exceeded) return nullptr;
  std::optional<std::string> html = Fetch(frameUrl, ResourceKind::Document);
  if (!html) return nullptr;
  auto child = std::make_shared<Document>(environment, frameUrl);
  child->frame = &frameElement;
  frameElement.frameDocument = child;
  if (!child->Build(*html)) {
    CloseFrame(frameElement);
    return nullptr;
  }
  return child.get();
}

void Document::Close() {
  if (closed) return;
  closed = true;
  if (ScriptBinding* binding = environment.Binding()) binding->DocumentClosing(*this);
  std::vector<std::shared_ptr<Element>> all = CollectElements(*root);
  for (auto it = all.rbegin(); it != all.rend(); ++it) Unbind(**it);
}

void Document::CloseFrame(Element& frameElement) {
  std::shared_ptr<Document> child = frameElement.frameDocument;
  if (!child) return;
  child->Close();
  auto& kids = frameElement.children;
  for (auto it = kids.begin(); it != kids.end(); ++it) {
    if (it->get() == child->root.get()) {
      kids.erase(it);
      break;
    }
  }
  child->root->parent = nullptr;
  child->root->document = nullptr;
  child->frame = nullptr;
  frameElement.frameDocument.reset();
  child->environment.InvalidateStyles();
}

void Document::Refresh() {
  environment.InvalidateStyles();
  BindSubtree(*root);
  auto frames = CollectElements(*root, [](const Element& e) { return e.Tag() == "frame"; });
  for (const auto& e : frames)
    if (e->frameDocument) e->frameDocument->Refresh();
}

void Document::Inserted(Node& node) {
  if (building || !node.IsElement()) return;
  auto& element = static_cast<Element&>(node);
  BindSubtree(element);
  LoadFrames(element);
}

void Document::Removing(Node& node) {
  if (building || !node.IsElement()) return;
  std::vector<std::shared_ptr<Element>> all = CollectElements(static_cast<Element&>(node));
  for (auto it = all.rbegin(); it != all.rend(); ++it) Unbind(**it);
}

void Document::Changed(Element& element) {
  environment.InvalidateStyles();
  if (!building) BindSubtree(element);
}

void Document::BindSubtree(Element& element) {
  if (closed || element.OwnerDocument() != this) return;
  std::vector<std::shared_ptr<Element>> all = CollectElements(element);
  // The elements stay in this document, where they were collected, until a
  // binding runs code of a behaviour or a script, which may move them.
  bool ran = false;
  for (const auto& e : all)
    if (!ran || e->OwnerDocument() == this) ran = Bind(*e) || ran;
}

bool Document::Bind(Element& e) {
  ScriptBinding* binding = environment.Binding();
  // Each call below may run code that changes the element or moves it to
  // another document; from then on the style is read again every time, in
  // whichever document the element is.
  bool ran = false;
  auto style = [&]() -> const ComputedStyle& { return ran ? e.Style() : e.StyleIn(this); };
  std::string behavior = BehaviorName(style().Get("behavior"));
  if (behavior != e.behaviorName) {
    std::unique_ptr<Behavior> old = std::move(e.behavior);
    if (old) old->Detached(e);
    e.behaviorName = behavior;
    e.behavior = CreateBehavior(behavior);
    if (e.behavior) e.behavior->Attached(e);
    ran = old || e.behavior;
  }
  std::optional<ClassRef> prototype = ParseClassRef(style().Get("prototype"));
  if (prototype != e.prototype) {
    std::optional<ClassRef> old = e.prototype;
    e.prototype = prototype;
    if (binding && old) binding->DetachClass(e, *old);
    if (binding && prototype) binding->AttachClass(e, *prototype);
    ran = ran || binding;
  }
  std::vector<ClassRef> aspects = ParseClassList(style().Get("aspect"));
  for (auto it = e.aspects.begin(); it != e.aspects.end();)
    it = std::find(aspects.begin(), aspects.end(), *it) == aspects.end() ? e.aspects.erase(it) : it + 1;
  for (const ClassRef& a : aspects) {
    if (std::find(e.aspects.begin(), e.aspects.end(), a) != e.aspects.end()) continue;
    e.aspects.push_back(a);
    if (binding) binding->AttachAspect(e, a);
    ran = ran || binding;
  }
  return ran;
}

void Document::Unbind(Element& e) {
  CloseFrame(e);
  ScriptBinding* binding = environment.Binding();
  e.aspects.clear();
  if (std::optional<ClassRef> old = std::move(e.prototype)) {
    e.prototype.reset();
    if (binding) binding->DetachClass(e, *old);
  }
  if (std::unique_ptr<Behavior> old = std::move(e.behavior)) old->Detached(e);
  e.behaviorName.clear();
}

}  // namespace scrt::dom
