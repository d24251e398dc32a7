#pragma once
// The user's theme mode, kept under "settings.darkMode" (absent: follow the system).
// UI thread only; listeners run synchronously on every change, before the store is written.

#include "app/controllers/settings/settings_controller.h"
#include "app/controllers/settings/theme_mode.h"
#include "app/platform/preferences_store.h"
#include "base/future.h"

namespace vv {

class ThemeController : public SettingsController {
 public:
  // `store` must outlive the controller.
  ThemeController(ThemeMode initialMode, PreferencesStore& store)
      : mode_(initialMode), store_(store) {}

  // Absent: system; true: dark; false: light (a value of another type reads as absent).
  static ThemeMode readInitialMode(const PreferencesStore& store);

  ThemeMode mode() const { return mode_; }

  // Dark when `dark`, else light; from system mode this always changes. An unchanged mode does
  // nothing. Completes when the store has written.
  Future<Unit> setDarkMode(bool dark);
  // Back to following the system; removes the key.
  Future<Unit> resetToFactoryDefaults();

 private:
  ThemeMode mode_;
  PreferencesStore& store_;
};

}  // namespace vv
