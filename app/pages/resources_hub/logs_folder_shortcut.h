#pragma once
// The logs-folder shortcut. It answers from every destination while the resources menu shows its
// "Open Logs Folder" entry, and needs no resources hub: the shell keeps it, and the hub is built
// the first time it is visited. Opening goes through openLogsFolderReportingFailure, as the
// menu entry does.
// UI thread only.

#include <gtkmm/widget.h>
#include <sigc++/connection.h>

#include <functional>
#include <memory>

#include "app/controllers/settings/resources_menu_settings_controller.h"
#include "app/toolkit/app_action_handlers.h"
#include "base/future.h"

namespace vv {

inline constexpr const char* kUnableToOpenLogsFolder = "Unable to open the logs folder.";

// Opens the logs folder with `open` (none: the log service); when that fails, says so over
// `anchor`'s route unless `alive` has expired by then.
void openLogsFolderReportingFailure(Gtk::Widget& anchor, const std::function<Future<bool>()>& open,
                                    std::weak_ptr<bool> alive);

class LogsFolderShortcut {
 public:
  // `owner` carries the handler (also while hidden); `settings` null: the setting counts as off.
  LogsFolderShortcut(Gtk::Widget& owner, ResourcesMenuSettingsController* settings,
                     std::function<Future<bool>()> open);
  ~LogsFolderShortcut();
  LogsFolderShortcut(const LogsFolderShortcut&) = delete;
  LogsFolderShortcut& operator=(const LogsFolderShortcut&) = delete;

 private:
  void update();

  Gtk::Widget& owner_;
  ResourcesMenuSettingsController* settings_;
  std::function<Future<bool>()> open_;
  AppActionHandlers handlers_;
  sigc::connection settingsConnection_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vv
