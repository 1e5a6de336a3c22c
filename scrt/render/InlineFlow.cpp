// Lines of inline content: words, spaces, hard breaks and inline-blocks
// broken into lines at spaces, aligned on a common baseline, and each line's
// runs put in reading order when directions mix.
#include "render/Bidi.h"
#include "render/Layout.h"

#include <qiv/logging/TextConversion>

#include <algorithm>

namespace scrt::render {
namespace {

// A part of an item of one embedding level: a word splits where its
// direction changes.
struct Piece {
  const InlineItem* item;
  std::string text;
  int level = 0;
  double width = 0;
  bool glued = false;  // follows a word with no space between: no break before it
};

constexpr char32_t kObject = 0xFFFC;  // what an inline-block counts as among the characters

bool NeedsBidi(const std::u32string& text, bool rtl) {
  if (rtl) return true;
  return std::any_of(text.begin(), text.end(), [](char32_t c) {
    BidiClass t = ClassOf(c);
    return t == BidiClass::R || t == BidiClass::AL || t == BidiClass::AN;
  });
}

// The baseline of a box's last line of text, from its top; none without text.
std::optional<double> LastBaseline(const Box& box) {
  if (box.baseline >= 0) return box.baseline;
  for (auto it = box.children.rbegin(); it != box.children.rend(); ++it) {
    if (!(*it)->InFlow()) continue;
    if (std::optional<double> b = LastBaseline(**it)) return (*it)->rect.y + *b;
  }
  return std::nullopt;
}

// How far an inline-block's margin box reaches above the line's baseline:
// to its last line's baseline, or its whole height when it holds no text.
double AboveBaseline(const Box& atom) {
  std::optional<double> b = LastBaseline(atom);
  return b ? atom.margin.top + *b : atom.rect.h + atom.margin.Vertical();
}

}  // namespace

double Layout::InlineExtent(const Box& box, bool minimum) {
  // The widest line without breaks but hard ones; or, at the minimum, the
  // widest run of words without a space or an inline-block.
  double widest = 0, line = 0, pending = 0, run = 0;
  for (const InlineItem& item : box.items) {
    if (item.hardBreak) {
      widest = std::max({widest, line, run});
      line = pending = run = 0;
      continue;
    }
    double w = item.atom ? MaxContent(*item.atom, minimum) + item.atom->margin.Horizontal()
                         : config.metrics->Width(item.style->font, item.text);
    if (item.space) {
      if (line > 0) pending += w;
      widest = std::max(widest, run);
      run = 0;
      continue;
    }
    if (item.atom) {
      widest = std::max({widest, run, minimum ? w : 0.0});
      run = 0;
    } else {
      run += w;
    }
    line += pending + w;
    pending = 0;
  }
  return minimum ? std::max(widest, run) : std::max({widest, line, run});
}

double Layout::LayOutLines(Box& box, double cw) {
  const BoxStyle& s = box.style;
  bool wrap = s.whiteSpace == WhiteSpace::Normal || s.whiteSpace == WhiteSpace::PreWrap;
  bool collapse = s.whiteSpace == WhiteSpace::Normal || s.whiteSpace == WhiteSpace::NoWrap;
  double ox = box.border.left + box.padding.left, oy = box.border.top + box.padding.top;

  // Inline-blocks are laid out first: the lines need their sizes.
  for (const InlineItem& item : box.items)
    if (Box* atom = item.atom) {
      double w = UsedWidth(*atom, cw, false);
      LayOut(*atom, w, DefiniteHeight(*atom, std::nullopt));
    }

  // The text as characters, for the levels of its directions.
  std::u32string chars;
  std::vector<std::size_t> firstChar;  // of each item
  for (const InlineItem& item : box.items) {
    firstChar.push_back(chars.size());
    if (item.atom) chars.push_back(kObject);
    else if (item.hardBreak) chars.push_back(U'\n');
    else
      for (std::size_t i = 0; i < item.text.size();) chars.push_back(qiv::logging::DecodeUtf8(item.text, i));
  }
  std::vector<int> levels = NeedsBidi(chars, s.rtl) ? ResolveLevels(chars, s.rtl) : std::vector<int>(chars.size(), 0);

  std::vector<Piece> pieces;
  for (std::size_t k = 0; k < box.items.size(); ++k) {
    const InlineItem& item = box.items[k];
    std::size_t c = firstChar[k];
    bool glued = k > 0 && !item.space && !item.hardBreak && !item.atom && !box.items[k - 1].space &&
                 !box.items[k - 1].hardBreak && !box.items[k - 1].atom;
    if (item.atom || item.hardBreak) {
      double w = item.atom ? item.atom->rect.w + item.atom->margin.Horizontal() : 0;
      pieces.push_back({&item, "", levels[c], w, false});
      continue;
    }
    std::size_t start = 0;
    for (std::size_t i = 0;; ++c) {
      bool end = i == item.text.size();
      if (i > start && (end || levels[c] != levels[c - 1])) {
        std::string part = item.text.substr(start, i - start);
        double w = config.metrics->Width(item.style->font, part);
        pieces.push_back({&item, part, levels[c - 1], w, glued});
        glued = !item.space;
        start = i;
      }
      if (end) break;
      qiv::logging::DecodeUtf8(item.text, i);
    }
  }

  // Breaking into lines. A line's height reaches from the highest top above
  // its baseline to the lowest bottom below it, text with its half-leading.
  struct Line {
    std::vector<const Piece*> cells;  // in reading order
    double width = 0;
    double above = 0, below = 0;
    bool sized = false;
  };
  std::vector<Line> lines(1);
  auto extend = [&](Line& line, const Piece& p) {
    double above = 0, below = 0;
    if (const Box* atom = p.item->atom) {
      above = AboveBaseline(*atom);
      below = atom->rect.h + atom->margin.Vertical() - above;
    } else {
      const BoxStyle& st = *p.item->style;
      double lh = LineHeight(st);
      FontMetrics m = config.metrics->Metrics(st.font);
      above = m.ascent + (lh - m.Height()) / 2;
      below = lh - above;
    }
    line.above = line.sized ? std::max(line.above, above) : above;
    line.below = line.sized ? std::max(line.below, below) : below;
    line.sized = true;
  };
  double x = 0, pending = 0;
  std::vector<const Piece*> spaces;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Piece& p = pieces[i];
    Line& line = lines.back();
    if (p.item->space || p.item->hardBreak) extend(line, p);
    if (p.item->hardBreak) {
      lines.emplace_back();
      x = pending = 0;
      spaces.clear();
      continue;
    }
    if (p.item->space) {
      if (collapse && line.cells.empty()) continue;
      pending += p.width;
      spaces.push_back(&p);
      continue;
    }
    if (wrap && !p.glued && !line.cells.empty()) {
      double run = p.width;
      for (std::size_t j = i + 1; j < pieces.size() && pieces[j].glued; ++j) run += pieces[j].width;
      if (x + pending + run > cw + 0.01) {
        lines.emplace_back();
        x = pending = 0;
        spaces.clear();
      }
    }
    Line& current = lines.back();
    extend(current, p);
    current.cells.insert(current.cells.end(), spaces.begin(), spaces.end());
    current.cells.push_back(&p);
    x += pending + p.width;
    pending = 0;
    spaces.clear();
    current.width = x;
  }
  if (lines.size() > 1 && lines.back().cells.empty()) lines.pop_back();

  double y = 0;
  for (Line& line : lines) {
    if (!line.sized) {
      double lh = LineHeight(s);
      FontMetrics m = config.metrics->Metrics(s.font);
      line.above = m.ascent + (lh - m.Height()) / 2;
      line.below = lh - line.above;
    }
    double baseline = oy + y + line.above;
    std::vector<int> cellLevels;
    for (const Piece* p : line.cells) cellLevels.push_back(p->level);
    std::vector<std::size_t> order = VisualOrder(cellLevels);

    // Left to right on the screen; neighbouring words of one element and
    // direction paint as one run, which keeps its text in reading order.
    double cursor = ox + AlignOffset(s.textAlign, cw - line.width, s.rtl);
    std::size_t none = static_cast<std::size_t>(-1), open = none;  // the run that words may join
    for (std::size_t v = 0; v < order.size(); ++v) {
      const Piece& p = *line.cells[order[v]];
      const InlineItem& item = *p.item;
      bool rtl = p.level % 2 != 0;
      auto joins = [&](const Piece& q) {
        if (open == none || q.item->atom) return false;
        const TextFragment& f = box.text[open];
        return q.item->element == f.element && q.item->style->font == f.font && q.item->style->color == f.color &&
               (q.level % 2 != 0) == f.rtl;
      };
      auto join = [&](const Piece& q) {
        TextFragment& f = box.text[open];
        f.text = rtl ? q.text + f.text : f.text + q.text;
        f.rect.w += q.width;
      };
      if (Box* atom = item.atom) {
        open = none;
        atom->rect.x = cursor + atom->margin.left;
        atom->rect.y = baseline - AboveBaseline(*atom) + atom->margin.top;
        Offset(*atom);
      } else if (item.space) {
        bool between = v + 1 < order.size() && joins(*line.cells[order[v + 1]]);
        if (joins(p) && between) join(p);
        else open = none;
      } else if (joins(p)) {
        join(p);
      } else {
        FontMetrics m = config.metrics->Metrics(item.style->font);
        TextFragment f;
        f.text = p.text;
        f.rect = {cursor, baseline - m.ascent, p.width, m.Height()};
        f.element = item.element;
        f.font = item.style->font;
        f.color = item.style->color;
        f.underline = item.style->underline;
        f.rtl = rtl;
        if (item.style != &s) f.outline = item.style->outline;
        open = box.text.size();
        box.text.push_back(std::move(f));
      }
      cursor += p.width;
    }
    box.baseline = baseline;
    y += line.above + line.below;
  }
  return y;
}

}  // namespace scrt::render
