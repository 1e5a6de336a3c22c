#include "render/Bidi.h"

#include <qiv/logging/TextConversion>

#include <algorithm>

namespace scrt::render {
namespace {

using C = BidiClass;

struct Range {
  char32_t first, last;
  BidiClass type;
};

// Exceptions inside the scripts below, then the scripts themselves; the
// first range that holds a code point gives its type.
constexpr Range kRanges[] = {
    {0x0085, 0x0085, C::B},     {0x00A0, 0x00A0, C::CS},    {0x00A2, 0x00A5, C::ET},    {0x00AA, 0x00AA, C::L},
    {0x00B0, 0x00B1, C::ET},    {0x00B2, 0x00B3, C::EN},    {0x00B5, 0x00B5, C::L},     {0x00B9, 0x00B9, C::EN},
    {0x00BA, 0x00BA, C::L},     {0x00D7, 0x00D7, C::ON},    {0x00F7, 0x00F7, C::ON},    {0x0080, 0x00BF, C::ON},
    {0x0300, 0x036F, C::NSM},
    // Hebrew: points and accents are marks.
    {0x0591, 0x05BD, C::NSM},   {0x05BF, 0x05BF, C::NSM},   {0x05C1, 0x05C2, C::NSM},   {0x05C4, 0x05C5, C::NSM},
    {0x05C7, 0x05C7, C::NSM},   {0x0590, 0x05FF, C::R},
    // Arabic: its own digits, separators and marks among the letters.
    {0x0600, 0x0605, C::AN},    {0x0606, 0x0607, C::ON},    {0x0609, 0x060A, C::ET},    {0x060C, 0x060C, C::CS},
    {0x060E, 0x060F, C::ON},    {0x0610, 0x061A, C::NSM},   {0x064B, 0x065F, C::NSM},   {0x0660, 0x0669, C::AN},
    {0x066A, 0x066A, C::ET},    {0x066B, 0x066C, C::AN},    {0x0670, 0x0670, C::NSM},   {0x06D6, 0x06DC, C::NSM},
    {0x06DD, 0x06DD, C::AN},    {0x06DE, 0x06DE, C::ON},    {0x06DF, 0x06E4, C::NSM},   {0x06E7, 0x06E8, C::NSM},
    {0x06E9, 0x06E9, C::ON},    {0x06EA, 0x06ED, C::NSM},   {0x06F0, 0x06F9, C::EN},    {0x0600, 0x07BF, C::AL},
    {0x07C0, 0x089F, C::R},     {0x08A0, 0x08FF, C::AL},
    // General punctuation, number forms and symbols.
    {0x2000, 0x200A, C::WS},    {0x200E, 0x200E, C::L},     {0x200F, 0x200F, C::R},     {0x2028, 0x2028, C::WS},
    {0x2029, 0x2029, C::B},     {0x202F, 0x202F, C::CS},    {0x2030, 0x2034, C::ET},    {0x2044, 0x2044, C::CS},
    {0x205F, 0x205F, C::WS},    {0x2070, 0x2070, C::EN},    {0x2074, 0x2079, C::EN},    {0x207A, 0x207B, C::ES},
    {0x2080, 0x2089, C::EN},    {0x208A, 0x208B, C::ES},    {0x20A0, 0x20CF, C::ET},    {0x2212, 0x2212, C::ES},
    {0x2213, 0x2213, C::ET},    {0x2000, 0x2BFF, C::ON},    {0x3000, 0x3000, C::WS},    {0x3001, 0x303F, C::ON},
    {0xFB1E, 0xFB1E, C::NSM},   {0xFB29, 0xFB29, C::ES},    {0xFB1D, 0xFB4F, C::R},     {0xFD3E, 0xFD3F, C::ON},
    {0xFB50, 0xFDFF, C::AL},    {0xFE00, 0xFE0F, C::NSM},   {0xFE20, 0xFE2F, C::NSM},   {0xFE50, 0xFE6F, C::ON},
    {0xFEFF, 0xFEFF, C::ON},    {0xFE70, 0xFEFE, C::AL},    {0xFF10, 0xFF19, C::EN},    {0xFFF9, 0xFFFF, C::ON},
    {0x10800, 0x10FFF, C::R},   {0x1EE00, 0x1EEFF, C::AL},  {0x1E800, 0x1EFFF, C::R},
};

BidiClass AsciiClass(char32_t c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return C::L;
  if (c >= '0' && c <= '9') return C::EN;
  switch (c) {
    case ' ': case '\f': return C::WS;
    case '\t': case 0x0B: case 0x1F: return C::S;
    case '\n': case '\r': case 0x1C: case 0x1D: case 0x1E: return C::B;
    case '+': case '-': return C::ES;
    case '#': case '$': case '%': return C::ET;
    case ',': case '.': case ':': case '/': return C::CS;
    default: return C::ON;
  }
}

bool Strong(BidiClass t) { return t == C::L || t == C::R || t == C::AL; }
bool Neutral(BidiClass t) { return t == C::ON || t == C::WS || t == C::S || t == C::B; }
// Numbers count as right to left where neutrals take their side's direction.
BidiClass Side(BidiClass t) { return t == C::EN || t == C::AN ? C::R : t; }

void ResolveParagraph(const std::u32string& text, std::size_t begin, std::size_t end, int base, std::vector<int>& levels) {
  const BidiClass sos = base % 2 ? C::R : C::L;
  std::vector<BidiClass> t;
  t.reserve(end - begin);
  for (std::size_t i = begin; i < end; ++i) t.push_back(ClassOf(text[i]));
  const std::size_t n = t.size();

  // W1: a mark takes the type before it.
  for (std::size_t i = 0; i < n; ++i)
    if (t[i] == C::NSM) t[i] = i == 0 ? sos : t[i - 1];
  // W2, W3: digits after an Arabic letter are Arabic numbers; Arabic letters are then right to left.
  BidiClass strong = sos;
  for (std::size_t i = 0; i < n; ++i) {
    if (Strong(t[i])) strong = t[i];
    if (t[i] == C::EN && strong == C::AL) t[i] = C::AN;
  }
  for (BidiClass& x : t)
    if (x == C::AL) x = C::R;
  // W4: one separator between two numbers of a kind joins them.
  for (std::size_t i = 1; i + 1 < n; ++i) {
    if (t[i] == C::ES && t[i - 1] == C::EN && t[i + 1] == C::EN) t[i] = C::EN;
    else if (t[i] == C::CS && t[i - 1] == C::EN && t[i + 1] == C::EN) t[i] = C::EN;
    else if (t[i] == C::CS && t[i - 1] == C::AN && t[i + 1] == C::AN) t[i] = C::AN;
  }
  // W5: terminators next to European digits belong to the number.
  for (std::size_t i = 0; i < n;) {
    if (t[i] != C::ET) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < n && t[j] == C::ET) ++j;
    if ((i > 0 && t[i - 1] == C::EN) || (j < n && t[j] == C::EN)) std::fill(t.begin() + i, t.begin() + j, C::EN);
    i = j;
  }
  // W6, W7: the separators left are neutral; European digits after a
  // left-to-right letter read with it.
  strong = sos;
  for (std::size_t i = 0; i < n; ++i) {
    if (t[i] == C::ES || t[i] == C::ET || t[i] == C::CS) t[i] = C::ON;
    if (t[i] == C::L || t[i] == C::R) strong = t[i];
    if (t[i] == C::EN && strong == C::L) t[i] = C::L;
  }
  // N1, N2: neutrals between two of one direction take it, others the base's.
  for (std::size_t i = 0; i < n;) {
    if (!Neutral(t[i])) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < n && Neutral(t[j])) ++j;
    BidiClass before = i == 0 ? sos : Side(t[i - 1]);
    BidiClass after = j == n ? sos : Side(t[j]);
    std::fill(t.begin() + i, t.begin() + j, before == after ? before : sos);
    i = j;
  }
  // I1, I2.
  for (std::size_t i = 0; i < n; ++i) {
    int level = base;
    if (base % 2 == 0) level += t[i] == C::R ? 1 : t[i] == C::AN || t[i] == C::EN ? 2 : 0;
    else level += t[i] == C::L || t[i] == C::EN || t[i] == C::AN ? 1 : 0;
    levels[begin + i] = level;
  }
}

}  // namespace

BidiClass ClassOf(char32_t c) {
  if (c < 0x80) return AsciiClass(c);
  for (const Range& r : kRanges)
    if (c >= r.first && c <= r.last) return r.type;
  return C::L;
}

std::vector<int> ResolveLevels(const std::u32string& text, bool rtl) {
  const int base = rtl ? 1 : 0;
  std::vector<int> levels(text.size(), base);
  std::size_t begin = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && ClassOf(text[i]) != C::B) continue;
    ResolveParagraph(text, begin, i, base, levels);
    begin = i + 1;  // the separator keeps the base level
  }
  return levels;
}

std::vector<std::size_t> VisualOrder(const std::vector<int>& levels) {
  std::vector<std::size_t> order(levels.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  if (levels.empty()) return order;
  int highest = *std::max_element(levels.begin(), levels.end());
  int lowestOdd = highest + 1;
  for (int l : levels)
    if (l % 2) lowestOdd = std::min(lowestOdd, l);
  for (int level = highest; level >= lowestOdd; --level) {
    for (std::size_t i = 0; i < order.size();) {
      if (levels[order[i]] < level) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < order.size() && levels[order[j]] >= level) ++j;
      std::reverse(order.begin() + i, order.begin() + j);
      i = j;
    }
  }
  return order;
}

char32_t Mirrored(char32_t c) {
  static const std::pair<char32_t, char32_t> pairs[] = {
      {'(', ')'}, {'[', ']'}, {'{', '}'}, {'<', '>'}, {0x00AB, 0x00BB}, {0x2039, 0x203A}, {0x2264, 0x2265}};
  for (const auto& [a, b] : pairs) {
    if (c == a) return b;
    if (c == b) return a;
  }
  return c;
}

std::string VisualText(std::string_view utf8, bool rtl) {
  std::u32string text;
  for (std::size_t i = 0; i < utf8.size();) text.push_back(qiv::logging::DecodeUtf8(utf8, i));
  std::vector<int> levels = ResolveLevels(text, rtl);
  // L1: white space at the end of the line and before a tab, and the tab,
  // keep the base level.
  const int base = rtl ? 1 : 0;
  auto reset = [&](std::size_t end) {
    for (std::size_t k = end; k-- > 0 && ClassOf(text[k]) == C::WS;) levels[k] = base;
  };
  reset(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    if (ClassOf(text[i]) == C::S) {
      levels[i] = base;
      reset(i);
    }
  std::string out;
  // Written from the code points, not copied from the bytes: a broken sequence
  // comes out as the U+FFFD it was read as.
  out.reserve(utf8.size());
  for (std::size_t i : VisualOrder(levels)) qiv::logging::AppendUtf8(out, levels[i] % 2 ? Mirrored(text[i]) : text[i]);
  return out;
}

}  // namespace scrt::render
