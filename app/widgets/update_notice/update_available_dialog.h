#pragma once
// The dialog behind the update notice: "New Version Available" with Download, Cancel and, while
// the release is not skipped, Skip This Version. UI thread only.

#include <gtkmm/box.h>
#include <gtkmm/button.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/controllers/update_notice/update_notice_controller.h"
#include "base/future.h"

namespace vv {

class UrlLauncher;

inline constexpr const char* kUpdateAvailableDialogName = "update-available";

class UpdateAvailableDialog : public Gtk::Box {
 public:
  UpdateAvailableDialog(const AppRelease& release, bool offerSkip,
                        std::function<void(UpdateAvailableChoice)> choose);

  Gtk::Button* skipButton() { return skip_.get(); }
  Gtk::Button& cancelButton() { return cancel_; }
  Gtk::Button& downloadButton() { return download_; }

 private:
  std::unique_ptr<Gtk::Button> skip_;
  Gtk::Button cancel_;
  Gtk::Button download_;
};

// Shows the dialog for the controller's release above `anchor` and carries out the choice
// (UpdateNoticeController::apply); completes once that is done. Nothing happens without a
// release or a root overlay.
Future<Unit> showUpdateAvailableDialog(Gtk::Widget& anchor, UpdateNoticeController& controller,
                                       std::shared_ptr<UrlLauncher> launcher);

}  // namespace vv
