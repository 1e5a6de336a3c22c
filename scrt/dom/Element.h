// An element: tag, attributes, classes, states, children, inline style,
// handlers, the behaviours its style binds to it and a slot for the script
// binding's own object (which carries the element's expando fields).
#pragma once

#include "dom/ComputedStyle.h"
#include "dom/Declarations.h"
#include "dom/Event.h"
#include "dom/Node.h"
#include "dom/Scroll.h"
#include "dom/Selector.h"
#include "dom/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace scrt::dom {

class Behavior;
class Document;
class Transitions;

// Element states; the style sheets test them as pseudo-classes.
enum State : std::uint32_t {
  Checked = 1u << 0,
  Disabled = 1u << 1,
  Current = 1u << 2,
  Active = 1u << 3,
  Focus = 1u << 4,
  TabFocus = 1u << 5,
  Hover = 1u << 6,
  Expanded = 1u << 7,
};

// What the script binding hangs on an element: its wrapper object, expando
// fields and the instances of bound script classes. It lives exactly as long
// as the element, so expandos persist across detaching and re-inserting.
class ElementPeer {
public:
  virtual ~ElementPeer() = default;
};

// A script class named by a style sheet: `prototype: Name url(file.js)` or
// an `aspect` entry. The URL is absolute, resolved against the sheet.
struct ClassRef {
  std::string name;
  std::string url;
  bool operator==(const ClassRef& o) const { return name == o.name && url == o.url; }
  bool operator!=(const ClassRef& o) const { return !(*this == o); }
};

class Element : public Node {
public:
  using Attribute = std::pair<std::string, std::string>;

  static std::shared_ptr<Element> Create(std::string tag);
  ~Element() override;

  const std::string& Tag() const { return tag; }

  // Attributes, in the order the markup or the script gave them.
  const std::vector<Attribute>& Attributes() const { return attributes; }
  const std::string* FindAttribute(std::string_view name) const;
  std::string GetAttribute(std::string_view name) const;
  bool HasAttribute(std::string_view name) const { return FindAttribute(name) != nullptr; }
  void SetAttribute(std::string_view name, std::string value);
  void RemoveAttribute(std::string_view name);
  std::string Id() const { return GetAttribute("id"); }

  // Classes live in the "class" attribute, separated by white space.
  bool HasClass(std::string_view name) const;
  void AddClass(std::string_view name);
  void RemoveClass(std::string_view name);
  void ToggleClass(std::string_view name, bool on);

  bool HasState(State state) const { return (states & state) != 0; }
  std::uint32_t States() const { return states; }
  void SetState(State state, bool on);

  // Children, text nodes included.
  const std::vector<std::shared_ptr<Node>>& Children() const { return children; }
  std::vector<Element*> ChildElements() const;
  Element* FirstChildElement() const;
  Element* NextSiblingElement() const;
  Element* PreviousSiblingElement() const;
  // Appending or inserting a node that has a parent moves it.
  void Append(std::shared_ptr<Node> node);
  void Insert(std::shared_ptr<Node> node, std::size_t index);
  void Clear();

  // The concatenated text of all descendants; setting it replaces the children.
  std::string Text() const;
  void SetText(std::string_view text);
  std::string InnerHtml() const;
  std::string OuterHtml() const;
  void SetInnerHtml(std::string_view html);

  // Selection inside this element's document, below this element. A
  // selector may start with a combinator (":scope" is this element).
  Element* SelectFirst(std::string_view selector);
  std::vector<Element*> SelectAll(std::string_view selector);
  bool Matches(std::string_view selector) const;
  // The nearest element at or above this one that matches.
  Element* Closest(std::string_view selector);

  // The value the element's behaviour gives, else its text; setting the
  // value of a behaviour-less element sets its text.
  Value GetValue() const;
  void SetValue(const Value& value);

  // Inline style: the "style" attribute's declarations and what scripts set.
  const Declarations& InlineStyle() const { return inlineStyle; }
  void SetStyle(std::string_view property, std::string_view value);
  void ClearStyle(std::string_view property);
  // The cascaded values, computed again after any change that can alter them;
  // a reference taken before a change shows the old values until Style() is
  // asked again.
  const ComputedStyle& Style() const;
  // The same for an element of doc, known to the caller (who walks a
  // document's elements), without looking for the document first.
  const ComputedStyle& StyleIn(const Document* doc) const;
  // The cascaded value; empty when the property has none.
  std::string StyleValue(std::string_view property) const { return Style().Get(property); }
  // The style of the box generated before or after the element's content;
  // null when it has none. Follows changes as Style() does.
  const ComputedStyle* PseudoStyle(PseudoElement which) const;

  // Where the element stands scrolled, and whether it waits to be shown.
  ScrollState& Scroll() { return scroll; }
  const ScrollState& Scroll() const { return scroll; }

  // Handlers declared on this element, optionally for descendants that match a
  // selector (a document's handlers are declared on its root).
  int On(std::string type, std::string selector, EventHandler handler);
  void Off(int handlerId);

  // The script binding's object for this element.
  ElementPeer* Peer() const { return peer.get(); }
  void SetPeer(std::unique_ptr<ElementPeer> p) { peer = std::move(p); }

  // What the style sheets bound to the element.
  const std::optional<ClassRef>& Prototype() const { return prototype; }
  const std::vector<ClassRef>& Aspects() const { return aspects; }
  const std::string& BehaviorName() const { return behaviorName; }
  Behavior* GetBehavior() const { return behavior.get(); }

  // A `frame` element's document, while one is loaded.
  Document* FrameDocument() const { return frameDocument.get(); }
  // The root of a document's tree (also inside a frame).
  bool IsDocumentRoot() const { return document != nullptr; }
  // The element above this one inside the same document (none at its root).
  Element* ParentInDocument() const { return IsDocumentRoot() ? nullptr : Parent(); }

  explicit Element(std::string tag);

private:
  friend class Document;
  friend class Node;
  friend bool DispatchAt(Element& element, Event& event);

  struct Handler {
    int id;
    std::string type;
    std::optional<Selector> selector;  // none: the element's own handler
    bool valid;                        // false for a selector that does not parse
    EventHandler function;
  };

  void Changed();
  void ParseStyleAttribute();
  // The inline style changed in property.
  void InlineStyleChanged(std::string_view property);
  // Computes this element's style again by itself when the change reaches
  // no other element and no layout (a new transform or opacity); false when
  // the documents must be restyled.
  bool RestyleAlone(Document& doc);
  // Every style of the documents is computed again after a change of this
  // element's states or children, but the ancestors' styles stay.
  void InvalidateStylesKeepingAncestors(Document& doc);

  std::string tag;
  std::vector<Attribute> attributes;
  std::uint32_t states = 0;
  std::vector<std::shared_ptr<Node>> children;
  Declarations inlineStyle;
  std::vector<Handler> handlers;
  int nextHandlerId = 1;
  ScrollState scroll;
  std::unique_ptr<ElementPeer> peer;

  // Set by the document's binding pass.
  std::optional<ClassRef> prototype;
  std::vector<ClassRef> aspects;
  std::string behaviorName;
  std::unique_ptr<Behavior> behavior;

  Document* document = nullptr;             // set on a document's root
  std::shared_ptr<Document> frameDocument;  // set on a frame element

  mutable ComputedStyle style;
  mutable std::uint64_t styleGeneration = 0;
  mutable std::unique_ptr<Transitions> transitions;  // while the element has any
  mutable std::optional<ComputedStyle> generated[2];  // before, after
  mutable std::uint64_t generatedGeneration = 0;
};

}  // namespace scrt::dom
