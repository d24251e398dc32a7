/*
 * Turns a code point into a Pango layout and paints that layout centred in a box. Both steps need
 * the same style: the first uses its size and fill, the second its mirroring.
 */
#include "app/widgets/icon/material_icon_painter.h"

#include <glibmm/ustring.h>
#include <pango/pango.h>

#include "app/theme/gtk/icon_font.h"

namespace vv {

Glib::RefPtr<Pango::Layout> createMaterialIconLayout(const Glib::RefPtr<Pango::Context>& context,
                                                     char32_t codePoint,
                                                     const MaterialIconStyle& style) {
  auto layout = Pango::Layout::create(context);
  layout->set_text(Glib::ustring(1, static_cast<gunichar>(codePoint)));
  Pango::FontDescription description;
  description.set_family(iconFontFamily());
  // Absolute sizes are in Pango units, so 24 px becomes 24 * 1024 = 24576, independent of the
  // screen's font resolution.
  description.set_absolute_size(style.size * PANGO_SCALE);
  pango_font_description_set_variations(description.gobj(), style.filled ? "FILL=1" : "FILL=0");
  layout->set_font_description(description);
  return layout;
}

void paintMaterialIcon(const Cairo::RefPtr<Cairo::Context>& cr,
                       const Glib::RefPtr<Pango::Layout>& layout, const MaterialIconStyle& style,
                       double x, double y, double width, double height, Argb color) {
  // The font's line box is centred on the icon's em box, so centring the logical box centres
  // the icon.
  int layoutWidth = 0;
  int layoutHeight = 0;
  layout->get_pixel_size(layoutWidth, layoutHeight);
  cr->save();
  if (style.mirrored) {
    // Flips about the box's centre: with x = 10 and width = 24, a point at 10 lands at 44 - 10 =
    // 34, so the glyph stays in its box.
    cr->translate(2 * x + width, 0);
    cr->scale(-1, 1);
  }
  cr->set_source_rgba(redOf(color) / 255.0, greenOf(color) / 255.0, blueOf(color) / 255.0,
                      alphaOf(color) / 255.0);
  cr->move_to(x + (width - layoutWidth) / 2.0, y + (height - layoutHeight) / 2.0);
  layout->show_in_cairo_context(cr);
  cr->restore();
}

}  // namespace vv
