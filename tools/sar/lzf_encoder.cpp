#include "lzf_encoder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace sar {
namespace {

// What the format can say: a control byte below 32 starts a run of 1 to 32
// literals; a back reference copies 3 to 264 bytes from 1 to 8,192 bytes
// back and takes 2 bytes up to a length of 8, 3 bytes beyond.
constexpr std::size_t kMaxLiterals = 32;
constexpr std::size_t kMinMatch = 3;
constexpr std::size_t kMaxShortMatch = 8;
constexpr std::size_t kMaxMatch = 264;
constexpr std::size_t kMaxDistance = 8192;
constexpr std::size_t kShortMatchCost = 2;
constexpr std::size_t kLongMatchCost = 3;

// Earlier positions with the same hash tried per position, nearest first:
// searching the whole window makes the interface's archive 0.5 % smaller and
// its packing four times slower.
constexpr int kSearchLimit = 256;
constexpr unsigned kHashBits = 16;

struct Match {
  std::uint32_t length = 0;
  std::uint32_t distance = 0;
};

std::size_t Hash(const std::uint8_t* at) {
  const std::uint32_t key = static_cast<std::uint32_t>(at[0]) << 16 | at[1] << 8 | at[2];
  return (key * 2654435761u) >> (32 - kHashBits);
}

// The longest match at every position. A reference costs the same at every
// distance, so any shorter one there is this one cut short.
std::vector<Match> LongestMatches(const std::vector<std::uint8_t>& in) {
  const std::size_t n = in.size();
  std::vector<Match> matches(n);
  std::vector<std::int32_t> newest(std::size_t{1} << kHashBits, -1);
  std::vector<std::int32_t> older(n, -1);
  for (std::size_t i = 0; i + kMinMatch <= n; ++i) {
    const std::size_t hash = Hash(&in[i]);
    const std::size_t reach = std::min(kMaxMatch, n - i);
    int tries = 0;
    for (std::int32_t c = newest[hash]; c >= 0 && i - c <= kMaxDistance && tries < kSearchLimit;
         c = older[c], ++tries) {
      // Only a candidate that also matches one byte past the longest so far can beat it.
      const std::size_t longest = matches[i].length;
      if (longest != 0 && in[c + longest] != in[i + longest]) continue;
      std::size_t length = 0;
      while (length < reach && in[c + length] == in[i + length]) ++length;
      if (length >= kMinMatch && length > longest) {
        matches[i] = {static_cast<std::uint32_t>(length), static_cast<std::uint32_t>(i - c)};
        if (length == reach) break;
      }
    }
    older[i] = newest[hash];
    newest[hash] = static_cast<std::int32_t>(i);
  }
  return matches;
}

}  // namespace

std::vector<std::uint8_t> EncodeLzf(const std::vector<std::uint8_t>& bytes) {
  const std::size_t n = bytes.size();
  const std::vector<Match> matches = LongestMatches(bytes);

  // cost[i]: the fewest bytes that encode bytes i to the end; step[i]: how
  // they begin, a reference of that length (> 0) or that many literals (< 0).
  std::vector<std::uint32_t> cost(n + 1, 0);
  std::vector<std::int32_t> step(n, 0);
  for (std::size_t i = n; i-- > 0;) {
    std::size_t bestCost = SIZE_MAX;
    auto consider = [&](std::size_t total, std::int32_t choice) {
      if (total < bestCost) {
        bestCost = total;
        step[i] = choice;
      }
    };
    for (std::size_t k = 1; k <= kMaxLiterals && i + k <= n; ++k) {
      consider(1 + k + cost[i + k], -static_cast<std::int32_t>(k));
    }
    // Any shorter reference is the longest one cut short; on equal costs the
    // shorter one wins.
    for (std::size_t length = kMinMatch; length <= matches[i].length; ++length) {
      const std::size_t size = length <= kMaxShortMatch ? kShortMatchCost : kLongMatchCost;
      consider(size + cost[i + length], static_cast<std::int32_t>(length));
    }
    cost[i] = static_cast<std::uint32_t>(bestCost);
  }

  std::vector<std::uint8_t> out;
  out.reserve(cost[0]);
  for (std::size_t i = 0; i < n;) {
    if (step[i] < 0) {
      const std::size_t count = static_cast<std::size_t>(-step[i]);
      out.push_back(static_cast<std::uint8_t>(count - 1));
      out.insert(out.end(), bytes.begin() + i, bytes.begin() + i + count);
      i += count;
      continue;
    }
    // The control byte holds the length less 2 up to 7; 7 says a byte of the rest follows.
    constexpr std::size_t kLongMark = kMaxShortMatch - 1;
    const std::size_t length = static_cast<std::size_t>(step[i]) - (kMinMatch - 1);
    const std::size_t offset = matches[i].distance - 1;
    out.push_back(static_cast<std::uint8_t>(std::min(length, kLongMark) << 5 | offset >> 8));
    if (length >= kLongMark) out.push_back(static_cast<std::uint8_t>(length - kLongMark));
    out.push_back(static_cast<std::uint8_t>(offset));
    i += step[i];
  }
  return out;
}

}  // namespace sar
