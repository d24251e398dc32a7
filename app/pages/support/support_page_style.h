#pragma once
// The few looks of the support page that the application style sheet has no class for, written
// with the theme's named colours so that they follow light and dark. UI thread only.

#include <gtkmm/widget.h>

namespace vv {

// Adds `cssClass` (one of "support-copy-text", "support-description", "support-card") and the
// page's style provider to `widget`.
void addSupportPageStyle(Gtk::Widget& widget, const char* cssClass);

}  // namespace vv
