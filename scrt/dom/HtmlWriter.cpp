/*
 * Writes an element tree back as markup by appending to one output string. WriteElementTo and
 * WriteChildrenTo call each other through WriteNode, depth first, so the output follows document
 * order.
 */
#include "dom/HtmlWriter.h"

#include "dom/Entities.h"
#include "dom/HtmlParser.h"

namespace scrt::dom {
namespace {

void WriteNode(const Node& node, bool raw, std::string& out);

void WriteChildrenTo(const Element& e, std::string& out) {
  // Whether text is escaped depends on its parent, so the answer is found once here and passed
  // down to each child.
  bool raw = IsRawTextElement(e.Tag());
  for (const auto& c : e.Children()) WriteNode(*c, raw, out);
}

void WriteElementTo(const Element& e, std::string& out) {
  out += '<';
  out += e.Tag();
  for (const auto& [name, value] : e.Attributes()) {
    out += ' ';
    out += name;
    out += "=\"";
    out += EscapeHtml(value, true);
    out += '"';
  }
  out += '>';
  // Any children of a void element are left out along with the end tag.
  if (IsVoidElement(e.Tag())) return;
  // A frame's page is its own document, not part of the frame's markup.
  if (!e.FrameDocument()) WriteChildrenTo(e, out);
  out += "</";
  out += e.Tag();
  out += '>';
}

void WriteNode(const Node& node, bool raw, std::string& out) {
  switch (node.Type()) {
    case NodeType::Element: WriteElementTo(static_cast<const Element&>(node), out); break;
    case NodeType::Text: {
      const std::string& text = static_cast<const TextNode&>(node).Data();
      // The parser does not decode entities in scripts or styles, so escaping them here would
      // change their content.
      out += raw ? text : EscapeHtml(text, false);
      break;
    }
    // Comments are TextNode objects too, which makes this cast valid.
    case NodeType::Comment:
      out += "<!--";
      out += static_cast<const TextNode&>(node).Data();
      out += "-->";
      break;
  }
}

}  // namespace

std::string WriteElement(const Element& element) {
  std::string out;
  WriteElementTo(element, out);
  return out;
}

std::string WriteChildren(const Element& element) {
  std::string out;
  WriteChildrenTo(element, out);
  return out;
}

}  // namespace scrt::dom
