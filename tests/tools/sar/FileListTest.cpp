#include <file_list.h>

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

class FileListTest : public testing::Test {
protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("sar-file-list-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    fs::remove_all(root);
  }
  void TearDown() override { fs::remove_all(root); }

  void Write(const fs::path& file, const std::string& text) {
    fs::create_directories((root / file).parent_path());
    std::ofstream(root / file) << text;
  }

  fs::path root;
};

TEST_F(FileListTest, OverlayReplacesAndExtendsTheTree) {
  Write("ui/main.htm", "tree");
  Write("ui/gen/strings.js", "stale");
  Write("ui/pages/B.htm", "b");
  Write("ui/pages/a.htm", "a");
  Write("ui/.hidden", "x");
  Write("ui/.git/config", "x");
  Write("overlay/gen/strings.js", "generated");
  Write("overlay/gen/kernel.js", "generated");

  const auto files = sar::ListFiles({root / "ui", root / "overlay", root / "absent"});
  std::vector<std::u16string> paths;
  for (const auto& file : files) {
    paths.push_back(file.path);
  }
  EXPECT_EQ(paths, (std::vector<std::u16string>{u"gen/kernel.js", u"gen/strings.js", u"main.htm", u"pages/B.htm",
                                                u"pages/a.htm"}));
  EXPECT_EQ(files[1].source, root / "overlay/gen/strings.js");
  EXPECT_EQ(files[2].source, root / "ui/main.htm");
}

}  // namespace
