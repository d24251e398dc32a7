#pragma once
// One widget subtree in another theme than the window's (a popover in the opposite brightness):
// the theme's complete style sheet in one provider, added to the style context of the root and of
// every widget below it, internal children included, and of every widget that joins the subtree
// later. The provider sits above the application's screen provider, so within the subtree every
// rule and every named colour of the theme wins.
//
//   auto* body = Gtk::make_managed<MyBody>();
//   applySubtreeTheme(*body, buildAppTheme(Brightness::dark));
//
// A widget leaving the subtree drops the theme; a root given its own theme inside another themed
// subtree keeps it. UI thread only.

#include <gtkmm/widget.h>

#include "app/theme/app_theme.h"

namespace vv {

// Shows `root` and everything below it in `theme`, replacing a theme given to it before.
void applySubtreeTheme(Gtk::Widget& root, const AppTheme& theme);

}  // namespace vv
