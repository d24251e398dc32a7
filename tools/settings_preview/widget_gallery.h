#pragma once
// The shared widgets on their own: search fields in their states and the rail toggle collapsed,
// half extended and extended.

#include <gtkmm/widget.h>

namespace vv::preview {

Gtk::Widget* widgetGallery();

}  // namespace vv::preview
