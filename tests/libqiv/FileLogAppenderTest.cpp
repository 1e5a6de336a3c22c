/*
 * Checks the file appender against real files: each test writes through the appender and looks at
 * the file from outside it. SetUp makes a folder and a wide path for each test, and TearDown
 * removes the folder with all it holds. Each appender is a local of a test or of Write, so it is
 * gone before TearDown runs.
 */
#include <qiv/logging/FileLogAppender>
#include <qiv/logging/TextConversion>

#include "LogLine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

using namespace qiv::logging;
namespace fs = std::filesystem;

namespace {

// File names are wide in the appender; the native form of the same name, for the test's own reading.
fs::path Native(const std::wstring& path) {
#ifdef _WIN32
  return fs::path(path);
#else
  return fs::path(WideToUtf8(path));
#endif
}

std::wstring Wide(const fs::path& path) {
#ifdef _WIN32
  return path.wstring();
#else
  return Utf8ToWide(path.string());
#endif
}

class FileLogAppenderTest : public testing::Test {
protected:
  void SetUp() override {
    // The random number keeps test runs side by side out of each other's folder.
    folder = fs::temp_directory_path() / ("qiv-log-" + std::to_string(std::random_device()()));
    fs::create_directories(folder);
    // A name outside the ANSI code page: the path must travel wide all the way.
    path = Wide(folder) + L"/journal-\u00e9\u4e2d\U0001F600.log";
  }
  void TearDown() override { fs::remove_all(folder); }

  // getline drops the line feed, so it is put back for comparison with the exact text of a log
  // line.
  std::vector<std::string> Lines() const {
    std::ifstream in(Native(path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
    return lines;
  }

  // The appender lives only for this call, so the next call really opens the file anew, in its own
  // mode.
  void Write(std::ios_base::openmode mode, std::initializer_list<const char*> messages) {
    auto appender = MakeFileLogAppender(path, mode, true, LogLevel::Trace);
    for (const char* message : messages) {
      EXPECT_TRUE(appender->Append("Lumora", 7, "F", LogLevel::Error, "Error", message));
    }
  }

  fs::path folder;
  std::wstring path;
};

TEST_F(FileLogAppenderTest, WritesFlushedLinesAndReopens) {
  {
    auto appender = MakeFileLogAppender(path, std::ios_base::trunc, true, LogLevel::Info);
    // A record below the appender's level counts as success but leaves no line, hence the single
    // line expected below.
    EXPECT_TRUE(appender->Append("Lumora", 7, "F", LogLevel::Debug, "Debug", "below the level"));
    EXPECT_TRUE(appender->Append("Lumora", 7, "F", LogLevel::Warn, "Warn", "first"));
    // Flushed at once: readable while the appender still holds the file.
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 1u);
    LogLine parsed;
    ASSERT_TRUE(ParseLogLine(lines[0], parsed)) << lines[0];
    EXPECT_EQ(parsed.logger, "Lumora");
    EXPECT_EQ(parsed.rest, "<3:Warn>  F:7 first\n");
  }
  Write(std::ios_base::app, {"second", "third"});
  auto lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[2].find("> F:7 third\n"), std::string::npos);

  // Appending kept the earlier line, which made three; truncating drops them all, so only the new
  // one is left.
  Write(std::ios_base::trunc, {"alone"});
  lines = Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("> F:7 alone\n"), std::string::npos);
}

TEST_F(FileLogAppenderTest, AFolderThatDoesNotExistRaisesCode10) {
  try {
    MakeFileLogAppender(Wide(folder) + L"/missing/lumora.log", std::ios_base::trunc, true, LogLevel::Trace);
    FAIL();
  } catch (const qiv::error::Exception& e) {
    // The number after the colon is the throwing line in the header, so moving that line means
    // changing this text.
    EXPECT_STREQ(e.what(), "0x000000000000000a libs/libqiv/include/qiv/logging/FileLogAppender:42");
  }
  EXPECT_FALSE(fs::exists(folder / "missing"));
}

#ifdef _WIN32
// Others may read and write the log while it is open.
TEST_F(FileLogAppenderTest, SharesTheOpenFile) {
  auto appender = MakeFileLogAppender(path, std::ios_base::trunc, true, LogLevel::Trace);
  // Opening succeeds only if the appender's own handle shares both reading and writing. This call
  // shares them in turn, since the appender already has the file open for writing.
  const HANDLE other = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE) << GetLastError();
  CloseHandle(other);
}
#endif

}  // namespace
