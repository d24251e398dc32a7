#pragma once
// A colour role drawn with cairo straight from the scheme: its colour, its name and hex value in
// the matching on-colour.

#include <gtkmm/drawingarea.h>

#include <string>

#include "app/theme/color/argb.h"

namespace vv::preview {

class Swatch : public Gtk::DrawingArea {
 public:
  Swatch(std::string name, Argb color, Argb onColor);
  void setColors(Argb color, Argb onColor);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  std::string name_;
  Argb color_;
  Argb onColor_;
};

}  // namespace vv::preview
