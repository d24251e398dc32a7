#pragma once
// What the update notice shows: the newer release the run's one check found, whether the user
// skipped it in an earlier run, and whether the user closed its dialog in this run. The dialog's
// choice is carried out here too. UI thread only.

#include <optional>

#include "app/services/update_check/app_release.h"
#include "base/change_notifier.h"
#include "base/future.h"

namespace vv {

class UpdateCheckService;
class UrlLauncher;

// The update dialog's answer.
enum class UpdateAvailableChoice { download, cancel, skip };

class UpdateNoticeController : public ChangeNotifier {
 public:
  // Without a service no check takes place and no release is ever held. The service must outlive
  // the controller.
  explicit UpdateNoticeController(UpdateCheckService* service);
  ~UpdateNoticeController() override;

  const std::optional<AppRelease>& release() const { return release_; }
  bool isSkipped() const { return isSkipped_; }
  bool isDismissed() const { return isDismissed_; }
  // The notice shows exactly while a release is held that is neither skipped nor dismissed.
  bool isNoticeVisible() const { return release_ && !isSkipped_ && !isDismissed_; }

  // Asks the service for a newer release and keeps it; nothing changes when there is none.
  Future<Unit> check();
  // Marks the held release skipped (the notice goes) and stores that through the service.
  Future<Unit> skip();
  // Hides the notice for the rest of the run.
  void dismiss();

  // Carries out the dialog's choice: Download dismisses and opens the release's download page
  // (a failure is only printed), Cancel dismisses, Skip skips; no choice leaves the notice.
  Future<Unit> apply(std::optional<UpdateAvailableChoice> choice, UrlLauncher* launcher);

 private:
  UpdateCheckService* service_;
  std::optional<AppRelease> release_;
  bool isSkipped_ = false;
  bool isDismissed_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vv
