// Takes a log line apart: the time and the ids change from run to run, the rest is exact.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <regex>
#include <string>

struct LogLine {
  std::string time;
  std::uint32_t processId = 0;
  std::uint32_t threadId = 0;
  std::string logger;
  std::string rest;  // from the level on, with the line feed
};

// True when the line has the fixed shape; the parts land in out.
inline bool ParseLogLine(const std::string& line, LogLine& out) {
  static const std::regex shape(
      "(\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}) \\[([^\\]]*)\\] \\{([0-9a-f]{8}):([0-9a-f]{8})\\} (<[^\\n]*\\n?)");
  std::smatch m;
  if (!std::regex_match(line, m, shape)) return false;
  out.time = m[1];
  out.logger = m[2];
  out.processId = static_cast<std::uint32_t>(std::stoul(m[3], nullptr, 16));
  out.threadId = static_cast<std::uint32_t>(std::stoul(m[4], nullptr, 16));
  out.rest = m[5];
  return true;
}

// The current UTC time in the line's form, for bracketing the time of a line.
inline std::string UtcNow() {
  const std::time_t now = std::time(nullptr);
  const std::tm utc = *std::gmtime(&now);
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}
