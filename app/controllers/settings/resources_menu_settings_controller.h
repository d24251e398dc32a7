#pragma once
// Whether the resources menu shows its "Open Logs Folder" entry.
// UI thread only; listeners run synchronously on every change, before the store is written.

#include "base/future.h"
#include "base/change_notifier.h"
#include "app/platform/preferences_store.h"

namespace vv {

class ResourcesMenuSettingsController : public ChangeNotifier {
 public:
  // `store` must outlive the controller.
  ResourcesMenuSettingsController(bool showOpenLogsFolder, PreferencesStore& store)
      : _showOpenLogsFolder(showOpenLogsFolder), _store(store) {}

  // The stored value; false when absent.
  static bool readInitialShowOpenLogsFolder(const PreferencesStore& store);

  bool showOpenLogsFolder() const { return _showOpenLogsFolder; }

  // A changed value is set, notified and written; completes when the store has written.
  Future<Unit> setShowOpenLogsFolder(bool value);
  // Sets false.
  Future<Unit> resetToFactoryDefaults() { return setShowOpenLogsFolder(false); }

 private:
  bool _showOpenLogsFolder;
  PreferencesStore& _store;
};

}  // namespace vv
