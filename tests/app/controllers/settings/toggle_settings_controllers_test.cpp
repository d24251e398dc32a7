/*
 * Runs the same tests against two controllers that each hold one boolean setting. ToggleSetting
 * maps the differently named functions of each controller to common names, and GoogleTest's typed
 * tests run every test body once per controller type. To cover another such controller, add a
 * specialisation and put its type in the Controllers list.
 */
#include <gtest/gtest.h>

#include "app/controllers/settings/resources_menu_settings_controller.h"
#include "app/controllers/settings/web_resources_settings_controller.h"
#include "app/models/preference_keys.h"

namespace vv {
namespace {

// The two controllers of one boolean setting each behave alike; each is run through the same steps.
template <class Controller>
struct ToggleSetting {
  // Declared without bodies: a controller that is listed but has no specialisation fails to link
  // instead of passing unnoticed.
  static bool read(const PreferencesStore& store);
  static bool value(const Controller& controller);
  static Future<Unit> set(Controller& controller, bool value);
  static const char* key();
};

template <>
struct ToggleSetting<WebResourcesSettingsController> {
  using C = WebResourcesSettingsController;
  static bool read(const PreferencesStore& s) { return C::readInitialPlayVideosInFullScreen(s); }
  static bool value(const C& c) { return c.playVideosInFullScreen(); }
  static Future<Unit> set(C& c, bool v) { return c.setPlayVideosInFullScreen(v); }
  static const char* key() { return PreferenceKeys::webResourcesPlayVideosInFullScreen; }
};

template <>
struct ToggleSetting<ResourcesMenuSettingsController> {
  using C = ResourcesMenuSettingsController;
  static bool read(const PreferencesStore& s) { return C::readInitialShowOpenLogsFolder(s); }
  static bool value(const C& c) { return c.showOpenLogsFolder(); }
  static Future<Unit> set(C& c, bool v) { return c.setShowOpenLogsFolder(v); }
  static const char* key() { return PreferenceKeys::resourcesMenuShowOpenLogsFolder; }
};

// Typed tests need a class template as fixture; it holds nothing, since each test makes its own
// store and controller.
template <class Controller>
class ToggleSettingsControllerTest : public ::testing::Test {};

using Controllers =
    ::testing::Types<WebResourcesSettingsController, ResourcesMenuSettingsController>;
TYPED_TEST_SUITE(ToggleSettingsControllerTest, Controllers);

TYPED_TEST(ToggleSettingsControllerTest, ReadsFalseWhenAbsent) {
  using S = ToggleSetting<TypeParam>;
  MemoryPreferencesStore store;
  EXPECT_FALSE(S::read(store));
  store.setBool(S::key(), true);
  EXPECT_TRUE(S::read(store));
}

// The steps build on one another, so their order matters: each one starts from the value the last
// one left.
TYPED_TEST(ToggleSettingsControllerTest, SetsNotifiesWritesAndResets) {
  using S = ToggleSetting<TypeParam>;
  MemoryPreferencesStore store;
  TypeParam controller(false, store);
  int notifications = 0;
  controller.addListener([&] { ++notifications; });

  // The controller starts at false, so this is no change and has no effect.
  S::set(controller, false);
  EXPECT_EQ(notifications, 0);
  EXPECT_EQ(store.writeCount, 0);

  auto done = S::set(controller, true);
  EXPECT_TRUE(done.isDone() && !done.hasError());
  EXPECT_TRUE(S::value(controller));
  EXPECT_EQ(store.getBool(S::key()), true);
  EXPECT_EQ(notifications, 1);

  controller.resetToFactoryDefaults();
  EXPECT_FALSE(S::value(controller));
  // Reset stores false here and does not remove the key.
  EXPECT_EQ(store.getBool(S::key()), false);
  EXPECT_EQ(notifications, 2);

  store.failWrites = true;
  // The reset above left the value at false, so this is a real change that attempts a write. The
  // future carries the error, and the new value stays.
  EXPECT_TRUE(S::set(controller, true).hasError());
  EXPECT_TRUE(S::value(controller));
}

}  // namespace
}  // namespace vv
