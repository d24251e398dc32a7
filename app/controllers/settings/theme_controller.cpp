/*
 * Maps a three-way theme mode onto an optional boolean in the store, where a missing key stands
 * for system mode.
 */
#include "app/controllers/settings/theme_controller.h"

#include "app/models/preference_keys.h"

namespace vv {

ThemeMode ThemeController::readInitialMode(const PreferencesStore& store) {
  const auto dark = store.getBool(PreferenceKeys::darkMode);
  if (!dark) return ThemeMode::system;
  return *dark ? ThemeMode::dark : ThemeMode::light;
}

Future<Unit> ThemeController::setDarkMode(bool dark) {
  return setAndWrite(mode_, dark ? ThemeMode::dark : ThemeMode::light,
                     [this, dark] { return store_.setBool(PreferenceKeys::darkMode, dark); });
}

Future<Unit> ThemeController::resetToFactoryDefaults() {
  // System mode has no boolean of its own, so the key is removed; readInitialMode then finds
  // nothing and returns system again.
  return setAndWrite(mode_, ThemeMode::system,
                     [this] { return store_.remove(PreferenceKeys::darkMode); });
}

}  // namespace vv
