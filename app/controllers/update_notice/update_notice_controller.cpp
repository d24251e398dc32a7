/*
 * Holds the state behind the update notice and tells listeners when it changes. check() fills in
 * the release and its skipped flag from the service's answer; skip() and dismiss() then hide the
 * notice, and apply() maps the dialog's answer onto them or opens the download page. Failures to
 * find a release or open the page do not reach the caller through the returned futures.
 */
#include "app/controllers/update_notice/update_notice_controller.h"

#include <exception>
#include <string>

#include "app/services/log/debug_print.h"
#include "app/services/update_check/update_check_service.h"
#include "base/error_text.h"
#include "plugins/api/url_launcher.h"

namespace vv {

UpdateNoticeController::UpdateNoticeController(UpdateCheckService* service) : service_(service) {}

UpdateNoticeController::~UpdateNoticeController() { *alive_ = false; }

Future<Unit> UpdateNoticeController::check() {
  if (service_ == nullptr) return readyUnit();
  // The answer may arrive after the controller is destroyed. The callback holds only a weak
  // pointer and tests it before touching any member.
  std::weak_ptr<bool> alive = alive_;
  Promise<Unit> done;
  service_->findNewerRelease().whenDone(
      [this, alive, done](const Future<std::optional<AppRelease>>& found) {
        if (!alive.expired() && !found.hasError() && found.get()) {
          release_ = *found.get();
          // Set before listeners run; otherwise they would briefly see a skipped release as
          // visible.
          isSkipped_ = service_->isSkipped(*release_);
          notifyListeners();
        }
        // Resolved in every case, including an error, no release or a destroyed controller, so a
        // waiting caller is not left hanging.
        done.resolve(Unit{});
      });
  return done.future();
}

Future<Unit> UpdateNoticeController::skip() {
  if (!release_) return readyUnit();
  isSkipped_ = true;
  // The notice disappears at once, without waiting for the service to store the choice.
  notifyListeners();
  if (service_ == nullptr) return readyUnit();
  return service_->skip(*release_);
}

void UpdateNoticeController::dismiss() {
  if (isDismissed_) return;
  isDismissed_ = true;
  notifyListeners();
}

Future<Unit> UpdateNoticeController::apply(std::optional<UpdateAvailableChoice> choice,
                                           UrlLauncher* launcher) {
  if (!choice) return readyUnit();
  switch (*choice) {
    case UpdateAvailableChoice::cancel:
      dismiss();
      return readyUnit();
    case UpdateAvailableChoice::skip:
      return skip();
    case UpdateAvailableChoice::download:
      break;
  }
  // Copied before dismiss() runs the listeners, so the launch and its later callback do not depend
  // on release_.
  const std::string page = release_ ? release_->downloadPage : std::string();
  dismiss();
  auto notOpened = [](const std::string& why) {
    debugPrint("[UpdateCheck] download page not opened: " + why);
  };
  if (launcher == nullptr) {
    notOpened("no URL launcher");
    return readyUnit();
  }
  Promise<Unit> done;
  attempt<bool>([&] { return launcher->launch(page); })
      .whenDone([done, notOpened, page](const Future<bool>& launched) {
        if (launched.hasError()) {
          notOpened(errorText(launched.error()));
        } else if (!launched.get()) {
          notOpened(page);
        }
        done.resolve(Unit{});
      });
  return done.future();
}

}  // namespace vv
