/*
 * Finds a node's index and owning document by following its parent link, and takes nodes out of
 * the tree while the document's removal hook may itself change that tree.
 */
#include "dom/Node.h"

#include "dom/Document.h"
#include "dom/Element.h"

namespace scrt::dom {

std::shared_ptr<TextNode> TextNode::Create(std::string text, bool comment) {
  return std::make_shared<TextNode>(comment ? NodeType::Comment : NodeType::Text, std::move(text));
}

int Node::Index() const {
  if (!parent) return -1;
  const auto& siblings = parent->children;
  for (std::size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return static_cast<int>(i);
  return -1;
}

// A text node or plain element is passed over; the first element upwards with a document set gives
// the answer.
Document* Node::OwnerDocument() const {
  const Node* n = this;
  while (n) {
    if (n->IsElement()) {
      auto* e = static_cast<const Element*>(n);
      if (e->document) return e->document;
    }
    n = n->parent;
  }
  return nullptr;
}

std::shared_ptr<Node> Node::Detach() {
  Element* p = parent;
  if (!p) return shared_from_this();
  // A document root leaves its frame only when the frame closes it.
  if (IsElement() && static_cast<Element*>(this)->IsDocumentRoot()) return nullptr;
  // Erasing the entry in the parent's children gives up the parent's share, so this one must exist
  // before the hooks run.
  std::shared_ptr<Node> self = shared_from_this();
  if (Document* doc = p->OwnerDocument()) doc->Removing(*this);
  // The hooks may have moved the node already.
  if (parent == p) {
    int i = Index();
    if (i >= 0) p->children.erase(p->children.begin() + i);
    parent = nullptr;
  }
  // The document is looked up again, as the hooks may have changed where p stands.
  if (Document* doc = p->OwnerDocument()) p->InvalidateStylesKeepingAncestors(*doc);
  return self;
}

}  // namespace scrt::dom
