/*
 * Tests how the theme mode is read from one stored bool and how changes reach listeners and the
 * store. No stored value means following the system, so the three modes need only true, false and
 * an absent key. A change sets the mode, notifies and then writes; repeating the current mode does
 * nothing.
 */
#include "app/controllers/settings/theme_controller.h"

#include <gtest/gtest.h>

#include "app/models/preference_keys.h"

namespace vv {
namespace {

TEST(ThemeController, ReadsTheStoredModeAndFollowsTheSystemWithoutOne) {
  const std::pair<std::optional<PreferenceValue>, ThemeMode> cases[] = {
      {std::nullopt, ThemeMode::system},
      {PreferenceValue(true), ThemeMode::dark},
      {PreferenceValue(false), ThemeMode::light},
      {PreferenceValue(std::string("true")), ThemeMode::system},  // wrong type reads as absent
  };
  for (const auto& [stored, mode] : cases) {
    MemoryPreferencesStore store;
    if (stored) store.write(PreferenceKeys::darkMode, stored);
    EXPECT_EQ(ThemeController::readInitialMode(store), mode);
  }
}

TEST(ThemeController, SettingAndResettingTheMode) {
  MemoryPreferencesStore store;
  ThemeController controller(ThemeMode::system, store);
  int notifications = 0;
  // Starts at -1 so that a listener that never ran cannot be mistaken for one that saw 0 writes.
  int writesSeenByListener = -1;
  controller.addListener([&] {
    ++notifications;
    writesSeenByListener = store.writeCount;
  });

  // From system, light is a change even if the system is light.
  auto done = controller.setDarkMode(false);
  EXPECT_TRUE(done.isDone() && !done.hasError());
  EXPECT_EQ(controller.mode(), ThemeMode::light);
  EXPECT_EQ(store.getBool(PreferenceKeys::darkMode), false);
  EXPECT_EQ(notifications, 1);
  EXPECT_EQ(writesSeenByListener, 0);  // notified before the write

  controller.setDarkMode(false);
  EXPECT_EQ(notifications, 1);
  EXPECT_EQ(store.writeCount, 1);

  controller.setDarkMode(true);
  EXPECT_EQ(controller.mode(), ThemeMode::dark);
  EXPECT_EQ(store.getBool(PreferenceKeys::darkMode), true);

  // Reset removes the key instead of storing a value, because only an absent key reads back as
  // system.
  controller.resetToFactoryDefaults();
  EXPECT_EQ(controller.mode(), ThemeMode::system);
  EXPECT_FALSE(store.containsKey(PreferenceKeys::darkMode));
  EXPECT_EQ(notifications, 3);
  controller.resetToFactoryDefaults();
  EXPECT_EQ(notifications, 3);
  // The two changes and the removal make three; the repeated calls add none.
  EXPECT_EQ(store.writeCount, 3);
}

// The mode is not rolled back, so the new theme stays in use although it was not saved.
TEST(ThemeController, AFailedWriteFailsTheOperationButKeepsTheMode) {
  MemoryPreferencesStore store;
  store.failWrites = true;
  ThemeController controller(ThemeMode::light, store);
  auto done = controller.setDarkMode(true);
  ASSERT_TRUE(done.isDone());
  EXPECT_TRUE(done.hasError());
  EXPECT_EQ(controller.mode(), ThemeMode::dark);
}

}  // namespace
}  // namespace vv
