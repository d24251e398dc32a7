// Installed data is found through the override variable first, then in share/velvarine of the
// build tree (build/tests → build/share), the way the program finds it beside its library.

#include "app/platform/installed_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "app/platform/test_files.h"

namespace vv {
namespace {

class InstalledFilesTest : public testing::Test {
 protected:
  void TearDown() override { unsetenv("VV_TEST_DATA_DIR"); }
  test::TempDir dir;
  const std::filesystem::path root{dir.path()};
};

TEST_F(InstalledFilesTest, TheOverrideDirectoryComesFirst) {
  test::writeFile((root / "icon.svg").string(), "<svg/>");
  setenv("VV_TEST_DATA_DIR", root.c_str(), 1);
  EXPECT_EQ(findInstalledFile("icon", "icon.svg", "VV_TEST_DATA_DIR"),
            (root / "icon.svg").lexically_normal().string());
}

TEST_F(InstalledFilesTest, TheBuildTreesStagedFontIsFound) {
  const auto font = findInstalledFile("fonts", "MaterialSymbolsOutlined.ttf", "VV_TEST_DATA_DIR");
  ASSERT_TRUE(font.has_value());
  EXPECT_TRUE(std::filesystem::is_regular_file(*font));
  EXPECT_NE(font->find("share/velvarine/fonts/"), std::string::npos) << *font;
}

TEST_F(InstalledFilesTest, MissingFilesAndFoldersAreNone) {
  setenv("VV_TEST_DATA_DIR", root.c_str(), 1);
  EXPECT_EQ(findInstalledFile("fonts", "no-such-font.ttf", "VV_TEST_DATA_DIR"), std::nullopt);
  // A folder of that name is not a file.
  std::filesystem::create_directories(root / "images");
  EXPECT_EQ(findInstalledFile("", "images", "VV_TEST_DATA_DIR"), std::nullopt);
}

}  // namespace
}  // namespace vv
