#pragma once
// A modal question on the window's root overlay: a headline, a text and the buttons "Cancel" and
// a filled confirming button. UI thread only.

#include <gtkmm/widget.h>

#include <string>

#include "base/future.h"

namespace vv {

struct ConfirmationDialogTexts {
  std::string title;
  std::string text;
  std::string confirmLabel;
  std::string routeName;  // for diagnostics and tests
};

// Opens the dialog over the root overlay above `anchor`. Completes with true for the confirming
// button, false for "Cancel" or a dismissal (Escape, a click on the scrim), and false at once when
// `anchor` has no root overlay.
Future<bool> showConfirmationDialog(Gtk::Widget& anchor, const ConfirmationDialogTexts& texts);

}  // namespace vv
