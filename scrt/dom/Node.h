// A node of a document's tree. Nodes are shared-owned so that a script can
// keep an element alive while it is detached and insert it again later; the
// parent link is plain, cleared when the node leaves its parent.
#pragma once

#include <memory>
#include <string>

namespace scrt::dom {

class Document;
class Element;

enum class NodeType { Element, Text, Comment };

class Node : public std::enable_shared_from_this<Node> {
public:
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;
  virtual ~Node() = default;

  NodeType Type() const { return type; }
  bool IsElement() const { return type == NodeType::Element; }
  Element* Parent() const { return parent; }
  // Index among the parent's children, or -1 when detached.
  int Index() const;

  // The document whose tree holds this node: the nearest document root at or
  // above it. A frame's page has its own document, a detached node none.
  Document* OwnerDocument() const;

  // Takes the node out of its parent; the caller receives the ownership. A
  // document's root leaves its frame only when the frame closes: detaching
  // it gives nothing.
  std::shared_ptr<Node> Detach();

protected:
  explicit Node(NodeType type) : type(type) {}

private:
  friend class Document;
  friend class Element;
  const NodeType type;
  Element* parent = nullptr;
};

// Text and comments; both keep their characters as they stand in the markup
// after entities are decoded (comments are not decoded).
class TextNode : public Node {
public:
  static std::shared_ptr<TextNode> Create(std::string text, bool comment = false);
  const std::string& Data() const { return data; }
  void SetData(std::string text) { data = std::move(text); }

  TextNode(NodeType type, std::string text) : Node(type), data(std::move(text)) {}

private:
  std::string data;
};

}  // namespace scrt::dom
