#pragma once
// GTK for the theme and icon tests: gtk and gtkmm initialised once per program, a bounded main
// loop runner (the limit only guards against a hang), and widget snapshots.

#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <gdkmm/pixbuf.h>
#include <gtk/gtk.h>
#include <gtkmm/main.h>
#include <gtkmm/offscreenwindow.h>

#include <chrono>
#include <functional>

#include "app/theme/color/argb.h"
#include "support/display_required.h"

namespace vv::test {

inline bool gtkmmAvailable() {
  static const bool ok = [] {
    if (!gtk_init_check(nullptr, nullptr)) return false;
    Gtk::Main::init_gtkmm_internals();
    return true;
  }();
  return ok;
}

inline bool runUntil(const std::function<bool()>& done,
                     std::chrono::seconds limit = std::chrono::seconds(20)) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    g_main_context_iteration(nullptr, FALSE) || g_main_context_iteration(nullptr, TRUE);
  }
  return true;
}

inline void drain() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

// Lays `widget` out in an offscreen window and returns what the widget alone draws, on a
// transparent background.
inline Glib::RefPtr<Gdk::Pixbuf> snapshot(Gtk::Widget& widget) {
  Gtk::OffscreenWindow window;
  window.add(widget);
  window.show_all();
  runUntil([&] { return widget.get_realized() && widget.get_allocated_width() > 1; },
           std::chrono::seconds(10));
  drain();
  const int width = widget.get_allocated_width();
  const int height = widget.get_allocated_height();
  auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, width, height);
  auto cr = Cairo::Context::create(surface);
  gtk_widget_draw(widget.gobj(), cr->cobj());
  surface->flush();
  auto pixbuf = Gdk::Pixbuf::create(Cairo::RefPtr<Cairo::Surface>(surface), 0, 0, width, height);
  window.remove();
  return pixbuf;
}

inline Argb pixelAt(const Glib::RefPtr<Gdk::Pixbuf>& pixbuf, int x, int y) {
  const guint8* p =
      pixbuf->get_pixels() + y * pixbuf->get_rowstride() + x * pixbuf->get_n_channels();
  const int alpha = pixbuf->get_has_alpha() ? p[3] : 255;
  return (static_cast<Argb>(alpha) << 24) | (argbFromRgb(p[0], p[1], p[2]) & 0x00FFFFFFu);
}

}  // namespace vv::test

#define VV_REQUIRE_GTK() \
  if (!::vv::test::gtkmmAvailable()) VV_DISPLAY_MISSING()
