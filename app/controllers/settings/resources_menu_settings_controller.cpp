/*
 * Keeps one menu visibility flag, read from the store with a fallback and written back on change.
 */
#include "app/controllers/settings/resources_menu_settings_controller.h"

#include "app/models/preference_keys.h"

namespace vv {

bool ResourcesMenuSettingsController::readInitialShowOpenLogsFolder(const PreferencesStore& store) {
  return store.getBool(PreferenceKeys::resourcesMenuShowOpenLogsFolder).value_or(false);
}

Future<Unit> ResourcesMenuSettingsController::setShowOpenLogsFolder(bool value) {
  // The lambda runs inside setAndWrite, after the field is set and listeners have been told.
  return setAndWrite(showOpenLogsFolder_, value, [this, value] {
    return store_.setBool(PreferenceKeys::resourcesMenuShowOpenLogsFolder, value);
  });
}

}  // namespace vv
