/*
 * Supplies the wording and route name for the shared confirmation dialog and passes its answer on;
 * the reset itself is left to the caller.
 */
#include "app/pages/settings/reset_all_settings_dialog.h"

#include "app/toolkit/confirmation_dialog.h"

namespace vv {

Future<bool> confirmResetAllSettings(Gtk::Widget& anchor) {
  return showConfirmationDialog(
      anchor, {.title = "Reset all settings?",
               .text = "Every setting will go back to its default value. Dark Mode will follow "
                       "your system's appearance again.",
               .confirmLabel = "Reset",
               .routeName = kResetAllSettingsDialogName});
}

}  // namespace vv
