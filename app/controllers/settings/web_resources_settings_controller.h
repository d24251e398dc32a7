#pragma once
// Videos of web resources play in full screen (no view reads it on Linux; it takes part in the
// settings reset). UI thread only; listeners run synchronously on every change, before the store is
// written.

#include "app/controllers/settings/settings_controller.h"
#include "app/platform/preferences_store.h"
#include "base/future.h"

namespace vv {

class WebResourcesSettingsController : public SettingsController {
 public:
  // `store` must outlive the controller.
  WebResourcesSettingsController(bool playVideosInFullScreen, PreferencesStore& store)
      : playVideosInFullScreen_(playVideosInFullScreen), store_(store) {}

  // The stored value; false when absent.
  static bool readInitialPlayVideosInFullScreen(const PreferencesStore& store);

  bool playVideosInFullScreen() const { return playVideosInFullScreen_; }

  // A changed value is set, notified and written; completes when the store has written.
  Future<Unit> setPlayVideosInFullScreen(bool value);
  // Sets false.
  Future<Unit> resetToFactoryDefaults() { return setPlayVideosInFullScreen(false); }

 private:
  bool playVideosInFullScreen_;
  PreferencesStore& store_;
};

}  // namespace vv
