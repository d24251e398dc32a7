/*
 * Opens a store on a worker thread and shares the outcome among its callers. A call to open()
 * meets one of three states: store_ set gives a ready future, opening_ set gives the pending one,
 * and neither starts an opening. Both completion callbacks clear opening_, so success leads to the
 * first state and failure back to the third.
 */
#include "app/bootstrap/preferences_store_opener.h"

#include "app/platform/background.h"
#include "app/platform/directories.h"
#include "app/services/log/app_log_service.h"

namespace vv {

PreferencesStoreOpener::PreferencesStoreOpener(OpenFunction open, Scheduler& scheduler)
    : openFunction_(std::move(open)), scheduler_(scheduler) {}

Future<PreferencesStore*> PreferencesStoreOpener::open() {
  if (store_) return Future<PreferencesStore*>::ready(store_.get());
  if (opening_) return *opening_;
  Promise<PreferencesStore*> promise;
  opening_ = promise.future();
  // The callbacks capture `this`, so the opener must outlive an opening that is under way.
  runInBackground(openFunction_, scheduler_)
      .then(
          [this, promise](const std::shared_ptr<PreferencesStore>& store) {
            store_ = store;
            opening_.reset();
            promise.resolve(store_.get());
          },
          [this, promise](std::exception_ptr error) {
            // Cleared before the rejection, so a caller that reacts by calling open() again starts
            // a new attempt and does not get the failed future back.
            opening_.reset();
            promise.reject(error);
          });
  return promise.future();
}

Future<Unit> PreferencesStoreOpener::waitForWrites(Millis limit) {
  if (!store_) return readyUnit();
  return store_->waitForWrites(limit);
}

std::string PreferencesStoreOpener::programStorePath() {
  return DirectoryProvider::system().configDirectory() + "/preferences.json";
}

PreferencesStoreOpener& PreferencesStoreOpener::program() {
  static auto* opener = new PreferencesStoreOpener(
      [] {
        return std::shared_ptr<PreferencesStore>(
            FilePreferencesStore::open(programStorePath(), [](const std::string& message) {
              AppLogService::instance().logWhenInitialized(message);
            }));
      },
      Scheduler::instance());
  return *opener;
}

}  // namespace vv
