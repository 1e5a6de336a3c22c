/*
 * Turns a document's styled elements into a tree of boxes and gives the boxes sizes and places in
 * device pixels. Run first builds the whole tree, gathering inline content into line-holding
 * boxes, then LayOut goes down it: a parent settles a child's width and, where it can, its height,
 * has the child laid out, and then sets the child's x and y relative to itself. Edges must be
 * resolved before a width or height is worked out from them, and measuring a box by its content
 * overwrites them, so they are resolved again afterwards. Absolute and fixed boxes wait until the
 * box that holds them has its size. Popups are built apart from the tree and laid out after it.
 */
#include "render/Layout.h"

#include "dom/Document.h"
#include "dom/Strings.h"
#include "render/Popup.h"
#include "render/Scrolling.h"

#include <algorithm>
#include <cmath>

namespace scrt::render {
namespace {

// Indexes into the four-sided arrays of a style, in the CSS order of top, right, bottom, left.
enum Side { Top = 0, Right = 1, Bottom = 2, Left = 3 };

// Bytes of 0x80 and above are no spaces here, so a UTF-8 no-break space stays inside its word.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// The weight of a margin that takes a share of free space: "*" lengths, and
// auto margins across a vertical flow (which centre a block).
double MarginWeight(const Length& l, bool autoCounts) {
  // The number before the star is the weight: margins of "2*" and "*" share 90 free pixels as 60
  // and 30.
  if (l.IsFlex()) return l.value;
  return autoCounts && l.IsAuto() ? 1 : 0;
}

}  // namespace

// Carries over what text needs from the box around it and leaves the rest at its defaults. Copying
// the whole style would apply the parent's padding, borders and sizes a second time inside it.
BoxStyle AnonymousStyle(const BoxStyle& parent) {
  BoxStyle s;
  s.display = Display::Block;
  s.rtl = parent.rtl;
  s.visible = parent.visible;
  s.font = parent.font;
  s.lineHeight = parent.lineHeight;
  s.lineHeightFactor = parent.lineHeightFactor;
  s.color = parent.color;
  s.underline = parent.underline;
  s.whiteSpace = parent.whiteSpace;
  s.textAlign = parent.textAlign;
  return s;
}

namespace {

// Elements that stand as blocks of their own whatever their display says; a document's root counts
// too, which makes a nested document one block of its frame.
bool Replaced(const dom::Element& e) { return e.Tag() == "img" || e.Tag() == "frame" || e.IsDocumentRoot(); }

bool OutOfFlow(const BoxStyle& s) { return s.position == Position::Absolute || s.position == Position::Fixed; }

// Inline-blocks join the inline content around them; see Layout::Build.
bool BlockLevel(const dom::Element& e, const BoxStyle& s) {
  return s.display == Display::Block || OutOfFlow(s) || Replaced(e);
}

// A forced break is neither a space nor an atom, so a lone br counts as text and keeps its line.
bool HasText(const Box& holder) {
  return std::any_of(holder.items.begin(), holder.items.end(),
                     [](const InlineItem& i) { return !i.space && !i.atom; });
}

// The boxes that place their absolute descendants: positioned ones and
// documents' roots; fixed ones belong to the root of their document, the
// view it shows in.
bool HoldsAbsolute(const Box& b) {
  // A popup is built without a parent, so it holds its own absolute descendants just as the root
  // does.
  return b.style.position != Position::Static || !b.parent || (b.element && b.element->IsDocumentRoot());
}
// Being positioned is not enough here, unlike in HoldsAbsolute.
bool HoldsFixed(const Box& b) { return !b.parent || (b.element && b.element->IsDocumentRoot()); }

}  // namespace

// How far content moves from the left or top edge when free pixels are left over. With 100 free,
// Center gives 50, End gives 100, or 0 right to left, and the default the reverse of End. Content
// that overflows stays at offset 0 in either direction. Vertical callers pass false for rtl.
double AlignOffset(Align align, double free, bool rtl) {
  if (free <= 0) return 0;
  switch (align) {
    case Align::Center: return free / 2;
    case Align::End: return rtl ? 0 : free;
    default: return rtl ? free : 0;
  }
}

// 144 dpi gives a scale of 1.5; a dpi of zero or less counts as 96. The scale is read from the
// member config, since c has been moved from, so config has to be declared before scale.
Layout::Layout(Config c) : config(std::move(c)), scale(config.dpi > 0 ? config.dpi / 96.0 : 1.0) {}

// Lays out the document for a view of width by height. Returns null when the root itself is not
// displayed, so the caller must be ready for no tree at all.
std::unique_ptr<Box> Layout::Run(dom::Element& root, double width, double height) {
  const dom::Element* parent = root.Parent();
  BoxStyle style = ReadBoxStyle(root.Style(), parent ? &parent->Style() : nullptr, 16 * scale, scale);
  if (style.display == Display::None || style.collapsed) return nullptr;
  popups.clear();
  std::unique_ptr<Box> box = Build(root, std::move(style), nullptr);
  box->fillsContainer = true;
  // The margins are needed for the next line: in a view 800 wide, margins of 8 leave the root 784,
  // placed at x 8.
  ResolveEdges(*box, width);
  LayOut(*box, std::max(0.0, width - box->margin.Horizontal()), std::max(0.0, height - box->margin.Vertical()));
  box->rect.x = box->margin.left;
  box->rect.y = box->margin.top;
  // From here on the boxes of the tree have their sizes and places, which later steps may read.
  LayOutPopups(*box, width, height);
  RevealRequested(*box);
  return box;
}

// Makes the box of e and, recursively, what is below it; no sizes are worked out yet. Inline
// children gather in a pending anonymous box, and a block-level child ends that run. The parent is
// null for the root and for popups. Boxes live on the heap, so pointers to them hold while their
// owners move.
std::unique_ptr<Box> Layout::Build(dom::Element& e, BoxStyle style, Box* parent) {
  auto box = std::make_unique<Box>();
  box->element = &e;
  box->parent = parent;
  box->style = std::move(style);
  const dom::Element* up = e.Parent();
  // A document's root and its body take the height of their container even when their height is
  // auto; see DefiniteHeight.
  box->fillsContainer = e.IsDocumentRoot() || (e.Tag() == "body" && up && up->IsDocumentRoot());
  if (e.Tag() == "img") {
    box->image = e.OwnerDocument() ? e.OwnerDocument()->Resolve(e.GetAttribute("src")) : e.GetAttribute("src");
    if (config.imageSize)
      if (std::optional<ImageSize> size = config.imageSize(box->image)) {
        // The image's own pixels are scaled like CSS pixels: at 144 dpi one 100 wide takes 150
        // device pixels.
        box->naturalWidth = size->width * scale;
        box->naturalHeight = size->height * scale;
      }
    // An image ends here: no children, generated content or lines are made for it.
    return box;
  }

  // Runs of inline content between block-level children become anonymous
  // boxes; a box with inline content only keeps it itself. Inline-blocks
  // stand in the lines of the text around them; without text around them
  // they are blocks of the flow, aligned as its children are.
  auto anonymous = std::make_unique<Box>();
  anonymous->style = AnonymousStyle(box->style);
  // Ends the pending run. With text in it, the anonymous box joins the children as a whole;
  // without, its spaces are dropped and its atoms become blocks. Two inline-blocks with white
  // space between them thus give two children and no line.
  auto flush = [&] {
    if (HasText(*anonymous)) {
      anonymous->parent = box.get();
      box->children.push_back(std::move(anonymous));
    } else {
      for (auto& atom : anonymous->children) {
        atom->atom = false;
        atom->parent = box.get();
        box->children.push_back(std::move(atom));
      }
    }
    // A fresh box is needed because the old one may now belong to the tree, where its items still
    // point at its style.
    anonymous = std::make_unique<Box>();
    anonymous->style = AnonymousStyle(box->style);
  };
  BuildField(e, *box);
  Generate(e, dom::PseudoElement::Before, *box, *anonymous, flush);
  for (const auto& node : e.Children()) {
    if (node->IsElement()) {
      auto& child = static_cast<dom::Element&>(*node);
      // Held on the heap because inline items keep a pointer to it: its address must stay the same
      // when CollectInline hands it to the holder.
      auto childStyle = std::make_unique<BoxStyle>(ReadBoxStyle(child.Style(), &e.Style(), box->style.font.size, scale));
      // A child that is not displayed leaves the run unbroken, so the text on both sides of it
      // still joins.
      if (childStyle->display == Display::None || childStyle->collapsed) continue;
      if (IsPopup(child)) {
        // A popup takes no part in the flow; it is kept beside the box it was found in. Building
        // it comes before the push, so a popup nested in another stands earlier in the list.
        if (PopupOpen(child)) popups.push_back({Build(child, std::move(*childStyle), nullptr), box.get()});
        continue;
      }
      if (BlockLevel(child, *childStyle)) {
        // What came before the block must enter the children first, or the order of the document
        // would be lost.
        flush();
        box->children.push_back(Build(child, std::move(*childStyle), box.get()));
        continue;
      }
      CollectInline(*anonymous, child, anonymous->style, std::move(childStyle));
      continue;
    }
    CollectInline(*anonymous, *node, anonymous->style);
  }
  Generate(e, dom::PseudoElement::After, *box, *anonymous, flush);
  // Without block children the box keeps its lines itself, as long as there is text or nothing but
  // spaces. Atoms without text go to flush instead and become blocks.
  if (box->children.empty() && (HasText(*anonymous) || anonymous->children.empty())) {
    box->items = std::move(anonymous->items);
    box->inlineStyles = std::move(anonymous->inlineStyles);
    // The anonymous box dies when this method returns, so items that point at its style are turned
    // to the box's own. Items from inline elements point into inlineStyles, which has moved along
    // with them.
    for (InlineItem& item : box->items)
      if (item.style == &anonymous->style) item.style = &box->style;
    for (auto& atom : anonymous->children) {
      // The atoms' parent was the anonymous box too and has to change for the same reason.
      atom->parent = box.get();
      box->children.push_back(std::move(atom));
    }
  } else {
    flush();
  }
  return box;
}

// Appends node's words, spaces, breaks and atoms to holder in document order. Items store the
// address of style, so it must live as long as they do. The caller passes own when it has already
// read the element's style; deeper elements come without it and are read here.
void Layout::CollectInline(Box& holder, dom::Node& node, const BoxStyle& style, std::unique_ptr<BoxStyle> own) {
  if (node.Type() == dom::NodeType::Comment) return;
  if (node.Type() == dom::NodeType::Text) {
    const std::string& text = static_cast<dom::TextNode&>(node).Data();
    dom::Element* owner = node.Parent();
    bool preserve = style.whiteSpace == WhiteSpace::Pre || style.whiteSpace == WhiteSpace::PreWrap;
    std::size_t i = 0;
    while (i < text.size()) {
      // In preserved text a newline is a break of its own, and the space runs below stop before
      // it.
      if (preserve && text[i] == '\n') {
        holder.items.push_back({"", false, true, owner, &style});
        ++i;
      } else if (IsSpace(text[i])) {
        std::size_t j = i;
        while (j < text.size() && IsSpace(text[j]) && !(preserve && text[j] == '\n')) ++j;
        std::string spaces = preserve ? text.substr(i, j - i) : " ";
        // Collapsing looks at the last item of the holder, not of this text, so it works across
        // elements: "a " followed by an inline " b" gives "a", one space, "b".
        if (!preserve && !holder.items.empty() && holder.items.back().space) {
          i = j;
          continue;
        }
        holder.items.push_back({spaces, true, false, owner, &style});
        i = j;
      } else {
        std::size_t j = i;
        while (j < text.size() && !IsSpace(text[j])) ++j;
        holder.items.push_back({text.substr(i, j - i), false, false, owner, &style});
        i = j;
      }
    }
    return;
  }
  auto& e = static_cast<dom::Element&>(node);
  if (e.Tag() == "br") {
    // The break takes the style around it, not one of its own.
    holder.items.push_back({"", false, true, &e, &style});
    return;
  }
  // An inline element lends its style to its text.
  if (!own)
    own = std::make_unique<BoxStyle>(
        ReadBoxStyle(e.Style(), e.Parent() ? &e.Parent()->Style() : nullptr, style.font.size, scale));
  if (own->display == Display::None || own->collapsed) return;
  if (own->display == Display::InlineBlock && !OutOfFlow(*own) && !Replaced(e)) {
    // Its parent is the holder for now; Build changes that if the holder is given up.
    std::unique_ptr<Box> atom = Build(e, std::move(*own), &holder);
    atom->atom = true;
    // The item is made before the atom is moved away, for afterwards atom would be null. The box
    // itself keeps its address.
    holder.items.push_back({"", false, false, &e, &atom->style, atom.get()});
    holder.children.push_back(std::move(atom));
    return;
  }
  // The pointer is taken before own is given to the holder, which keeps the style alive for the
  // items made from the children below.
  const BoxStyle* kept = own.get();
  holder.inlineStyles.push_back(std::move(own));
  for (const auto& child : e.Children()) CollectInline(holder, *child, *kept);
}

// Sets margin, padding and border from the style. Percentages refer to the container's width on
// the vertical sides too. Padding is held at 0 or more while margins may be negative. A margin
// that resolves to no length counts as 0 here; the flows hand out its share of free space later.
void Layout::ResolveEdges(Box& box, double containerWidth) {
  const BoxStyle& s = box.style;
  double em = s.font.size;
  auto px = [&](const Length& l) {
    double out = 0;
    return l.Resolve(scale, em, &containerWidth, out) ? std::max(0.0, out) : 0.0;
  };
  auto margin = [&](const Length& l) {
    double out = 0;
    return l.Resolve(scale, em, &containerWidth, out) ? out : 0.0;
  };
  box.margin = {margin(s.margin[Top]), margin(s.margin[Right]), margin(s.margin[Bottom]), margin(s.margin[Left])};
  box.padding = {px(s.padding[Top]), px(s.padding[Right]), px(s.padding[Bottom]), px(s.padding[Left])};
  box.border = {s.border[Top].width, s.border[Right].width, s.border[Bottom].width, s.border[Left].width};
}

// A factor goes first, then a length above 0, then the larger of 1.2 times the font size and the
// font's own height. For a 20 pixel font a factor of 1.5 gives 30; with neither set and a font 23
// high it is 24.
double Layout::LineHeight(const BoxStyle& s) {
  if (s.lineHeightFactor > 0) return s.lineHeightFactor * s.font.size;
  double out = 0;
  double base = s.font.size;
  if (s.lineHeight.Resolve(scale, s.font.size, &base, out) && out > 0) return out;
  return std::max(s.font.size * 1.2, config.metrics->Metrics(s.font).Height());
}

// The width, padding and border included but margins not, that the box takes when nothing limits
// it, or with minimum set the least its lines can do with. The container's width is not known
// here, so edges are resolved against 0. This overwrites the edges of the box and of those
// measured below it: a caller that goes on to use them must resolve them again.
double Layout::MaxContent(Box& box, bool minimum) {
  ResolveEdges(box, 0);
  const BoxStyle& s = box.style;
  double pb = box.padding.Horizontal() + box.border.Horizontal();
  double fixed = 0;
  if (s.width.Resolve(scale, s.font.size, nullptr, fixed)) return s.borderBox ? fixed : fixed + pb;
  double content = 0;
  if (!box.image.empty()) {
    content = box.naturalWidth;
  } else if (!box.items.empty()) {
    content = InlineExtent(box, minimum);
  } else {
    double spacing = 0;
    s.spacing.Resolve(scale, s.font.size, nullptr, spacing);
    int count = 0;
    for (auto& child : box.children) {
      if (!child->InFlow()) continue;
      double w = MaxContent(*child, minimum) + child->margin.Horizontal();
      // Side by side the children add up, otherwise the widest decides: 50 and 70 with a spacing
      // of 10 give 130 in a horizontal flow and 70 in others.
      if (s.flow == Flow::Horizontal) {
        content += w + (count > 0 ? spacing : 0);
      } else {
        content = std::max(content, w);
      }
      ++count;
    }
  }
  double w = content + pb;
  double limit = 0;
  // The minimum is applied after the maximum, so it wins when the two conflict.
  if (s.maxWidth.Resolve(scale, s.font.size, nullptr, limit)) w = std::min(w, s.borderBox ? limit : limit + pb);
  if (s.minWidth.Resolve(scale, s.font.size, nullptr, limit)) w = std::max(w, s.borderBox ? limit : limit + pb);
  return w;
}

// Takes and returns a width with padding and border. A limit on the content has them added first:
// a max-width of 100 with 20 of padding and border allows 120. The minimum wins over the maximum,
// and the result is at least the padding and border. The edges must be resolved already.
double Layout::ClampWidth(const Box& box, double w, double available) {
  const BoxStyle& s = box.style;
  double pb = s.borderBox ? 0 : box.padding.Horizontal() + box.border.Horizontal();
  double limit = 0;
  if (s.maxWidth.Resolve(scale, s.font.size, &available, limit)) w = std::min(w, limit + pb);
  if (s.minWidth.Resolve(scale, s.font.size, &available, limit)) w = std::max(w, limit + pb);
  return std::max(w, box.padding.Horizontal() + box.border.Horizontal());
}

// Works as ClampWidth does. Without a containerHeight the limits are resolved with no base for
// percentages.
double Layout::ClampHeight(const Box& box, double h, std::optional<double> containerHeight) {
  const BoxStyle& s = box.style;
  double pb = s.borderBox ? 0 : box.padding.Vertical() + box.border.Vertical();
  const double* base = containerHeight ? &*containerHeight : nullptr;
  double limit = 0;
  if (s.maxHeight.Resolve(scale, s.font.size, base, limit)) h = std::min(h, limit + pb);
  if (s.minHeight.Resolve(scale, s.font.size, base, limit)) h = std::max(h, limit + pb);
  return std::max(h, box.padding.Vertical() + box.border.Vertical());
}

// The width of the box, padding and border included, in a container of the given width; it leaves
// the edges resolved against that width. With 300 available and margins of 10 on both sides, a
// filling box gets 280. A width of 50% gets 150, and such a set width is not cut to the room left,
// while one measured by content is.
double Layout::UsedWidth(Box& box, double available, bool fill) {
  ResolveEdges(box, available);
  const BoxStyle& s = box.style;
  double pb = box.padding.Horizontal() + box.border.Horizontal();
  double room = std::max(0.0, available - box.margin.Horizontal());
  double w = 0;
  if (s.width.Resolve(scale, s.font.size, &available, w)) {
    if (!s.borderBox) w += pb;
  } else if (s.width.IsFlex()) {
    w = room;
  } else if (s.width.IsIntrinsic()) {
    w = std::min(MaxContent(box, s.width.kind == Length::MinContent), room);
    // The measuring resolved the edges against 0; without this a padding of 10% would be gone.
    ResolveEdges(box, available);
  } else if (fill || box.fillsContainer || s.display == Display::Block) {
    w = room;
  } else {
    w = std::min(MaxContent(box, false), room);
    ResolveEdges(box, available);
  }
  return ClampWidth(box, w, available);
}

// The height, padding and border included, if it is known before the content is laid out; nothing
// when the content must decide. A star height, or an auto one on a filling box, is known only if
// the container's height is. Call it after the edges are resolved.
std::optional<double> Layout::DefiniteHeight(Box& box, std::optional<double> ch) {
  const BoxStyle& s = box.style;
  double pb = box.padding.Vertical() + box.border.Vertical();
  double h = 0;
  const double* base = ch ? &*ch : nullptr;
  if (s.height.Resolve(scale, s.font.size, base, h)) return ClampHeight(box, s.borderBox ? h : h + pb, ch);
  if ((s.height.IsFlex() || (s.height.IsAuto() && box.fillsContainer)) && ch)
    return ClampHeight(box, std::max(0.0, *ch - box.margin.Vertical()), ch);
  return std::nullopt;
}

// Lays out the inside of the box for a width and, if given, a height, both with padding and
// border. It sets the size but not the place, which is the caller's to set. It may run twice on
// one box, so what an earlier run left in text and baseline is cleared first.
void Layout::LayOut(Box& box, double width, std::optional<double> height) {
  box.rect.w = width;
  box.text.clear();
  box.baseline = -1;
  double cw = std::max(0.0, width - box.border.Horizontal() - box.padding.Horizontal());
  std::optional<double> ch;
  if (height) ch = std::max(0.0, *height - box.border.Vertical() - box.padding.Vertical());
  double content = 0;
  if (!box.image.empty()) {
    // The picture keeps its proportions: one of 400 by 200 in a content width of 100 gets a height
    // of 50.
    content = box.naturalWidth > 0 ? box.naturalHeight * cw / box.naturalWidth : 0;
  } else if (!box.items.empty()) {
    content = LayOutLines(box, cw);
  } else if (box.style.flow == Flow::Horizontal) {
    content = LayOutHorizontal(box, cw, ch);
  } else if (box.style.flow == Flow::Stack) {
    content = LayOutStack(box, cw, ch);
  } else {
    content = LayOutVertical(box, cw, ch);
  }
  // A given height is taken as it is; callers apply the limits beforehand where they want them.
  box.rect.h = height ? *height : ClampHeight(box, content + box.padding.Vertical() + box.border.Vertical(), std::nullopt);
  // Only now does the box have the size that right and bottom offsets are measured from.
  if (HoldsAbsolute(box)) LayOutAbsolute(box);
  ApplyScroll(box, content);
}

// Stacks the children downwards in three steps: measure those with heights of their own, share
// what is left among the star heights, margins and spacing, then place them all. Returns the
// height used, margins and gaps included. Neighbouring margins add up; they do not collapse.
double Layout::LayOutVertical(Box& box, double cw, std::optional<double> ch) {
  const BoxStyle& s = box.style;
  double spacing = 0;
  s.spacing.Resolve(scale, s.font.size, &cw, spacing);
  std::vector<Box*> flow = box.InFlowChildren();

  double fixed = 0, weights = 0;
  for (std::size_t i = 0; i < flow.size(); ++i) {
    Box& c = *flow[i];
    double w = UsedWidth(c, cw, c.element == nullptr);
    if (c.style.height.IsFlex()) {
      // Its height depends on all the others, so just the width is noted for the second step.
      weights += c.style.height.value;
      c.rect.w = w;
      c.rect.h = 0;
    } else {
      LayOut(c, w, DefiniteHeight(c, ch));
      fixed += c.rect.h;
    }
    fixed += c.margin.Vertical();
    weights += MarginWeight(c.style.margin[Top], false) + MarginWeight(c.style.margin[Bottom], false);
    if (i > 0) {
      fixed += spacing;
      weights += FlexWeight(s.spacing);
    }
  }
  // With a height of 400, 100 of it fixed, and weights of 1 and 2, the unit is 100. Without a
  // height, or when the content overflows, the unit is 0 and star heights fall back to their
  // content.
  double free = ch ? *ch - fixed : 0;
  double unit = free > 0 && weights > 0 ? free / weights : 0;
  for (Box* c : flow)
    if (c->style.height.IsFlex()) {
      if (unit > 0) LayOut(*c, c->rect.w, ClampHeight(*c, c->style.height.value * unit, ch));
      else LayOut(*c, c->rect.w, std::nullopt);
      if (unit > 0) free -= c->rect.h;
    }

  double y = box.border.top + box.padding.top;
  // Alignment applies just when no weight claims the free space, which would otherwise be spent
  // twice.
  if (weights <= 0) y += AlignOffset(s.verticalAlign.value_or(Align::Start), free, false);
  double total = 0;
  for (std::size_t i = 0; i < flow.size(); ++i) {
    Box& c = *flow[i];
    if (i > 0) {
      double gap = spacing + FlexWeight(s.spacing) * unit;
      y += gap;
      total += gap;
    }
    double top = c.margin.top + MarginWeight(c.style.margin[Top], false) * unit;
    double bottom = c.margin.bottom + MarginWeight(c.style.margin[Bottom], false) * unit;
    double leftover = cw - c.rect.w - c.margin.Horizontal();
    double wl = MarginWeight(c.style.margin[Left], true), wr = MarginWeight(c.style.margin[Right], true);
    double x = box.border.left + box.padding.left + c.margin.left;
    // The margins take the leftover if one has a star or both are auto; a single auto margin
    // leaves the child to the alignment. With 90 left over, "2*" and "*" move the child by 60.
    if (leftover > 0 && wl + wr > 0 && (c.style.margin[Left].IsFlex() || c.style.margin[Right].IsFlex() ||
                                        (c.style.margin[Left].IsAuto() && c.style.margin[Right].IsAuto()))) {
      x += leftover * wl / (wl + wr);
    } else {
      Align a = s.horizontalAlign.value_or(s.textAlign);
      x += AlignOffset(a, leftover, s.rtl);
    }
    c.rect.x = x;
    c.rect.y = y + top;
    // The cursor moves on by the unshifted place, so a relative shift does not push the boxes that
    // follow.
    Offset(c);
    y += top + c.rect.h + bottom;
    total += top + c.rect.h + bottom;
  }
  return total;
}

// Sets the children side by side: widths first, then heights, which depend on them, then places.
// Returns the height of the row.
double Layout::LayOutHorizontal(Box& box, double cw, std::optional<double> ch) {
  const BoxStyle& s = box.style;
  double spacing = 0;
  s.spacing.Resolve(scale, s.font.size, &cw, spacing);
  std::vector<Box*> flow = box.InFlowChildren();

  std::vector<double> widths(flow.size());
  double fixed = 0, weights = 0;
  for (std::size_t i = 0; i < flow.size(); ++i) {
    Box& c = *flow[i];
    ResolveEdges(c, cw);
    if (c.style.width.IsFlex()) {
      weights += c.style.width.value;
    } else {
      widths[i] = UsedWidth(c, cw, false);
      // UsedWidth lets an auto block fill the container; in a row it takes its content's width
      // instead, so that its neighbours have room.
      if (c.style.width.IsAuto() && c.style.display == Display::Block && !c.fillsContainer)
        widths[i] = ClampWidth(c, std::min(MaxContent(c, false), std::max(0.0, cw - c.margin.Horizontal())), cw);
      ResolveEdges(c, cw);
      fixed += widths[i];
    }
    fixed += c.margin.Horizontal();
    weights += MarginWeight(c.style.margin[Left], false) + MarginWeight(c.style.margin[Right], false);
    if (i > 0) {
      fixed += spacing;
      weights += FlexWeight(s.spacing);
    }
  }
  double free = cw - fixed;
  double unit = free > 0 && weights > 0 ? free / weights : 0;
  for (std::size_t i = 0; i < flow.size(); ++i) {
    Box& c = *flow[i];
    if (!c.style.width.IsFlex()) continue;
    // A star width gets its share within its limits: 300 free with weights of 1 and 2 gives 100
    // and 200. With nothing free it is as wide as its content.
    widths[i] = unit > 0 ? ClampWidth(c, c.style.width.value * unit, cw) : MaxContent(c, false);
    ResolveEdges(c, cw);
    if (unit > 0) free -= widths[i];
  }

  // Heights: the definite ones first; "*" fills the row, which is as high as
  // the box or, without a height, as its highest child and its min-height.
  double row = ch ? *ch : 0;
  double least = 0;
  // The row is measured inside padding and border, so a min-height that includes them has them
  // taken off.
  if (!ch && s.minHeight.Resolve(scale, s.font.size, nullptr, least))
    row = std::max(0.0, s.borderBox ? least - box.padding.Vertical() - box.border.Vertical() : least);
  for (std::size_t i = 0; i < flow.size(); ++i) {
    Box& c = *flow[i];
    LayOut(c, widths[i], DefiniteHeight(c, ch));
    if (!ch) row = std::max(row, c.rect.h + c.margin.Vertical());
  }
  // Without a height of its own the row is known just now, so the star heights are laid out a
  // second time: in a row of 70, a child with margins of 5 above and below becomes 60 high.
  if (!ch)
    for (std::size_t i = 0; i < flow.size(); ++i)
      if (flow[i]->style.height.IsFlex()) LayOut(*flow[i], widths[i], std::max(0.0, row - flow[i]->margin.Vertical()));

  // The cursor runs from the flow's start edge: the right one right to left.
  double cursor = weights <= 0 ? AlignOffset(s.horizontalAlign.value_or(Align::Start), free, false) : 0;
  double ox = box.border.left + box.padding.left, oy = box.border.top + box.padding.top;
  for (std::size_t i = 0; i < flow.size(); ++i) {
    Box& c = *flow[i];
    if (i > 0) cursor += spacing + FlexWeight(s.spacing) * unit;
    double left = c.margin.left + MarginWeight(c.style.margin[Left], false) * unit;
    double right = c.margin.right + MarginWeight(c.style.margin[Right], false) * unit;
    // Right to left, the margin met first is the right one.
    cursor += s.rtl ? right : left;
    // Measured back from the right edge: in a width of 300 with the cursor at 10, a child 50 wide
    // stands 240 from the content's left edge.
    c.rect.x = s.rtl ? ox + cw - cursor - c.rect.w : ox + cursor;
    cursor += c.rect.w + (s.rtl ? left : right);
    double leftover = row - c.rect.h - c.margin.Vertical();
    double wt = MarginWeight(c.style.margin[Top], false), wb = MarginWeight(c.style.margin[Bottom], false);
    double y = oy + c.margin.top;
    if (leftover > 0 && wt + wb > 0) y += leftover * wt / (wt + wb);
    else y += AlignOffset(s.verticalAlign.value_or(Align::Start), leftover, false);
    c.rect.y = y;
    Offset(c);
  }
  return row;
}

// Lays the children over one another, each placed in the same content box without regard to its
// siblings. The tallest, with its margins, gives the height.
double Layout::LayOutStack(Box& box, double cw, std::optional<double> ch) {
  const BoxStyle& s = box.style;
  double ox = box.border.left + box.padding.left, oy = box.border.top + box.padding.top;
  double tallest = 0;
  for (auto& child : box.children) {
    if (!child->InFlow()) continue;
    Box& c = *child;
    double w = UsedWidth(c, cw, c.element == nullptr);
    std::optional<double> h = DefiniteHeight(c, ch);
    // Layers of a stack fill it unless they say otherwise.
    if (!h && ch && c.style.height.IsAuto()) h = ClampHeight(c, std::max(0.0, *ch - c.margin.Vertical()), ch);
    LayOut(c, w, h);
    double leftover = cw - c.rect.w - c.margin.Horizontal();
    c.rect.x = ox + c.margin.left + AlignOffset(s.horizontalAlign.value_or(s.textAlign), leftover, s.rtl);
    // Without a height this comes to 0, so vertical alignment shows only in a stack whose height
    // is known.
    double vertical = (ch ? *ch : c.rect.h + c.margin.Vertical()) - c.rect.h - c.margin.Vertical();
    c.rect.y = oy + c.margin.top + AlignOffset(s.verticalAlign.value_or(Align::Start), vertical, false);
    Offset(c);
    tallest = std::max(tallest, c.rect.h + c.margin.Vertical());
  }
  return tallest;
}

// Places the absolute boxes this box holds and, for a document's root or a box without a parent,
// the fixed ones as well. It runs after the flow, when the boxes in between have their places,
// which PlaceAbsolute needs.
void Layout::LayOutAbsolute(Box& holder) {
  // Absolute boxes anywhere below that no nearer box holds; positioned
  // boxes and frames' documents hold their own.
  std::vector<Box*> found;
  std::function<void(Box&)> collect = [&](Box& b) {
    for (auto& child : b.children) {
      Box& c = *child;
      // The search stops at an absolute box: what is below it is placed when PlaceAbsolute lays it
      // out.
      if (c.style.position == Position::Absolute) found.push_back(&c);
      else if (!HoldsAbsolute(c)) collect(c);
    }
  };
  collect(holder);
  for (Box* c : found) PlaceAbsolute(*c, holder);
  if (!HoldsFixed(holder)) return;
  // Fixed boxes, once everything between them and the view has its place.
  std::function<void(Box&)> fixed = [&](Box& b) {
    for (auto& child : b.children) {
      Box& c = *child;
      // A nested document has placed its fixed boxes in its own layout.
      if (c.element && c.element->IsDocumentRoot()) continue;
      if (c.style.position == Position::Fixed) PlaceAbsolute(c, holder);
      // The walk goes on into a box just placed, since a fixed box may hold another whose parents
      // must have their places first.
      fixed(c);
    }
  };
  fixed(holder);
}

// Sizes c against the padding box of holder and places it. The place is stored relative to c's
// parent, so the boxes in between are taken off: with the padding box starting at 1 and the parent
// at 30, a left of 0 gives an x of -29, before margins.
void Layout::PlaceAbsolute(Box& c, const Box& holder) {
  Rect cb = holder.PaddingBox();
  // The holder's padding box in the coordinates of c's parent.
  for (const Box* p = c.parent; p && p != &holder; p = p->parent) cb = cb.Moved(-p->rect.x, -p->rect.y);
  ResolveEdges(c, cb.w);
  const BoxStyle& s = c.style;
  double em = s.font.size;
  double l = 0, r = 0, t = 0, b = 0;
  bool hasL = s.left.Resolve(scale, em, &cb.w, l), hasR = s.right.Resolve(scale, em, &cb.w, r);
  bool hasT = s.top.Resolve(scale, em, &cb.h, t), hasB = s.bottom.Resolve(scale, em, &cb.h, b);
  double pbw = c.padding.Horizontal() + c.border.Horizontal(), pbh = c.padding.Vertical() + c.border.Vertical();
  double w = 0;
  // The room between the offsets that are set: 400 wide with a left of 20 and a right of 30 leaves
  // 350, which an auto width fills when both are set. With one or none it shrinks to its content.
  double roomW = std::max(0.0, cb.w - (hasL ? l : 0) - (hasR ? r : 0) - c.margin.Horizontal());
  if (s.width.Resolve(scale, em, &cb.w, w)) w += s.borderBox ? 0 : pbw;
  else if (s.width.IsFlex() || (s.width.IsAuto() && hasL && hasR)) w = roomW;
  else w = std::min(MaxContent(c, false), roomW);
  ResolveEdges(c, cb.w);
  w = ClampWidth(c, w, cb.w);
  double h = 0;
  std::optional<double> height;
  double roomH = std::max(0.0, cb.h - (hasT ? t : 0) - (hasB ? b : 0) - c.margin.Vertical());
  // If neither case applies, height stays unset and the content decides in LayOut.
  if (s.height.Resolve(scale, em, &cb.h, h)) height = ClampHeight(c, h + (s.borderBox ? 0 : pbh), cb.h);
  else if (s.height.IsFlex() || (s.height.IsAuto() && hasT && hasB)) height = ClampHeight(c, roomH, cb.h);
  LayOut(c, w, height);
  // This has to follow LayOut, as an offset from the right or bottom needs the final size. Left
  // wins over right and top over bottom; with neither, the box goes to the left or top of the
  // padding box.
  c.rect.x = hasL ? cb.x + l + c.margin.left : hasR ? cb.Right() - r - c.rect.w - c.margin.right : cb.x + c.margin.left;
  c.rect.y = hasT ? cb.y + t + c.margin.top : hasB ? cb.Bottom() - b - c.rect.h - c.margin.bottom : cb.y + c.margin.top;
}

// Shifts a relative box from the place the flow gave it. Left wins over right and top over bottom;
// a right of 10 moves it 10 to the left. It adds to the place, so it must run once after each
// placing.
void Layout::Offset(Box& c) {
  if (c.style.position != Position::Relative) return;
  double em = c.style.font.size, v = 0;
  if (c.style.left.Resolve(scale, em, nullptr, v)) c.rect.x += v;
  else if (c.style.right.Resolve(scale, em, nullptr, v)) c.rect.x -= v;
  if (c.style.top.Resolve(scale, em, nullptr, v)) c.rect.y += v;
  else if (c.style.bottom.Resolve(scale, em, nullptr, v)) c.rect.y -= v;
}

// The children from bottom to top. The sort is stable, so equal z-indexes keep document order and
// the later child lies on top. The pointers are good while box keeps its children.
std::vector<const Box*> PaintOrder(const Box& box) {
  std::vector<const Box*> order;
  order.reserve(box.children.size());
  for (const auto& c : box.children) order.push_back(c.get());
  std::stable_sort(order.begin(), order.end(), [](const Box* a, const Box* b) { return a->style.zIndex < b->style.zIndex; });
  return order;
}

// Searches depth first and returns null when the element has no box below root, as when it is not
// displayed. Anonymous boxes have no element and cannot match.
const Box* FindBox(const Box& root, const dom::Element& element) {
  if (root.element == &element) return &root;
  for (const auto& c : root.children)
    if (const Box* found = FindBox(*c, element)) return found;
  return nullptr;
}

// The cast to const picks the overload above; without it this function would call itself.
Box* FindBox(Box& root, const dom::Element& element) {
  // The tree is the caller's to change: the search itself changes nothing.
  return const_cast<Box*>(FindBox(static_cast<const Box&>(root), element));
}

}  // namespace scrt::render
