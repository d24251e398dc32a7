#pragma once
// Opens the program's preferences store once per process. Every part of the start-up that "opens
// the preferences store" gets the same store, so in-memory values never diverge (GTK-free).

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/platform/preferences_store.h"
#include "base/future.h"
#include "base/scheduler.h"

namespace vv {

class PreferencesStoreOpener {
 public:
  // Opens the store; blocking, run on a worker thread.
  using OpenFunction = std::function<std::shared_ptr<PreferencesStore>()>;

  PreferencesStoreOpener(OpenFunction open, Scheduler& scheduler);

  // The store, opened on first use; the same store on every later call (also while the first
  // opening is still under way). A failed opening is tried again on the next call. The store
  // lives as long as the opener.
  Future<PreferencesStore*> open();

  // Waits for the writes of the opened store, at most `limit` (see
  // PreferencesStore::waitForWrites); at once when no store is open. Never fails. UI thread.
  Future<Unit> waitForWrites(Millis limit = kQuitWriteWait);
  // How long leaving the program waits for the last preference writes: far longer than a write of
  // the program's small file takes, short enough that quitting never seems to hang.
  static constexpr Millis kQuitWriteWait{2000};

  // The program's opener: a FilePreferencesStore at preferences.json in the configuration
  // directory ($XDG_CONFIG_HOME/velvarine), whose reports go to the log (kept until the log
  // starts, since the store opens first). Lives until the process ends.
  static PreferencesStoreOpener& program();
  static std::string programStorePath();

 private:
  OpenFunction openFunction_;
  Scheduler& scheduler_;
  std::shared_ptr<PreferencesStore> store_;
  std::optional<Future<PreferencesStore*>> opening_;
};

}  // namespace vv
