#include <qiv/logging/TextConversion>

#include <cstdint>

namespace qiv::logging {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsScalarValue(char32_t cp) { return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF); }

// The code point at text[i], moving i past it: a high surrogate followed by a
// low one is one code point, any other surrogate is U+FFFD. The units are
// char16_t, or wchar_t where that has 16 bits.
template <class Unit>
char32_t DecodeUtf16(std::basic_string_view<Unit> text, std::size_t& i) {
  const char32_t unit = text[i++];
  if (unit < 0xD800 || unit > 0xDFFF) return unit;
  if (unit <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF)
    return 0x10000 + ((unit - 0xD800) << 10) + (text[i++] - 0xDC00);
  return kReplacement;
}

// The UTF-16 form of one code point, appended to a string of 16-bit units.
template <class Unit>
void AppendUnits(std::basic_string<Unit>& out, char32_t cp) {
  if (cp >= 0x10000) {
    out += static_cast<Unit>(0xD800 + ((cp - 0x10000) >> 10));
    out += static_cast<Unit>(0xDC00 + ((cp - 0x10000) & 0x3FF));
  } else {
    out += static_cast<Unit>(cp);
  }
}

template <class Unit>
std::basic_string<Unit> Utf8ToUnits(std::string_view text) {
  std::basic_string<Unit> out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {  // names and most texts: no decoding
      out += static_cast<Unit>(c);
      ++i;
      continue;
    }
    AppendUnits(out, DecodeUtf8(text, i));
  }
  return out;
}

template <class Unit>
std::string UnitsToUtf8(std::basic_string_view<Unit> text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) AppendUtf8(out, DecodeUtf16(text, i));
  return out;
}

}  // namespace

char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i++);
  if (lead < 0x80) return lead;
  int extra = 0;
  char32_t cp = 0;
  char32_t least = 0;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, cp = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, cp = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, cp = lead & 0x07, least = 0x10000;
  } else {
    return kReplacement;
  }
  for (int k = 0; k < extra; ++k) {
    if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return kReplacement;
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  return cp >= least && IsScalarValue(cp) ? cp : kReplacement;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
    return;
  }
  // Built in place and appended once: one call where each byte appended on
  // its own would inline the string's growth four times.
  static constexpr unsigned char kLead[] = {0, 0, 0xC0, 0xE0, 0xF0};
  const int length = cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
  char bytes[4];
  for (int k = length - 1; k > 0; --k, cp >>= 6) bytes[k] = static_cast<char>(0x80 | (cp & 0x3F));
  bytes[0] = static_cast<char>(kLead[length] | cp);
  out.append(bytes, static_cast<std::size_t>(length));
}

void AppendUtf16(std::u16string& out, char32_t cp) { AppendUnits(out, cp); }

std::u16string Utf8ToUtf16(std::string_view text) { return Utf8ToUnits<char16_t>(text); }

std::string Utf16ToUtf8(std::u16string_view text) { return UnitsToUtf8(text); }

// Where wide characters are UTF-16 units they are converted as such, straight
// into and out of the wide string; elsewhere a wide character is a code point.
std::wstring Utf8ToWide(std::string_view text) {
  if constexpr (sizeof(wchar_t) == 2) {
    return Utf8ToUnits<wchar_t>(text);
  } else {
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) out += static_cast<wchar_t>(DecodeUtf8(text, i));
    return out;
  }
}

std::string WideToUtf8(std::wstring_view text) {
  if constexpr (sizeof(wchar_t) == 2) {
    return UnitsToUtf8(text);
  } else {
    std::string out;
    out.reserve(text.size());
    for (const wchar_t c : text) {
      const auto cp = static_cast<char32_t>(c);
      AppendUtf8(out, IsScalarValue(cp) ? cp : kReplacement);
    }
    return out;
  }
}

}  // namespace qiv::logging
