#pragma once
// Drawing one icon-font glyph with Pango and cairo, for MaterialIcon and for custom-drawn views
// that place icons themselves (badges, overlays). UI thread only.

#include <cairomm/context.h>
#include <pangomm/context.h>
#include <pangomm/layout.h>

#include "app/theme/color/argb.h"

namespace vv {

struct MaterialIconStyle {
  int size = 24;        // px; the glyph's em box
  bool filled = false;  // FILL axis at 1
  bool mirrored = false;
};

// A layout holding the glyph of `codePoint` in the icon font at the style's size and fill.
Glib::RefPtr<Pango::Layout> createMaterialIconLayout(const Glib::RefPtr<Pango::Context>& context,
                                                     char32_t codePoint,
                                                     const MaterialIconStyle& style);

// Paints the layout's glyph centred in the box (x, y, width, height), flipped horizontally when
// the style says mirrored.
void paintMaterialIcon(const Cairo::RefPtr<Cairo::Context>& cr,
                       const Glib::RefPtr<Pango::Layout>& layout, const MaterialIconStyle& style,
                       double x, double y, double width, double height, Argb color);

}  // namespace vv
