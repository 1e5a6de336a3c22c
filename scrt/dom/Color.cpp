/*
 * Turns colour text into 8-bit channels and back. ParseColor trims the text and picks a parser by
 * its prefix, for hex digits, tint() or rgb(), or else looks the word up among the names. What
 * none of them takes gives nullopt. ParseTint sends its base colour through ParseColor again, so
 * the base may itself be a name or hex digits.
 */
#include "dom/Color.h"

#include "dom/Declarations.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace scrt::dom {
namespace {

struct Named {
  // In lower case, since ParseColor compares it with lowered text.
  const char* name;
  std::uint32_t rgb;
};

// Names compared without case; "GrayText" is the system colour of disabled text.
constexpr Named kNames[] = {
    {"black", 0x000000},     {"white", 0xFFFFFF},     {"red", 0xFF0000},         {"green", 0x008000},
    {"blue", 0x0000FF},      {"yellow", 0xFFFF00},    {"gray", 0x808080},        {"grey", 0x808080},
    {"silver", 0xC0C0C0},    {"lime", 0x00FF00},      {"navy", 0x000080},        {"orange", 0xFFA500},
    {"purple", 0x800080},    {"maroon", 0x800000},    {"teal", 0x008080},        {"aqua", 0x00FFFF},
    {"fuchsia", 0xFF00FF},   {"olive", 0x808000},     {"greenyellow", 0xADFF2F}, {"dodgerblue", 0x1E90FF},
    {"lightgray", 0xD3D3D3}, {"darkgray", 0xA9A9A9},  {"whitesmoke", 0xF5F5F5},  {"gainsboro", 0xDCDCDC},
    {"graytext", 0x6D6D6D},  {"highlight", 0x0078D7}, {"window", 0xFFFFFF},      {"windowtext", 0x000000},
};

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<Color> ParseHex(std::string_view h) {
  // Checked up front, so the -1 of Hex never enters the arithmetic below.
  for (char c : h)
    if (Hex(c) < 0) return std::nullopt;
  Color col;
  auto pair = [&](std::size_t i) { return static_cast<std::uint8_t>(Hex(h[i]) * 16 + Hex(h[i + 1])); };
  // Times 17 repeats the digit: 8 gives 136, which is 0x88, and f gives 255.
  auto single = [&](std::size_t i) { return static_cast<std::uint8_t>(Hex(h[i]) * 17); };
  if (h.size() == 3 || h.size() == 4) {
    col.r = single(0), col.g = single(1), col.b = single(2);
    if (h.size() == 4) col.a = single(3);
  } else if (h.size() == 6 || h.size() == 8) {
    col.r = pair(0), col.g = pair(2), col.b = pair(4);
    if (h.size() == 8) col.a = pair(6);
  } else {
    return std::nullopt;
  }
  return col;
}

std::optional<Color> ParseFunction(std::string_view args) {
  std::string s(args);
  // strtod skips blanks, so "255,0,0,0.5" and "255 0 0 / 50%" read alike. Reading stops at the
  // first thing that is no number; with three numbers alpha stays 1.
  std::replace(s.begin(), s.end(), ',', ' ');
  std::replace(s.begin(), s.end(), '/', ' ');
  double v[4] = {0, 0, 0, 1};
  int n = 0;
  const char* p = s.c_str();
  while (n < 4) {
    char* end = nullptr;
    double x = std::strtod(p, &end);
    if (end == p) break;
    if (*end == '%') {
      // A channel's percentage is of 255, alpha's of 1: 20% gives 51 for red but 0.2 for alpha.
      x = n < 3 ? x * 2.55 : x / 100.0;
      ++end;
    }
    v[n++] = x;
    p = end;
  }
  if (n < 3) return std::nullopt;
  // The half makes the cast round to nearest: alpha 0.5 is 127.5 and becomes 128. The clamp has to
  // come before the cast, so that 300 ends as 255.
  auto clamp = [](double x) { return static_cast<std::uint8_t>(std::clamp(x + 0.5, 0.0, 255.0)); };
  return Color{clamp(v[0]), clamp(v[1]), clamp(v[2]), clamp(v[3] * 255.0)};
}

// tint(colour, amount): towards white by a positive amount, towards black by
// a negative one (the ripple colours of the prominent buttons).
std::optional<Color> ParseTint(std::string_view args) {
  std::vector<std::string> parts = SplitTopLevel(args, ',');
  if (parts.size() != 2) return std::nullopt;
  std::optional<Color> base = ParseColor(parts[0]);
  char* end = nullptr;
  double amount = std::strtod(parts[1].c_str(), &end);
  if (!base || end == parts[1].c_str()) return std::nullopt;
  amount = std::clamp(amount, -1.0, 1.0);
  double target = amount > 0 ? 255.0 : 0.0, t = amount > 0 ? amount : -amount;
  // Moves the channel by the share t of its distance to the target: 0 by 0.2 goes to 51, 200 by
  // -0.5 to 100. With t between 0 and 1 the result stays within a byte.
  auto mix = [&](std::uint8_t c) { return static_cast<std::uint8_t>(c + (target - c) * t + 0.5); };
  return Color{mix(base->r), mix(base->g), mix(base->b), base->a};
}

}  // namespace

// Three digits of alpha are enough to read the same byte back: 128 prints as 0.502, and 0.502 *
// 255 rounds to 128.
std::string Color::ToString() const {
  char buf[48];
  if (a == 255)
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", r, g, b);
  else
    std::snprintf(buf, sizeof buf, "rgba(%d,%d,%d,%.3g)", r, g, b, a / 255.0);
  return buf;
}

std::optional<Color> ParseColor(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  if (text[0] == '#') return ParseHex(text.substr(1));
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "transparent") return Color{0, 0, 0, 0};
  if (lower.rfind("tint(", 0) == 0 && lower.back() == ')')
    return ParseTint(std::string_view(lower).substr(5, lower.size() - 6));
  for (const char* fn : {"rgba(", "rgb("}) {
    std::string_view f(fn);
    if (lower.rfind(f, 0) == 0 && lower.back() == ')')
      return ParseFunction(std::string_view(lower).substr(f.size(), lower.size() - f.size() - 1));
  }
  for (const Named& n : kNames)
    if (lower == n.name)
      return Color{static_cast<std::uint8_t>(n.rgb >> 16), static_cast<std::uint8_t>(n.rgb >> 8),
                   static_cast<std::uint8_t>(n.rgb), 255};
  return std::nullopt;
}

}  // namespace scrt::dom
