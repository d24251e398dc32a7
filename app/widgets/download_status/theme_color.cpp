/*
 * Looks up theme colours through a widget's style context and converts them between GTK, the
 * packed colour type and cairo.
 */
#include "app/widgets/download_status/theme_color.h"

#include <gtkmm/stylecontext.h>

#include <cmath>

#include "app/theme/color/color_math.h"

namespace vv {

Argb styleColor(const Gtk::Widget& widget, const char* name) {
  auto context = const_cast<Gtk::Widget&>(widget).get_style_context();
  Gdk::RGBA rgba;
  if (!context->lookup_color(name, rgba)) rgba = context->get_color(context->get_state());
  // GTK gives channels as 0 to 1; rounding instead of cutting off turns 0.5 into 128, not 127.
  auto channel = [](double v) { return static_cast<int>(std::lround(v * 255)); };
  const Argb rgb = argbFromRgb(channel(rgba.get_red()), channel(rgba.get_green()),
                               channel(rgba.get_blue()));
  return withOpacity(rgb, rgba.get_alpha());
}

void setSourceColor(const Cairo::RefPtr<Cairo::Context>& cr, Argb color) {
  cr->set_source_rgba(redOf(color) / 255.0, greenOf(color) / 255.0, blueOf(color) / 255.0,
                      alphaOf(color) / 255.0);
}

bool showsDarkTheme(const Gtk::Widget& widget) {
  return color::lstarFromArgb(styleColor(widget, "surface")) < 50;
}

}  // namespace vv
