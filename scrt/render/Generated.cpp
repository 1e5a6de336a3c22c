// Generated content: the boxes that ::before and ::after rules put first
// and last among an element's children. A generated box has no element of
// its own, so hit tests, focus and damage count it as part of the element
// whose box holds it.
#include "render/Layout.h"

#include "dom/Node.h"

namespace scrt::render {
namespace {

// The text of a content value: its quoted strings joined ("" for none);
// other kinds of content (attr(), counters) show nothing.
std::string ContentText(const std::string& value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    char quote = value[i];
    if (quote != '"' && quote != '\'') continue;
    for (++i; i < value.size() && value[i] != quote; ++i) {
      if (value[i] == '\\' && i + 1 < value.size()) ++i;
      out += value[i];
    }
  }
  return out;
}

}  // namespace

void Layout::Generate(dom::Element& e, dom::PseudoElement which, Box& box, Box& inlines,
                      const std::function<void()>& endInlines) {
  const dom::ComputedStyle* computed = e.PseudoStyle(which);
  if (!computed) return;
  auto generated = std::make_unique<Box>();
  generated->style = ReadBoxStyle(*computed, &e.Style(), box.style.font.size, scale);
  const BoxStyle& style = generated->style;
  if (style.display == Display::None || style.collapsed) return;
  std::string text = ContentText(computed->Get("content"));
  if (!text.empty()) {
    dom::TextNode content(dom::NodeType::Text, text);
    CollectInline(*generated, content, generated->style);
  }

  if (style.display == Display::Inline && style.position != Position::Absolute && style.position != Position::Fixed) {
    // Inline content joins the words around it in the generated box's style.
    auto kept = std::make_unique<BoxStyle>(generated->style);
    for (InlineItem& item : generated->items) {
      item.style = kept.get();
      inlines.items.push_back(std::move(item));
    }
    inlines.inlineStyles.push_back(std::move(kept));
  } else if (style.display == Display::InlineBlock && style.position == Position::Static) {
    generated->atom = true;
    generated->parent = &inlines;
    inlines.items.push_back({"", false, false, nullptr, &generated->style, generated.get()});
    inlines.children.push_back(std::move(generated));
  } else {
    // A generated block draws on its element (a check box's tick): it stands
    // at the start edge, which its own offsets count from, whatever content
    // alignment the element passes to its children, unless margins of its
    // own place it.
    Length* sides = generated->style.margin;
    bool unplaced = sides[1].kind == Length::Px && sides[1].value == 0 && sides[3].kind == Length::Px && sides[3].value == 0;
    if (box.style.flow == Flow::Vertical && unplaced) sides[style.rtl ? 3 : 1] = Length{Length::Flex, 1};
    endInlines();
    generated->parent = &box;
    box.children.push_back(std::move(generated));
  }
}

}  // namespace scrt::render
