#pragma once
// Whether the resources menu shows its "Open Logs Folder" entry.
// UI thread only; listeners run synchronously on every change, before the store is written.

#include "app/controllers/settings/settings_controller.h"
#include "app/platform/preferences_store.h"
#include "base/future.h"

namespace vv {

class ResourcesMenuSettingsController : public SettingsController {
 public:
  // `store` must outlive the controller.
  ResourcesMenuSettingsController(bool showOpenLogsFolder, PreferencesStore& store)
      : showOpenLogsFolder_(showOpenLogsFolder), store_(store) {}

  // The stored value; false when absent.
  static bool readInitialShowOpenLogsFolder(const PreferencesStore& store);

  bool showOpenLogsFolder() const { return showOpenLogsFolder_; }

  // A changed value is set, notified and written; completes when the store has written.
  Future<Unit> setShowOpenLogsFolder(bool value);
  // Sets false.
  Future<Unit> resetToFactoryDefaults() { return setShowOpenLogsFolder(false); }

 private:
  bool showOpenLogsFolder_;
  PreferencesStore& store_;
};

}  // namespace vv
