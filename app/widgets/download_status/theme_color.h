#pragma once
// Colour roles of the application style sheet as seen by a widget (its @define-color names, e.g.
// "primary", "error"), for custom drawing that must follow the theme. UI thread only.

#include <cairomm/context.h>
#include <gtkmm/widget.h>

#include "app/theme/color/argb.h"

namespace vv {

// The named colour, or the widget's text colour when the style sheet has no such name.
Argb styleColor(const Gtk::Widget& widget, const char* name);

// Makes `color` the source of `cr`.
void setSourceColor(const Cairo::RefPtr<Cairo::Context>& cr, Argb color);

// Whether the theme shown at `widget` is dark: its surface colour's L* is below 50.
bool showsDarkTheme(const Gtk::Widget& widget);

}  // namespace vv
