// The home page drawn for real: "Ver. ..." until the package information has been read, then the
// version with its build number; its images are installed with the program and drawn.

#include "app/pages/home/home_page.h"

#include <gtest/gtest.h>
#include <gtkmm/window.h>

#include <array>
#include <new>
#include <string>
#include <vector>

#include "app/platform/toolkit_errors.h"
#include "support/gtkmm_harness.h"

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
  // The page lives in storage the test keeps after the page is gone, so that anything a late
  // answer wrote into it (the version, a redraw request) would show.
  alignas(HomePage) std::array<unsigned char, sizeof(HomePage)> storage{};
  auto* page = new (storage.data()) HomePage([&] { return info.future(); });
  page->~HomePage();
  const auto gone = storage;

  std::vector<std::string> toolkitErrors;
  auto previous = setToolkitErrorHandler(
      [&](const ToolkitError& error) { toolkitErrors.push_back(error.description); });
  info.resolve(PackageInfo{"Velvarine", "1.0.0", "7"});
  setToolkitErrorHandler(previous);

  EXPECT_TRUE(storage == gone) << "the late answer wrote into the page that is gone";
  EXPECT_EQ(toolkitErrors, std::vector<std::string>{}) << "the late answer reached the toolkit";
}

TEST_F(HomePageTest, FindsItsImagesAndDrawsThem) {
  HomePage page([] { return Future<PackageInfo>::ready({"Velvarine", "1.0.0", "1"}); });
  EXPECT_FALSE(page.missingImages());
}

}  // namespace
}  // namespace vv
