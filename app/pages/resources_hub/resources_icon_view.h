#pragma once
// The icon of a resources entry as a widget: a glyph of the icon font, or an image asset drawn
// 24 x 24 and tinted with the current icon colour (the colour replaces the image's where it is
// opaque). The image is drawn from its vector source when installed, at the screen's own pixels,
// so that it stays sharp on scaled screens. UI thread only.

#include <gdkmm/pixbuf.h>
#include <gtkmm/drawingarea.h>

#include "app/navigation/resources_sub_destination.h"

namespace vv {

// A new managed widget for `icon`.
Gtk::Widget* makeResourcesIconWidget(const ResourcesIcon& icon);

class TintedImageIcon : public Gtk::DrawingArea {
 public:
  explicit TintedImageIcon(const std::string& assetPath, int size = 24);
  bool hasImage() const { return static_cast<bool>(image_); }
  // Device pixels per side of the image held now.
  int imagePixels() const { return image_ ? image_->get_width() : 0; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  void load(int scale);

  std::string assetPath_;
  Glib::RefPtr<Gdk::Pixbuf> image_;
  int size_;
  int loadedScale_ = 0;
};

}  // namespace vv
