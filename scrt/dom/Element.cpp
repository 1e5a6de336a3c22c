/*
 * Keeps the element tree with its attributes, inline declarations and event handlers, and computes
 * styles only when they are read. Parents own their children through shared pointers, while a
 * child points back with a plain one. A change is stored first and then reported to the owning
 * document, which may run behaviour or script code, so the element must be consistent by then;
 * outside a document it is just stored. A cached style is current while its generation equals the
 * environment's. Most changes move that number on for the whole tree, and narrower paths spare
 * styles that cannot have changed.
 */
#include "dom/Element.h"

#include "dom/Behavior.h"
#include "dom/Document.h"
#include "dom/HtmlParser.h"
#include "dom/HtmlWriter.h"
#include "dom/Selector.h"
#include "dom/StyleResolver.h"
#include "dom/Transitions.h"

#include <algorithm>

namespace scrt::dom {
namespace {

// Walks depth first, testing a child before what lies below it, so matches come in document order;
// e itself is not tested. With firstOnly, out must come in empty, since a filled out is what ends
// the walk.
void CollectMatches(const Element& e, const Selector& sel, const MatchScope& scope, std::vector<Element*>& out,
                    bool firstOnly) {
  for (const auto& child : e.Children()) {
    if (!child->IsElement()) continue;
    auto* c = static_cast<Element*>(child.get());
    if (c->IsDocumentRoot()) continue;  // a frame's page is a document of its own
    if (sel.Matches(*c, scope)) {
      out.push_back(c);
      if (firstOnly) return;
    }
    CollectMatches(*c, sel, scope, out, firstOnly);
    // The match was found deeper down; this passes the stop up through each level of the
    // recursion.
    if (firstOnly && !out.empty()) return;
  }
}

// A change to one of these goes on to Document::Changed, which binds the element and what lies
// below it again; for other properties new styles are enough.
bool IsBindingProperty(std::string_view p) {
  return p == "prototype" || p == "behavior" || p == "aspect" || p == "style-set";
}

// What moves or fades a laid-out box without laying anything out again.
bool IsCompositingProperty(std::string_view p) { return p == "transform" || p == "opacity"; }

// A value of another type gives an empty text, so SetValue with it leaves the element without
// children.
std::string ValueText(const Value& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  if (const auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  if (const auto* i = std::get_if<int>(&v)) return std::to_string(*i);
  return {};
}

}  // namespace

Element::Element(std::string tag) : Node(NodeType::Element), tag(ToLower(tag)) {}

std::shared_ptr<Element> Element::Create(std::string tag) { return std::make_shared<Element>(std::move(tag)); }

// Others may still hold a child, and its plain parent pointer would dangle once this element is
// gone.
Element::~Element() {
  for (auto& c : children) c->parent = nullptr;
}

const std::string* Element::FindAttribute(std::string_view name) const {
  for (const auto& a : attributes)
    if (a.first == name) return &a.second;
  return nullptr;
}

std::string Element::GetAttribute(std::string_view name) const {
  const std::string* v = FindAttribute(name);
  return v ? *v : std::string();
}

// Names are stored in lower case, which FindAttribute relies on, as it compares exactly. Setting
// the value an attribute already has ends early and costs no restyle.
void Element::SetAttribute(std::string_view rawName, std::string value) {
  std::string name = ToLower(rawName);
  auto it = std::find_if(attributes.begin(), attributes.end(), [&](const Attribute& a) { return a.first == name; });
  if (it != attributes.end()) {
    if (it->second == value) return;
    it->second = std::move(value);
  } else {
    attributes.emplace_back(name, std::move(value));
  }
  // The inline declarations must be renewed before Changed, which may bind at once and read the
  // style for it.
  if (name == "style") ParseStyleAttribute();
  Changed();
}

void Element::RemoveAttribute(std::string_view rawName) {
  std::string name = ToLower(rawName);
  auto it = std::find_if(attributes.begin(), attributes.end(), [&](const Attribute& a) { return a.first == name; });
  if (it == attributes.end()) return;
  attributes.erase(it);
  if (name == "style") ParseStyleAttribute();
  Changed();
}

// Replaces the whole inline block, including what SetStyle put there, as SetStyle does not write
// back to the attribute.
void Element::ParseStyleAttribute() { inlineStyle = Declarations::Parse(GetAttribute("style")); }

bool Element::HasClass(std::string_view name) const {
  const std::string* cls = FindAttribute("class");
  if (!cls) return false;
  for (const std::string& c : SplitValue(*cls))
    if (c == name) return true;
  return false;
}

void Element::AddClass(std::string_view name) {
  if (name.empty() || HasClass(name)) return;
  std::string cls = Trim(GetAttribute("class"));
  SetAttribute("class", cls.empty() ? std::string(name) : cls + " " + std::string(name));
}

// Drops every occurrence and joins the rest with single spaces: removing "a" from "a b a" leaves
// "b". Removing the last class leaves an empty attribute, not a missing one.
void Element::RemoveClass(std::string_view name) {
  if (!HasClass(name)) return;
  std::string out;
  for (const std::string& c : SplitValue(GetAttribute("class"))) {
    if (c == name) continue;
    if (!out.empty()) out += ' ';
    out += c;
  }
  SetAttribute("class", out);
}

void Element::ToggleClass(std::string_view name, bool on) { on ? AddClass(name) : RemoveClass(name); }

// States are bits in one word, so several can be on at once. A call that alters no bit ends early
// and keeps all the styles current.
void Element::SetState(State state, bool on) {
  std::uint32_t next = on ? (states | state) : (states & ~static_cast<std::uint32_t>(state));
  if (next == states) return;
  states = next;
  if (Document* doc = OwnerDocument()) InvalidateStylesKeepingAncestors(*doc);
}

std::vector<Element*> Element::ChildElements() const {
  std::vector<Element*> out;
  for (const auto& c : children)
    if (c->IsElement()) out.push_back(static_cast<Element*>(c.get()));
  return out;
}

Element* Element::FirstChildElement() const {
  for (const auto& c : children)
    if (c->IsElement()) return static_cast<Element*>(c.get());
  return nullptr;
}

// The root of a frame's page has the frame element as its parent but no siblings in its own
// document, hence the test for a document root.
Element* Element::NextSiblingElement() const {
  if (!Parent() || IsDocumentRoot()) return nullptr;
  const auto& s = Parent()->children;
  bool found = false;
  for (const auto& c : s) {
    if (found && c->IsElement()) return static_cast<Element*>(c.get());
    if (c.get() == this) found = true;
  }
  return nullptr;
}

Element* Element::PreviousSiblingElement() const {
  if (!Parent() || IsDocumentRoot()) return nullptr;
  Element* last = nullptr;
  for (const auto& c : Parent()->children) {
    if (c.get() == this) return last;
    if (c->IsElement()) last = static_cast<Element*>(c.get());
  }
  return nullptr;
}

void Element::Append(std::shared_ptr<Node> node) { Insert(std::move(node), children.size()); }

// Null, the element itself, one of its ancestors and a document root are refused silently; an
// index past the end appends. A move within one document and an arrival from elsewhere take
// separate paths.
void Element::Insert(std::shared_ptr<Node> node, std::size_t index) {
  if (!node) return;
  // An element cannot hold itself or one of its ancestors, which all have
  // children: a new or empty node needs no look upwards.
  if (node.get() == this) return;
  if (node->IsElement() && !static_cast<Element*>(node.get())->children.empty())
    for (const Element* p = Parent(); p; p = p->Parent())
      if (p == node.get()) return;
  if (node->IsElement() && static_cast<Element*>(node.get())->IsDocumentRoot()) return;
  Document* doc = OwnerDocument();
  if (Element* old = node->parent) {
    if (doc && old->OwnerDocument() == doc) {
      // A move inside one document keeps the bindings: no detach, no attach.
      int i = node->Index();
      // Taking the node out shifts the later children down by one. Moving a to index 2 in [a, b,
      // c] leaves [b, c] and index 1, giving [b, a, c]: still before c, as asked.
      if (old == this && i >= 0 && static_cast<std::size_t>(i) < index) --index;
      old->children.erase(old->children.begin() + i);
      node->parent = nullptr;
      index = std::min(index, children.size());
      children.insert(children.begin() + index, node);
      node->parent = this;
      // Rules may bind the element differently in its new place.
      if (node->IsElement()) doc->Changed(static_cast<Element&>(*node));
      return;
    }
    node->Detach();
  }
  index = std::min(index, children.size());
  children.insert(children.begin() + index, node);
  node->parent = this;
  if (doc) {
    // The styles are invalidated before the hook, which binds the new elements by their styles and
    // loads their frames; a node that was styled earlier could otherwise be bound by an outdated
    // one.
    InvalidateStylesKeepingAncestors(*doc);
    doc->Inserted(*node);
  }
}

// A frame's page is closed first, which takes its root out of the children. The rest is detached
// last to first from a copy, because detaching shrinks the list being walked.
void Element::Clear() {
  Document::CloseFrame(*this);
  std::vector<std::shared_ptr<Node>> old = children;
  for (auto it = old.rbegin(); it != old.rend(); ++it) (*it)->Detach();
}

// Comments are left out, but the text of a frame's page counts, as its root is a child here.
std::string Element::Text() const {
  std::string out;
  for (const auto& c : children) {
    if (c->Type() == NodeType::Text)
      out += static_cast<const TextNode*>(c.get())->Data();
    else if (c->IsElement())
      out += static_cast<const Element*>(c.get())->Text();
  }
  return out;
}

// An empty text adds no node, so the element ends up with no children at all.
void Element::SetText(std::string_view text) {
  Clear();
  if (!text.empty()) Append(TextNode::Create(std::string(text)));
}

std::string Element::InnerHtml() const { return WriteChildren(*this); }

std::string Element::OuterHtml() const { return WriteElement(*this); }

// Each top-level node is inserted by itself, with everything below it in place; inside a document
// it is bound before the next one arrives.
void Element::SetInnerHtml(std::string_view html) {
  Clear();
  for (auto& node : ParseFragment(html)) Append(std::move(node));
}

Element* Element::SelectFirst(std::string_view selector) {
  auto sel = Selector::Parse(selector);
  if (!sel) return nullptr;
  std::vector<Element*> out;
  CollectMatches(*this, *sel, MatchScope{nullptr, this}, out, true);
  return out.empty() ? nullptr : out.front();
}

std::vector<Element*> Element::SelectAll(std::string_view selector) {
  std::vector<Element*> out;
  if (auto sel = Selector::Parse(selector)) CollectMatches(*this, *sel, MatchScope{nullptr, this}, out, false);
  return out;
}

bool Element::Matches(std::string_view selector) const {
  auto sel = Selector::Parse(selector);
  return sel && sel->Matches(*this);
}

Element* Element::Closest(std::string_view selector) {
  auto sel = Selector::Parse(selector);
  if (!sel) return nullptr;
  for (Element* e = this; e; e = e->ParentInDocument())
    if (sel->Matches(*e)) return e;
  return nullptr;
}

Value Element::GetValue() const {
  if (behavior)
    if (std::optional<Value> v = behavior->GetValue(*this)) return *v;
  return Text();
}

// The behaviour has the first say; when it returns false, or there is none, the value becomes the
// element's text.
void Element::SetValue(const Value& value) {
  if (behavior && behavior->SetValue(*this, value)) return;
  SetText(ValueText(value));
}

// A blank value clears the property. The declarations are compared as a whole because a shorthand
// may set several longhands; writing what is already there costs no restyle.
void Element::SetStyle(std::string_view property, std::string_view value) {
  if (Trim(value).empty()) return ClearStyle(property);
  std::vector<Declaration> before = inlineStyle.Items();
  inlineStyle.Set(property, value);
  if (inlineStyle.Items() != before) InlineStyleChanged(property);
}

void Element::ClearStyle(std::string_view property) {
  std::vector<Declaration> before = inlineStyle.Items();
  inlineStyle.Remove(property);
  if (inlineStyle.Items() != before) InlineStyleChanged(property);
}

// Takes the cheapest way that suffices: this element's style alone, a new generation for the whole
// tree, or that and a new binding.
void Element::InlineStyleChanged(std::string_view property) {
  Document* doc = OwnerDocument();
  if (!doc) return;
  if (IsCompositingProperty(property) && RestyleAlone(*doc)) return;
  doc->Env().InvalidateStyles();
  if (IsBindingProperty(property)) doc->Changed(*this);
}

// Replaces this element's style within the current generation, so that all the other cached styles
// stay valid. True means the change is dealt with; on false nothing was altered and the caller
// must invalidate.
bool Element::RestyleAlone(Document& doc) {
  Environment& env = doc.Env();
  // A style of an older generation, or one that moves into place, waits for
  // the restyle of the whole tree.
  if (styleGeneration != env.StyleGeneration() || transitions) return false;
  ComputedStyle fresh = ComputeStyle(*this, &doc);
  // Starting a transition is left to StyleIn, which compares the former style with the new one.
  if (fresh.Has("transition")) return false;
  const auto& now = fresh.Values();
  const auto& was = style.Values();
  // Neither property passes to the children: their styles stay as they are.
  auto others = [](const auto& a, const auto& b) {
    for (const auto& [name, value] : a) {
      if (IsCompositingProperty(name)) continue;
      auto it = b.find(name);
      if (it == b.end() || it->second != value) return false;
    }
    return true;
  };
  // Both directions are needed: with {color} now and {color, width} before, the first finds
  // nothing amiss and only the second notices that width is gone.
  if (!others(now, was) || !others(was, now)) return false;
  if (now == was) return true;
  style = std::move(fresh);
  env.Composited(*this);
  return true;
}

// Must be called once the change is made, and only for changes that cannot affect an ancestor's
// style. Attribute changes go through Document::Changed instead, which spares no style.
void Element::InvalidateStylesKeepingAncestors(Document& doc) {
  // A document that is still being built computes no style yet; once it is
  // complete, the styles it reaches are invalidated at once (Document::Build).
  if (doc.Building()) return;
  Environment& env = doc.Env();
  const std::uint64_t was = env.StyleGeneration();
  env.InvalidateStyles();
  // A rule tests an element, its ancestors, its earlier siblings and theirs,
  // its later siblings' presence and its children's (":empty"), never what
  // lies deeper; styles pass downwards only. So a change of this element's
  // states or children reaches this element, what lies below it and below
  // its later siblings, never an ancestor. The ancestors keep their styles,
  // down from the root to the first that is not current or whose values
  // move with time in a transition.
  const Element* highest = nullptr;
  // Each hit replaces the one before, so highest ends as the one nearest the root, and every
  // ancestor above it is current and still.
  for (const Element* a = Parent(); a; a = a->Parent())
    if (a->styleGeneration != was || a->transitions) highest = a;
  // Suppose the generation goes from 7 to 8 for an item in list, body and root. If list has a
  // transition, body and root are marked 8, while list and the item stay at 7 and are computed
  // again when next read. Generated content moves on only if it was current too.
  for (const Element* a = highest ? highest->Parent() : Parent(); a; a = a->Parent()) {
    a->styleGeneration = env.StyleGeneration();
    if (a->generatedGeneration == was) a->generatedGeneration = env.StyleGeneration();
  }
}

const ComputedStyle& Element::Style() const { return StyleIn(OwnerDocument()); }

// Computes at most once per generation while in a document, and anew on every call outside one.
// The reference is to the cached member, whose contents the next computation replaces. doc must be
// the element's own document; callers that know it save the lookup.
const ComputedStyle& Element::StyleIn(const Document* doc) const {
  if (!doc) {
    style = ComputeStyle(*this, nullptr);
    // Zero marks a style that belongs to no document, so the next one computed in a document
    // counts as the first and starts no transition.
    styleGeneration = 0;
  } else if (styleGeneration != doc->Env().StyleGeneration()) {
    ComputedStyle fresh = ComputeStyle(*this, doc);
    // The first style is shown as it is; later ones may move into place.
    bool restyle = styleGeneration != 0;
    styleGeneration = doc->Env().StyleGeneration();
    if (restyle && !transitions && fresh.Has("transition")) transitions = std::make_unique<Transitions>();
    if (transitions) {
      // style still holds the former values here, which the transitions start from; fresh may
      // replace it only afterwards.
      transitions->Apply(const_cast<Element&>(*this), doc->Env(), style, fresh);
      // Without this the element would go on counting as moving, which bars it from RestyleAlone
      // and its ancestors from keeping their styles.
      if (transitions->Empty()) transitions.reset();
    }
    style = std::move(fresh);
  }
  return style;
}

// Null for an element outside a document or without that generated content. The pointer leads into
// the cache and holds only until the styles are computed again.
const ComputedStyle* Element::PseudoStyle(PseudoElement which) const {
  if (which == PseudoElement::None) return nullptr;
  Document* doc = OwnerDocument();
  if (!doc) return nullptr;
  // Both pseudo-elements share one generation number, so they must be computed together.
  if (generatedGeneration != doc->Env().StyleGeneration()) {
    generated[0] = ComputePseudoStyle(*this, *doc, PseudoElement::Before);
    generated[1] = ComputePseudoStyle(*this, *doc, PseudoElement::After);
    generatedGeneration = doc->Env().StyleGeneration();
  }
  const std::optional<ComputedStyle>& style = generated[which == PseudoElement::Before ? 0 : 1];
  return style ? &*style : nullptr;
}

// Ids count up for each element and are not reused, so an old id passed to Off cannot remove a
// newer handler.
int Element::On(std::string type, std::string selector, EventHandler handler) {
  int id = nextHandlerId++;
  std::optional<Selector> compiled;
  if (!selector.empty()) compiled = Selector::Parse(selector);
  // The flag tells a missing selector from a malformed one, as both leave compiled empty: it is
  // true for "" and for a selector that parses, false for one that does not. The handler is stored
  // and gets an id either way.
  handlers.push_back({id, std::move(type), compiled, selector.empty() || compiled, std::move(handler)});
  return id;
}

void Element::Off(int handlerId) {
  handlers.erase(std::remove_if(handlers.begin(), handlers.end(), [&](const Handler& h) { return h.id == handlerId; }),
                 handlers.end());
}

void Element::Changed() {
  if (Document* doc = OwnerDocument()) doc->Changed(*this);
}

}  // namespace scrt::dom
