#pragma once
// The start-up notice about shortcuts that a new version took over or gave new defaults that
// collide with the user's own, with a way into the keyboard shortcuts dialog. UI thread only.

#include <gtkmm/box.h>
#include <gtkmm/button.h>

#include <functional>
#include <vector>

#include "app/controllers/shortcuts/keyboard_shortcuts_controller.h"
#include "app/controllers/shortcuts/shortcut_update_notice.h"
#include "base/future.h"

namespace vv {

inline constexpr const char* kShortcutUpdateNoticeDialogName = "shortcut-update-notice";

class ShortcutUpdateNoticeDialog : public Gtk::Box {
 public:
  // `close(true)` for "Keyboard Shortcuts…", `close(false)` for "OK".
  ShortcutUpdateNoticeDialog(std::vector<ShortcutUpdateNotice> notices,
                             std::function<void(bool)> close);

  const std::vector<ShortcutUpdateNotice>& notices() const { return notices_; }
  // The notice lines as shown.
  std::vector<std::string> lines() const;
  Gtk::Button& shortcutsButton() { return shortcuts_; }
  Gtk::Button& okButton() { return ok_; }

 private:
  std::vector<ShortcutUpdateNotice> notices_;
  std::vector<Gtk::Label*> lines_;
  Gtk::Button shortcuts_;
  Gtk::Button ok_;
};

// Shows the notices `takeNewUpdateNotices` returns (nothing without a controller, a root overlay
// above `anchor` or new notices). "Keyboard Shortcuts…" opens the shortcuts dialog with the
// sections of the notices expanded, if `anchor` still exists, without waiting for it. Completes
// when the notice has closed.
Future<Unit> showNewShortcutUpdateNotices(Gtk::Widget& anchor,
                                          KeyboardShortcutsController* controller);

}  // namespace vv
