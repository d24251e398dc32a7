#include "app/my_app.h"

#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <gtkmm/main.h>
#include <gtkmm/settings.h>

#include "engine/gtk_test_support.h"
#include "isolated_environment.h"

namespace vv {
namespace {

[[maybe_unused]] test::IsolatedEnvironment& environment = test::isolatedEnvironment();

class MyAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    Gtk::Main::init_gtkmm_internals();
    config_.preferencesStore = &store_;
  }
  ManualScheduler scheduler_;
  MemoryPreferencesStore store_;
  MyAppConfiguration config_;
};

TEST_F(MyAppTest, ShowsTheTitleOnAPlainHomePage) {
  MyApp app(config_, scheduler_);
  EXPECT_STREQ(app.title(), "Velvarine");
  auto* home = dynamic_cast<Gtk::Label*>(app.get_child());
  ASSERT_NE(home, nullptr);
  EXPECT_EQ(home->get_text(), "Velvarine");
  EXPECT_EQ(&app.context().preferences(), &store_);
}

TEST_F(MyAppTest, ThemeFollowsTheDesktopsLightOrDarkPreference) {
  auto settings = Gtk::Settings::get_default();
  settings->property_gtk_application_prefer_dark_theme() = true;
  MyApp app(config_, scheduler_);
  EXPECT_TRUE(app.showsDarkTheme());
  settings->property_gtk_application_prefer_dark_theme() = false;
  test::drainMainLoop();
  EXPECT_FALSE(app.showsDarkTheme());
}

}  // namespace
}  // namespace vv
