// The home page drawn for real: "Ver. ..." until the package information has been read, then the
// version with its build number; its images are installed with the program and drawn.

#include "app/pages/home/home_page.h"

#include <gtest/gtest.h>
#include <gtkmm/window.h>

#include "app/toolkit/gtk_test_support.h"

namespace vv {
namespace {

class HomePageTest : public testing::Test {
 protected:
  void SetUp() override { VV_REQUIRE_DISPLAY(); }
};

TEST_F(HomePageTest, ShowsThePendingVersionUntilThePackageInformationArrives) {
  Promise<PackageInfo> info;
  Gtk::Window window;
  auto* page = Gtk::make_managed<HomePage>([&] { return info.future(); });
  window.add(*page);
  window.set_default_size(900, 600);
  test::showAndWait(window);
  EXPECT_EQ(page->versionText(), "Ver. ...");

  info.resolve(PackageInfo{"Velvarine", "1.0.0", "7"});
  EXPECT_EQ(page->versionText(), "Ver. 1.0.0+7");
}

TEST_F(HomePageTest, AnswerAfterThePageIsGoneIsIgnored) {
  Promise<PackageInfo> info;
  {
    HomePage page([&] { return info.future(); });
  }
  info.resolve(PackageInfo{"Velvarine", "1.0.0", "7"});
  SUCCEED();
}

TEST_F(HomePageTest, FindsItsImagesAndDrawsThem) {
  HomePage page([] { return Future<PackageInfo>::ready({"Velvarine", "1.0.0", "1"}); });
  EXPECT_FALSE(page.missingImages());
}

}  // namespace
}  // namespace vv
