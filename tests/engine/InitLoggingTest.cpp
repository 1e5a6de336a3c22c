// Setting logging up by hand installs a process-wide logger, so it runs in a process of its own.
#include <engine/components>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The text of the exception holds code, source name and line, so comparing it whole also pins the
// exact check that refused the path.
std::string ErrorOf(const std::wstring& path) {
  try {
    components::InitLogging(path);
  } catch (const qiv::error::Exception& e) {
    return e.what();
  }
  return "no error";
}

TEST(InitLogging, RefusesRelativePathsAndFoldersThenLogsToTheFile) {
  const std::wstring folder = components::CanonicalTempDirectory();
  EXPECT_EQ(ErrorOf(L"lumora.log"), "0x0000000000000001 engine/base:15");
  EXPECT_EQ(ErrorOf(folder), "0x0000000000000001 engine/base:16");
  // A refused call must not leave a half-installed logger behind, so not even the highest level is
  // enabled yet.
  EXPECT_FALSE(qiv::logging::LogIsEnabled(qiv::logging::LogLevel::Fatal));

  const std::wstring path = folder + L"\\lumora-init-logging-test.log";
  components::InitLogging(path);
  EXPECT_TRUE(qiv::logging::LogIsEnabled(qiv::logging::LogLevel::Trace));
  components::TempFolder temp;
  // The temporary folder serves as a probe: its Init writes a record with a known level, place and
  // message, which is looked for in the file below.
  temp.Init({"Probe", std::nullopt});
  temp.Reset();

  std::ifstream in(std::filesystem::path(path), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("[Lumora]"), std::string::npos);
  EXPECT_NE(text.find("<2:Info>  engine/temp_folder:27 Init Probe"), std::string::npos) << text;
  in.close();
  qiv::logging::CreateLogger("Lumora", qiv::logging::LogLevel::Trace);  // releases the file
  // Windows does not normally delete a file that is still open, so both the reader and the logger
  // have to let go of it first.
  std::filesystem::remove(std::filesystem::path(path));
}

}  // namespace
