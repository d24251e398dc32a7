#pragma once
// GTK for tests, on the plain C API: the toolkit started once per program, the main loop run
// until something has happened (bounded by a generous limit that only guards against a hang),
// windows shown and laid out, and what a widget draws read back pixel by pixel.
//
//   VV_REQUIRE_DISPLAY();                  // skips without an X server (fails under CI)
//   ASSERT_TRUE(test::runUntil([&] { return done; }));
//   test::drain();                          // a frame's worth of layout and drawing
//
// gtkmm tests use support/gtkmm_harness.h, which builds on this; real input is in
// support/x_input.h. Link `vv_test_gtk`. UI thread only.

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "support/display_required.h"

namespace vv::test {

namespace detail {

struct GtkStart {
  bool tried = false;
  bool ok = false;
  std::vector<void (*)()> hooks;
};

inline GtkStart& gtkStart() {
  static GtkStart start;
  return start;
}

// Lets a layer over plain GTK (gtkmm) set itself up once GTK has started.
inline void addGtkStartHook(void (*hook)()) {
  GtkStart& start = gtkStart();
  start.hooks.push_back(hook);
  if (start.ok) hook();
}

}  // namespace detail

// Starts GTK on the first call; false when no display can be opened.
inline bool gtkAvailable() {
  detail::GtkStart& start = detail::gtkStart();
  if (!start.tried) {
    start.tried = true;
    start.ok = gtk_init_check(nullptr, nullptr);
    if (start.ok) {
      for (auto hook : start.hooks) hook();
    }
  }
  return start.ok;
}

// Runs the main loop until `done` holds; false when the limit passes first. Polls, so that
// conditions no main-loop event announces (another thread, another process) are seen too.
inline bool runUntil(const std::function<bool()>& done,
                     std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
  }
  return true;
}

// Runs the main loop for a while (to show that something does not happen).
inline void runFor(std::chrono::milliseconds duration) {
  const auto until = std::chrono::steady_clock::now() + duration;
  while (std::chrono::steady_clock::now() < until) {
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
  }
}

// Runs everything that is ready now (idle callbacks, pending events), without waiting.
inline void runPending() {
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

// Runs what is pending, long enough for a frame of layout and drawing (about 20 ms).
inline void drain() {
  for (int i = 0; i < 5; ++i) {
    runPending();
    g_usleep(4000);
  }
}

// Waits until the display server has handled every request so far and its answers (configure
// notifications and the like) have been dispatched.
inline void settleDisplay() {
  for (int round = 0; round < 2; ++round) {
    if (GdkDisplay* display = gdk_display_get_default()) gdk_display_sync(display);
    runPending();
  }
}

// Waits until `widget` is on screen and laid out.
inline bool waitShown(GtkWidget* widget,
                      std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  return runUntil(
      [&] { return gtk_widget_get_mapped(widget) && gtk_widget_get_allocated_width(widget) > 1; },
      limit);
}

// Shows `window` with everything in it and waits until it is on screen and laid out.
inline void showWindow(GtkWindow* window) {
  gtk_widget_show_all(GTK_WIDGET(window));
  waitShown(GTK_WIDGET(window));
  drain();
}

// Keeps `window` the keyboard's window whatever else the display shows. Test programs run side by
// side on one X server without a window manager, where a window mapped by another program takes
// the X focus away and with it every focus these tests look at.
inline void holdKeyboardFocus(GtkWindow* window) {
  GtkWidget* widget = GTK_WIDGET(window);
  if (g_object_get_data(G_OBJECT(widget), "vv-test-holds-focus") == nullptr) {
    g_object_set_data(G_OBJECT(widget), "vv-test-holds-focus", widget);
    g_signal_connect(widget, "focus-out-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer) -> gboolean { return TRUE; }),
                     nullptr);
  }
  if (gtk_window_has_toplevel_focus(window)) return;
  GdkEvent* event = gdk_event_new(GDK_FOCUS_CHANGE);
  event->focus_change.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(widget)));
  event->focus_change.send_event = TRUE;
  event->focus_change.in = TRUE;
  gdk_event_set_device(
      event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
  gtk_widget_send_focus_change(widget, event);
  gdk_event_free(event);
}

// What `widget` draws where it stands, on a transparent background: a new ARGB32 surface the
// caller destroys.
inline cairo_surface_t* drawWidget(GtkWidget* widget) {
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, gtk_widget_get_allocated_width(widget),
                                 gtk_widget_get_allocated_height(widget));
  cairo_t* cr = cairo_create(surface);
  gtk_widget_draw(widget, cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  return surface;
}

// 0xAARRGGBB (premultiplied) of a pixel of an ARGB32 surface.
inline uint32_t pixelOf(cairo_surface_t* surface, int x, int y) {
  const unsigned char* row =
      cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
  return reinterpret_cast<const uint32_t*>(row)[x];
}

// Dark pixels of a region of an ARGB32 surface (text on a page).
inline int inkIn(cairo_surface_t* surface, int x0, int y0, int x1, int y1) {
  int ink = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const uint32_t p = pixelOf(surface, x, y);
      if (((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) / 3 < 128) ++ink;
    }
  }
  return ink;
}

// Lays `widget` (which has no parent; the caller holds a reference) out in an offscreen window
// and returns what the widget alone draws, on a transparent background. The widget is taken out
// of the window again.
inline GdkPixbuf* snapshot(GtkWidget* widget) {
  GtkWidget* window = gtk_offscreen_window_new();
  gtk_container_add(GTK_CONTAINER(window), widget);
  gtk_widget_show_all(window);
  runUntil(
      [&] { return gtk_widget_get_realized(widget) && gtk_widget_get_allocated_width(widget) > 1; },
      std::chrono::seconds(10));
  runPending();
  const int width = gtk_widget_get_allocated_width(widget);
  const int height = gtk_widget_get_allocated_height(widget);
  cairo_surface_t* surface = drawWidget(widget);
  GdkPixbuf* pixbuf = gdk_pixbuf_get_from_surface(surface, 0, 0, width, height);
  cairo_surface_destroy(surface);
  gtk_container_remove(GTK_CONTAINER(window), widget);
  gtk_widget_destroy(window);
  return pixbuf;
}

// 0xAARRGGBB (not premultiplied) of a pixel of a snapshot.
inline uint32_t pixelAt(const GdkPixbuf* pixbuf, int x, int y) {
  const guint8* p = gdk_pixbuf_read_pixels(pixbuf) + y * gdk_pixbuf_get_rowstride(pixbuf) +
                    x * gdk_pixbuf_get_n_channels(pixbuf);
  const uint32_t alpha = gdk_pixbuf_get_has_alpha(pixbuf) ? p[3] : 255;
  return alpha << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[2]);
}

}  // namespace vv::test

// Skips a test that needs GTK when no X server can be opened (and fails it under CI).
#define VV_REQUIRE_DISPLAY() \
  if (!::vv::test::gtkAvailable()) VV_DISPLAY_MISSING()
