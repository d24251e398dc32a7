/*
 * Draws a single icon glyph as a widget without a window of its own. The setters store a value, do
 * nothing when it is unchanged, and otherwise ask GTK for a redraw, or for a new layout when the
 * size changes. Drawing then combines the stored style with the text direction and colour of that
 * moment and hands the result to the painter.
 */
#include "app/widgets/icon/material_icon.h"

#include <gtkmm/stylecontext.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "app/theme/css/css_classes.h"
#include "app/theme/gtk/icon_font.h"
#include "app/theme/material_icons.h"

namespace vv {
namespace {

// Throws before setIcon() has stored anything, so a failed call keeps the old glyph.
char32_t codePointNamed(std::string_view name) {
  const std::optional<char32_t> codePoint = materialIconCodePoint(name);
  if (!codePoint) throw std::invalid_argument("no icon named \"" + std::string(name) + "\"");
  return *codePoint;
}

// Scales 0..1 to 0..255 with rounding: 0.5 gives 127.5, which becomes 128.
int channel(double value) {
  return static_cast<int>(std::lround(value * 255.0));
}

}  // namespace

MaterialIcon::MaterialIcon(std::string_view name, int size)
    : MaterialIcon(codePointNamed(name), size) {}

MaterialIcon::MaterialIcon(char32_t codePoint, int size) : codePoint_(codePoint) {
  style_.size = size;
  ensureIconFontRegistered();
  get_style_context()->add_class(css::kMaterialIcon);
  set_has_window(false);
}

void MaterialIcon::setIcon(std::string_view name) {
  setCodePoint(codePointNamed(name));
}

void MaterialIcon::setCodePoint(char32_t codePoint) {
  if (codePoint == codePoint_) return;
  codePoint_ = codePoint;
  queue_draw();
}

void MaterialIcon::setIconSize(int size) {
  if (size == style_.size) return;
  style_.size = size;
  queue_resize();
}

void MaterialIcon::setFilled(bool filled) {
  if (filled == style_.filled) return;
  style_.filled = filled;
  queue_draw();
}

void MaterialIcon::setMirroredInRtl(bool mirrored) {
  if (mirrored == mirroredInRtl_) return;
  mirroredInRtl_ = mirrored;
  queue_draw();
}

bool MaterialIcon::drawnMirrored() const {
  return mirroredInRtl_ && get_direction() == Gtk::TEXT_DIR_RTL;
}

void MaterialIcon::setColor(std::optional<Argb> color) {
  if (color == color_) return;
  color_ = color;
  queue_draw();
}

// Without a fixed colour, packs the style's colour for the current widget state with alpha in the
// top byte, then red, green and blue: opaque red is 0xFFFF0000.
Argb MaterialIcon::effectiveColor() const {
  if (color_) return *color_;
  const Gdk::RGBA rgba = get_style_context()->get_color(get_style_context()->get_state());
  return (static_cast<Argb>(channel(rgba.get_alpha())) << 24) |
         (static_cast<Argb>(channel(rgba.get_red())) << 16) |
         (static_cast<Argb>(channel(rgba.get_green())) << 8) |
         static_cast<Argb>(channel(rgba.get_blue()));
}

bool MaterialIcon::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // A copy, because mirroring depends on the direction at this moment and is not kept in style_.
  MaterialIconStyle style = style_;
  style.mirrored = drawnMirrored();
  const auto layout = createMaterialIconLayout(get_pango_context(), codePoint_, style);
  paintMaterialIcon(cr, layout, style, 0, 0, get_allocated_width(), get_allocated_height(),
                    effectiveColor());
  return true;
}

void MaterialIcon::get_preferred_width_vfunc(int& minimum, int& natural) const {
  minimum = natural = style_.size;
}

void MaterialIcon::get_preferred_height_vfunc(int& minimum, int& natural) const {
  minimum = natural = style_.size;
}

void MaterialIcon::on_direction_changed(Gtk::TextDirection previous) {
  Gtk::DrawingArea::on_direction_changed(previous);
  queue_draw();
}

}  // namespace vv
