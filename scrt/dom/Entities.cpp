/*
 * Turns character references into UTF-8 and escapes markup characters on the way out. Decoding is
 * a single left-to-right pass: numeric references are parsed, names looked up in a case-sensitive
 * table, and both go through one encoder. Decoded output is not scanned again, so "&amp;lt;"
 * yields "&lt;".
 */
#include "dom/Entities.h"

#include <qiv/logging/TextConversion>

#include <cstdlib>
#include <cstdint>

namespace scrt::dom {
namespace {

struct Entity {
  const char* name;
  std::uint32_t code;
};

constexpr Entity kEntities[] = {
    {"amp", '&'},    {"lt", '<'},      {"gt", '>'},       {"quot", '"'},      {"apos", '\''},    {"nbsp", 0xA0},
    {"copy", 0xA9},  {"reg", 0xAE},    {"trade", 0x2122}, {"hellip", 0x2026}, {"mdash", 0x2014}, {"ndash", 0x2013},
    {"laquo", 0xAB}, {"raquo", 0xBB},  {"lsquo", 0x2018}, {"rsquo", 0x2019},  {"ldquo", 0x201C}, {"rdquo", 0x201D},
    {"times", 0xD7}, {"bull", 0x2022}, {"middot", 0xB7},  {"deg", 0xB0},      {"euro", 0x20AC},  {"shy", 0xAD},
    {"zwj", 0x200D}, {"zwnj", 0x200C}, {"lrm", 0x200E},   {"rlm", 0x200F},
};

void AppendUtf8(std::string& out, std::uint32_t cp) {
  // Zero, surrogates and values past the Unicode range have no valid encoding here, so "&#0;"
  // gives U+FFFD.
  if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  qiv::logging::AppendUtf8(out, static_cast<char32_t>(cp));
}

}  // namespace

std::string DecodeEntities(std::string_view text) {
  if (text.find('&') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      out += text[i];
      continue;
    }
    std::size_t semi = text.find(';', i + 1);
    // Limits a name to 11 characters, so a stray ampersand is not paired with a distant semicolon.
    if (semi == std::string_view::npos || semi - i > 12) {
      out += '&';
      continue;
    }
    std::string_view name = text.substr(i + 1, semi - i - 1);
    bool done = false;
    if (name.size() > 1 && name[0] == '#') {
      bool hex = name[1] == 'x' || name[1] == 'X';
      std::string digits(name.substr(hex ? 2 : 1));
      char* end = nullptr;
      unsigned long cp = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
      // Trailing non-digits reject the whole reference: "&#12z;" stays as written.
      if (!digits.empty() && *end == '\0') {
        AppendUtf8(out, static_cast<std::uint32_t>(cp));
        done = true;
      }
    } else {
      for (const Entity& e : kEntities) {
        if (name == e.name) {
          AppendUtf8(out, e.code);
          done = true;
          break;
        }
      }
    }
    // On failure only the ampersand is emitted and scanning resumes right after it, so in "&foo
    // &lt;" the failed name "foo &lt" still lets the later "&lt;" decode.
    if (done)
      i = semi;
    else
      out += '&';
  }
  return out;
}

std::string EscapeHtml(std::string_view text, bool attribute) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"':
        if (attribute) {
          out += "&quot;";
          break;
        }
        // Outside attributes a quote is copied unchanged.
        [[fallthrough]];
      default: out += c;
    }
  }
  return out;
}

}  // namespace scrt::dom
