/*
 * Opens the logs folder asynchronously and turns a failure into a transient message. The shortcut
 * class binds this to an app action and switches it on and off as the menu setting changes.
 */
#include "app/pages/resources_hub/logs_folder_shortcut.h"

#include "app/services/log/app_log_service.h"
#include "app/toolkit/route_overlay.h"

namespace vv {

void openLogsFolderReportingFailure(Gtk::Widget& anchor, const std::function<Future<bool>()>& open,
                                    std::weak_ptr<bool> alive) {
  Future<bool> opened = open ? open() : AppLogService::instance().openLogsFolder();
  auto report = [&anchor, alive] {
    // The future may finish after the owner is gone, so this check has to come before `anchor` is
    // touched.
    if (alive.expired()) return;
    if (RouteOverlay* overlay = RouteOverlay::maybeOf(anchor)) {
      TransientMessage message;
      message.text = kUnableToOpenLogsFolder;
      overlay->messages().showMessage(std::move(message));
    }
  };
  // A result of false and an exception lead to the same message; success stays silent.
  opened.then(
      [report](bool ok) {
        if (!ok) report();
      },
      [report](std::exception_ptr) { report(); });
}

LogsFolderShortcut::LogsFolderShortcut(Gtk::Widget& owner,
                                       ResourcesMenuSettingsController* settings,
                                       std::function<Future<bool>()> open)
    : owner_(owner),
      settings_(settings),
      open_(std::move(open)),
      handlers_(owner,
                {{AppAction::openLogsFolder,
                  [this] { openLogsFolderReportingFailure(owner_, open_, alive_); }}},
                false, true) {
  if (settings_ != nullptr) settingsConnection_ = settings_->addListener([this] { update(); });
  update();
}

LogsFolderShortcut::~LogsFolderShortcut() {
  // The listener captures a bare `this`, and the settings controller may outlive the shortcut.
  settingsConnection_.disconnect();
}

void LogsFolderShortcut::update() {
  handlers_.setEnabled(settings_ != nullptr && settings_->showOpenLogsFolder());
}

}  // namespace vv
