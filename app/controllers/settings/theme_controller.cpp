#include "app/controllers/settings/theme_controller.h"

#include "app/models/preference_keys.h"

namespace vv {

ThemeMode ThemeController::readInitialMode(const PreferencesStore& store) {
  const auto dark = store.getBool(PreferenceKeys::darkMode);
  if (!dark) return ThemeMode::system;
  return *dark ? ThemeMode::dark : ThemeMode::light;
}

Future<Unit> ThemeController::setDarkMode(bool dark) {
  const ThemeMode mode = dark ? ThemeMode::dark : ThemeMode::light;
  if (mode == _mode) return readyUnit();
  _mode = mode;
  notifyListeners();
  return _store.setBool(PreferenceKeys::darkMode, dark);
}

Future<Unit> ThemeController::resetToFactoryDefaults() {
  if (_mode == ThemeMode::system) return readyUnit();
  _mode = ThemeMode::system;
  notifyListeners();
  return _store.remove(PreferenceKeys::darkMode);
}

}  // namespace vv
