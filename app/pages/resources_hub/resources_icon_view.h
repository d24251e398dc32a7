#pragma once
// The icon of a resources entry as a widget: a glyph of the icon font, or an image asset drawn
// 24 x 24 and tinted with the current icon colour (the colour replaces the image's where it is
// opaque). UI thread only.

#include <gtkmm/drawingarea.h>
#include <gdkmm/pixbuf.h>

#include "app/navigation/resources_sub_destination.h"

namespace vv {

// A new managed widget for `icon`.
Gtk::Widget* makeResourcesIconWidget(const ResourcesIcon& icon);

class TintedImageIcon : public Gtk::DrawingArea {
 public:
  explicit TintedImageIcon(const std::string& assetPath, int size = 24);
  bool hasImage() const { return static_cast<bool>(image_); }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  Glib::RefPtr<Gdk::Pixbuf> image_;
  int size_;
};

}  // namespace vv
