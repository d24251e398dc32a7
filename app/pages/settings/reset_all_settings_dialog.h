#pragma once
// The confirmation before every setting is reset: a modal dialog route of the window's root
// overlay with "Cancel" and "Reset". UI thread only.

#include <gtkmm/widget.h>

#include "base/future.h"

namespace vv {

inline constexpr const char* kResetAllSettingsDialogName = "reset-all-settings";

// Opens the dialog over the root overlay above `anchor`. Completes with true for "Reset", false
// for "Cancel" or a dismissal (Escape, a click on the scrim), and false at once when `anchor` has
// no root overlay.
Future<bool> confirmResetAllSettings(Gtk::Widget& anchor);

}  // namespace vv
