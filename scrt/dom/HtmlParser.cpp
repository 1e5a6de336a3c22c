/*
 * Builds a node tree from markup in one forward pass. Run looks at the character at pos and hands
 * over to the routine for a comment, an end tag, a start tag or text, which moves pos past what it
 * took. New nodes go into the innermost open element, the last entry of the stack. ParseDocument
 * and ParseFragment each run a fresh Parser on a temporary container and then detach the result
 * from it.
 */
#include "dom/HtmlParser.h"

#include "dom/Strings.h"
#include "dom/Entities.h"

#include <cctype>

namespace scrt::dom {
namespace {

// The cast matters: isspace is undefined for negative values, which a plain char from 0x80 up can
// have.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Bytes from 0x80 up count, so names with UTF-8 characters beyond ASCII are not cut apart.
bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':' ||
         static_cast<unsigned char>(c) >= 0x80;
}

bool OneOf(std::string_view tag, std::initializer_list<std::string_view> tags) {
  for (std::string_view t : tags)
    if (tag == t) return true;
  return false;
}

// Block elements that end an open paragraph.
bool ClosesParagraph(std::string_view tag) {
  return OneOf(tag, {"p", "div", "ul", "ol", "table", "h1", "h2", "h3", "h4", "h5", "h6", "pre", "blockquote",
                     "section", "header", "footer", "form", "hr", "group"});
}

// The stack holds plain pointers while the tree under the container owns the elements, so the
// container must outlive the run. Entry 0 is the container itself; neither EndTag nor CloseImplied
// removes it, so Top has an element to return throughout the run.
class Parser {
public:
  explicit Parser(std::string_view text) : s(text) {}

  void Run(Element& container) {
    stack.push_back(&container);
    while (pos < s.size()) {
      if (s[pos] == '<') {
        if (s.compare(pos, 4, "<!--") == 0) {
          Comment();
        } else if (pos + 1 < s.size() && (s[pos + 1] == '!' || s[pos + 1] == '?')) {
          // A doctype or processing instruction leaves no node. Without a '>' the rest of the text
          // is dropped.
          std::size_t end = s.find('>', pos);
          pos = end == std::string_view::npos ? s.size() : end + 1;
        } else if (pos + 1 < s.size() && s[pos + 1] == '/') {
          EndTag();
        } else if (pos + 1 < s.size() && std::isalpha(static_cast<unsigned char>(s[pos + 1]))) {
          StartTag();
        } else {
          // The search starts at pos + 1 to step over this '<'; from pos it would find the same
          // character, take no text and loop forever.
          Text(s.find('<', pos + 1));  // a '<' that opens no tag is text
        }
      } else {
        Text(s.find('<', pos));
      }
    }
  }

private:
  Element& Top() { return *stack.back(); }

  void Text(std::size_t end) {
    if (end == std::string_view::npos) end = s.size();
    std::string_view raw = s.substr(pos, end - pos);
    pos = end;
    AppendText(DecodeEntities(raw));
  }

  void AppendText(std::string text) {
    if (text.empty()) return;
    Element& top = Top();
    // White space between the head's elements or around them says nothing.
    if ((top.Tag() == "html" || top.Tag() == "head") && Trim(text).empty()) return;
    const auto& kids = top.Children();
    // Text next to text joins the existing node: "a < b" arrives as "a " and "< b" but ends up as
    // one node.
    if (!kids.empty() && kids.back()->Type() == NodeType::Text) {
      auto* last = static_cast<TextNode*>(kids.back().get());
      last->SetData(last->Data() + text);
      return;
    }
    top.Append(TextNode::Create(std::move(text)));
  }

  void Comment() {
    std::size_t end = s.find("-->", pos + 4);
    std::size_t stop = end == std::string_view::npos ? s.size() : end;
    Top().Append(TextNode::Create(std::string(s.substr(pos + 4, stop - pos - 4)), true));
    pos = end == std::string_view::npos ? s.size() : end + 3;
  }

  std::string Name() {
    std::size_t start = pos;
    while (pos < s.size() && IsNameChar(s[pos])) ++pos;
    return ToLower(s.substr(start, pos - start));
  }

  void EndTag() {
    pos += 2;
    std::string name = Name();
    std::size_t end = s.find('>', pos);
    pos = end == std::string_view::npos ? s.size() : end + 1;
    // Searches from the innermost element outwards and closes everything inside the match as well.
    // With container, div, p and b open, "</div>" matches at index 1 and leaves just the
    // container. The loop ends before index 0.
    for (std::size_t i = stack.size(); i-- > 1;) {
      if (stack[i]->Tag() == name) {
        stack.resize(i);
        return;
      }
    }
  }

  std::string AttributeValue() {
    if (pos >= s.size()) return {};
    char q = s[pos];
    if (q == '"' || q == '\'') {
      std::size_t end = s.find(q, pos + 1);
      // A missing closing quote makes the value run to the end of the text.
      if (end == std::string_view::npos) end = s.size();
      std::string v = DecodeEntities(s.substr(pos + 1, end - pos - 1));
      pos = end == s.size() ? end : end + 1;
      return v;
    }
    // An unquoted value ends at white space or '>' only, so in "<a href=x/>" the slash belongs to
    // the value and the element stays open.
    std::size_t start = pos;
    while (pos < s.size() && !IsSpace(s[pos]) && s[pos] != '>') ++pos;
    return DecodeEntities(s.substr(start, pos - start));
  }

  void StartTag() {
    ++pos;
    auto element = Element::Create(Name());
    // Classes are gathered from ".name" shorthands and "class" attributes and set once after the
    // loop. For example <input|text.big(user) class="wide"> gives type "text", name "user" and
    // class "big wide".
    std::string classes;
    bool selfClosed = false;
    while (pos < s.size()) {
      while (pos < s.size() && IsSpace(s[pos])) ++pos;
      if (pos >= s.size()) break;
      char c = s[pos];
      if (c == '>') {
        ++pos;
        break;
      }
      if (c == '/') {
        ++pos;
        if (pos < s.size() && s[pos] == '>') {
          ++pos;
          selfClosed = true;
          break;
        }
        continue;
      }
      if (c == '#' || c == '.' || c == '|') {
        ++pos;
        std::size_t start = pos;
        while (pos < s.size() && IsNameChar(s[pos])) ++pos;
        std::string value(s.substr(start, pos - start));
        if (value.empty()) continue;
        if (c == '#') element->SetAttribute("id", value);
        if (c == '|') element->SetAttribute("type", value);
        if (c == '.') classes += (classes.empty() ? "" : " ") + value;
        continue;
      }
      if (c == '(') {
        std::size_t end = s.find(')', pos);
        if (end == std::string_view::npos) end = s.size();
        std::string value = Trim(s.substr(pos + 1, end - pos - 1));
        if (!value.empty()) element->SetAttribute("name", value);
        pos = end == s.size() ? end : end + 1;
        continue;
      }
      std::size_t start = pos;
      while (pos < s.size() && !IsSpace(s[pos]) && s[pos] != '=' && s[pos] != '>' &&
             !(s[pos] == '/' && pos + 1 < s.size() && s[pos + 1] == '>'))
        ++pos;
      std::string name = ToLower(s.substr(start, pos - start));
      // Skipping one character here keeps the outer loop moving, since an empty name has consumed
      // nothing.
      if (name.empty()) {  // a stray '=' or quote
        ++pos;
        continue;
      }
      while (pos < s.size() && IsSpace(s[pos])) ++pos;
      std::string value;
      if (pos < s.size() && s[pos] == '=') {
        ++pos;
        while (pos < s.size() && IsSpace(s[pos])) ++pos;
        value = AttributeValue();
      }
      // The first occurrence of an attribute counts.
      if (name == "class")
        classes += (classes.empty() ? "" : " ") + value;
      else if (!element->HasAttribute(name))
        element->SetAttribute(name, std::move(value));
    }
    if (!classes.empty()) element->SetAttribute("class", classes);

    const std::string tag = element->Tag();
    // This must come before Append, because it may pop the stack and so change which element Top
    // returns as the parent.
    CloseImplied(tag);
    Element* raw = element.get();
    Top().Append(element);
    // A void or self-closed element is not pushed, so what follows becomes its sibling.
    if (IsVoidElement(tag) || selfClosed) return;
    if (IsRawTextElement(tag)) return RawText(*raw);
    stack.push_back(raw);
  }

  // Each closeIf looks at the innermost open element alone and pops at most that one. In
  // "<li>a<li>b" the second tag closes the first item, while an "li" in a nested "ul" leaves the
  // outer item open because "ul" is on top.
  void CloseImplied(const std::string& tag) {
    auto closeIf = [&](std::initializer_list<std::string_view> open) {
      if (stack.size() > 1 && OneOf(Top().Tag(), open)) stack.pop_back();
    };
    if (tag == "li") closeIf({"li"});
    if (tag == "option") closeIf({"option"});
    if (tag == "td" || tag == "th") closeIf({"td", "th"});
    // The order counts: an open cell hides its row, so the cell has to go before the row can be
    // seen on top.
    if (tag == "tr") {
      closeIf({"td", "th"});
      closeIf({"tr"});
    }
    if (ClosesParagraph(tag)) closeIf({"p"});
  }

  // Takes everything from pos up to the element's own end tag and consumes that tag too, which is
  // why StartTag does not push the element. Other "</" sequences, such as "</b>" inside a script,
  // stay part of the text.
  void RawText(Element& element) {
    std::string close = "</" + element.Tag();
    std::size_t end = pos;
    while (true) {
      end = s.find("</", end);
      if (end == std::string_view::npos) break;
      if (ToLower(s.substr(end, close.size())) == close) break;
      end += 2;
    }
    if (end == std::string_view::npos) end = s.size();
    std::string text(s.substr(pos, end - pos));
    if (element.Tag() == "textarea" || element.Tag() == "title") text = DecodeEntities(text);
    if (!text.empty()) element.Append(TextNode::Create(std::move(text)));
    std::size_t gt = s.find('>', end);
    pos = gt == std::string_view::npos ? s.size() : gt + 1;
  }

  std::string_view s;
  std::size_t pos = 0;
  std::vector<Element*> stack;
};

}  // namespace

// The parser and the writer both ask this, so a tag added here gets no content when read and no
// children or end tag when written. The comparison is exact and expects lower case, which Name
// provides.
bool IsVoidElement(std::string_view tag) {
  return OneOf(tag, {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param", "source",
                     "track", "wbr", "frame", "include"});
}

bool IsRawTextElement(std::string_view tag) { return OneOf(tag, {"script", "style", "textarea", "title", "xmp"}); }

std::shared_ptr<Element> ParseDocument(std::string_view html) {
  auto container = Element::Create("#document");
  Parser(WithoutByteOrderMark(html)).Run(*container);
  std::shared_ptr<Element> root;
  for (const auto& n : container->Children()) {
    if (n->IsElement() && static_cast<Element*>(n.get())->Tag() == "html") {
      root = std::static_pointer_cast<Element>(n);
      break;
    }
  }
  if (root) {
    // Detaching keeps the root from pointing to a container that dies on return. Nodes beside
    // <html> go away with the container.
    root->Detach();
    return root;
  }
  root = Element::Create("html");
  while (!container->Children().empty()) root->Append(container->Children().front()->Detach());
  return root;
}

std::vector<std::shared_ptr<Node>> ParseFragment(std::string_view html) {
  auto container = Element::Create("#fragment");
  Parser(WithoutByteOrderMark(html)).Run(*container);
  // The list is copied first because Detach changes the container's children, which must not
  // happen while looping over them.
  std::vector<std::shared_ptr<Node>> nodes = container->Children();
  for (const auto& n : nodes) n->Detach();
  return nodes;
}

}  // namespace scrt::dom
