/*
 * Keeps one video playback flag in memory, starting from a stored value and saving it on change.
 */
#include "app/controllers/settings/web_resources_settings_controller.h"

#include "app/models/preference_keys.h"

namespace vv {

bool WebResourcesSettingsController::readInitialPlayVideosInFullScreen(
    const PreferencesStore& store) {
  // The fallback covers only a missing value; a stored false and an absent key read the same.
  return store.getBool(PreferenceKeys::webResourcesPlayVideosInFullScreen).value_or(false);
}

Future<Unit> WebResourcesSettingsController::setPlayVideosInFullScreen(bool value) {
  return setAndWrite(playVideosInFullScreen_, value, [this, value] {
    return store_.setBool(PreferenceKeys::webResourcesPlayVideosInFullScreen, value);
  });
}

}  // namespace vv
