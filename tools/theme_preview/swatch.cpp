/*
 * Paints a rounded rectangle in one colour with its name and hex value on top in a second colour.
 * setColors stores a new pair and queues a redraw, and on_draw reads the stored pair each time.
 */
#include "tools/theme_preview/swatch.h"

#include <cmath>

namespace vv::preview {
namespace {

void setSource(const Cairo::RefPtr<Cairo::Context>& cr, Argb color) {
  cr->set_source_rgba(redOf(color) / 255.0, greenOf(color) / 255.0, blueOf(color) / 255.0,
                      alphaOf(color) / 255.0);
}

}  // namespace

Swatch::Swatch(std::string name, Argb color, Argb onColor)
    : name_(std::move(name)), color_(color), onColor_(onColor) {
  set_size_request(150, 52);
}

void Swatch::setColors(Argb color, Argb onColor) {
  color_ = color;
  onColor_ = onColor;
  queue_draw();
}

bool Swatch::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const double w = get_allocated_width();
  const double h = get_allocated_height();
  const double r = 8;
  // Four quarter circles run clockwise from the top right; cairo joins them with the straight
  // edges.
  cr->begin_new_sub_path();
  cr->arc(w - r, r, r, -M_PI / 2, 0);
  cr->arc(w - r, h - r, r, 0, M_PI / 2);
  cr->arc(r, h - r, r, M_PI / 2, M_PI);
  cr->arc(r, r, r, M_PI, 3 * M_PI / 2);
  cr->close_path();
  setSource(cr, color_);
  cr->fill();

  auto layout = create_pango_layout(name_ + "\n" + hexRgb(color_));
  Pango::FontDescription font;
  // An absolute size is in device units times PANGO_SCALE, so the text does not grow with the font
  // resolution.
  font.set_absolute_size(11 * PANGO_SCALE);
  layout->set_font_description(font);
  setSource(cr, onColor_);
  cr->move_to(10, 8);
  layout->show_in_cairo_context(cr);
  return true;
}

}  // namespace vv::preview
