#pragma once
// Keyboard focus that stays inside one part of the window while it is open (a dialog, a popover,
// the main menu): Tab past the last control comes back to the first, Shift+Tab past the first goes
// to the last. Call it from the `focus` handler of the container that holds the part. UI thread
// only.

#include <gtkmm/widget.h>

namespace vv {

// Moves the focus one step in `direction` within `scope`, wrapping at its ends. False only when
// nothing in `scope` can take the focus.
bool moveFocusWithin(Gtk::Widget& scope, Gtk::DirectionType direction);

}  // namespace vv
