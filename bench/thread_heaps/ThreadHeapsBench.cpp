// The start-up parses the archive's scripts on two workers while the UI
// thread makes the window and the first document; every one of them
// allocates all the time. This prints how long the UI's string table takes to
// parse alone and with a second parse of it running at the same time, on the
// heaps the engine library allocates from. Alone and together alternate
// round by round, so that a change in the machine's load falls on both.
#include "../../tests/ProgramFolder.h"
#include "scrt/script/Parser.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kRounds = 9;

double Milliseconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

double ParseTime(const std::string& text) {
  const auto start = std::chrono::steady_clock::now();
  scrt::script::ParseProgram(text, "this://app/gen/strings.js");
  return Milliseconds(start);
}

// The slower of two parses that run at the same time.
double TwoAtOnce(const std::string& text) {
  double first = 0;
  double second = 0;
  std::thread other([&] { second = ParseTime(text); });
  first = ParseTime(text);
  other.join();
  return std::max(first, second);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  const std::vector<std::uint8_t> bytes = testsupport::ReadBytes(testsupport::BesideTheProgram(L"strings.js"));
  if (bytes.empty()) {
    std::printf("strings.js not found beside the program\n");
    return 1;
  }
  const std::string text(bytes.begin(), bytes.end());
  std::vector<double> alone;
  std::vector<double> together;
  for (int round = 0; round < kRounds; ++round) {
    alone.push_back(ParseTime(text));
    together.push_back(TwoAtOnce(text));
  }
  const double ratio = Median(together) / Median(alone);
  std::printf("strings.js (%zu bytes): parsed alone %.1f ms, beside a second parse %.1f ms (medians of %d rounds)\n",
              text.size(), Median(alone), Median(together), kRounds);
  std::printf("BENCH|strings.js parse beside a second one against alone|%.2fx|<= 1.5x|%s\n", ratio,
              ratio <= 1.5 ? "yes" : "no");
  return 0;
}
