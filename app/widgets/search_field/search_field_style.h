#pragma once
// The look of the search field's pill and its small icon buttons, on top of the application style
// sheet: a style provider added to those widgets only, above the application theme, written
// against the theme's named colours. UI thread only.

#include <gtkmm/widget.h>

namespace vv {

inline constexpr const char* kAppSearchFieldClass = "app-search-field";
inline constexpr const char* kPillIconButtonClass = "pill-icon";
// Set on the pill while its text field has the focus.
inline constexpr const char* kFocusedClass = "focused";

void applySearchFieldStyle(Gtk::Widget& widget);

}  // namespace vv
