#pragma once
// gtkmm over the GTK test harness (support/gtk_harness.h): gtkmm started with GTK, widget search,
// windows shown with the keyboard, snapshots of gtkmm widgets, and real input into them, sent
// through the X server (support/x_input.h) on an X server of the test program's own.
//
//   VV_REQUIRE_DISPLAY();
//   test::showAndWait(window);
//   test::sendKey(window, GDK_KEY_Return);
//   test::click(button);
//
// Link `vv_test_gtkmm`. UI thread only.

#include <cairomm/surface.h>
#include <gdk/gdk.h>
#include <gdkmm/pixbuf.h>
#include <gtk/gtk.h>
#include <gtkmm/container.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "support/gtk_harness.h"
#include "support/x_input.h"

namespace vv::test {

namespace detail {
// gtkmm's wrappers are set up once GTK has started, for every test that checks for a display.
inline const bool gtkmmStarts = (addGtkStartHook(&Gtk::Main::init_gtkmm_internals), true);
}  // namespace detail

// The first widget of type T in `widget`'s tree, `widget` included.
template <typename T>
T* findIn(Gtk::Widget& widget) {
  if (auto* found = dynamic_cast<T*>(&widget)) return found;
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
    for (Gtk::Widget* child : container->get_children()) {
      if (T* found = findIn<T>(*child)) return found;
    }
  }
  return nullptr;
}

inline void holdKeyboardFocus(Gtk::Window& window) {
  holdKeyboardFocus(window.gobj());
}

// Shows `window`, waits until it is on screen and laid out, and gives it the keyboard.
inline void showAndWait(Gtk::Window& window) {
  showWindow(window.gobj());
  x::focusWindow(window);
  holdKeyboardFocus(window);
  drain();
}

// A top-level window of a fixed size holding the widget under test.
class TestWindow {
 public:
  explicit TestWindow(int width = 800, int height = 600) {
    window_.set_default_size(width, height);
    window_.resize(width, height);
  }
  ~TestWindow() { window_.remove(); }
  void show(Gtk::Widget& child) {
    window_.add(child);
    window_.show_all();
  }
  Gtk::Window& window() { return window_; }

 private:
  Gtk::Window window_;
};

// What `widget` draws where it stands, on a transparent background.
inline Cairo::RefPtr<Cairo::ImageSurface> drawWidget(Gtk::Widget& widget) {
  return Cairo::RefPtr<Cairo::ImageSurface>(
      new Cairo::ImageSurface(drawWidget(widget.gobj()), true));
}

// 0xAARRGGBB (premultiplied) of a pixel of an ARGB32 surface.
inline uint32_t pixelOf(const Cairo::RefPtr<Cairo::ImageSurface>& surface, int x, int y) {
  return pixelOf(surface->cobj(), x, y);
}

// Dark pixels of a region (text on a page).
inline int inkIn(const Cairo::RefPtr<Cairo::ImageSurface>& surface, int x0, int y0, int x1,
                 int y1) {
  return inkIn(surface->cobj(), x0, y0, x1, y1);
}

// Lays `widget` out in an offscreen window and returns what the widget alone draws, on a
// transparent background.
inline Glib::RefPtr<Gdk::Pixbuf> snapshot(Gtk::Widget& widget) {
  return Glib::wrap(snapshot(widget.gobj()));
}

// 0xAARRGGBB (not premultiplied) of a pixel of a snapshot.
inline uint32_t pixelAt(const Glib::RefPtr<Gdk::Pixbuf>& pixbuf, int x, int y) {
  return pixelAt(pixbuf->gobj(), x, y);
}

// A key press (and, unless `release` is false, its release) typed on the X server's keyboard
// into `window`, with the modifier keys of `state` held around it.
inline void sendKey(Gtk::Window& window, guint keyval, GdkModifierType state = GdkModifierType(0),
                    bool release = true) {
  if (!gtk_window_has_toplevel_focus(window.gobj())) x::focusWindow(window);
  std::vector<unsigned> modifiers;
  if (state & GDK_CONTROL_MASK) modifiers.push_back(GDK_KEY_Control_L);
  // A key value typed with Shift (">", "A") gets it, as a person's hand would add it.
  if ((state & GDK_SHIFT_MASK) || x::needsShift(keyval)) modifiers.push_back(GDK_KEY_Shift_L);
  if (state & GDK_MOD1_MASK) modifiers.push_back(GDK_KEY_Alt_L);
  if (state & (GDK_SUPER_MASK | GDK_MOD4_MASK)) modifiers.push_back(GDK_KEY_Super_L);
  for (unsigned m : modifiers) x::keyDown(m);
  x::keyDown(keyval);
  if (release) x::keyUp(keyval);
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) x::keyUp(*it);
  drain();
}

// A click with the X server's pointer in the middle of `widget` (or at `x`, `y` in its
// coordinates): whatever is on top at that point on screen takes it, as with a person's hand.
inline void click(Gtk::Widget& widget, int x = -1, int y = -1) {
  waitShown(widget.gobj(), std::chrono::seconds(5));
  if (auto* window = dynamic_cast<Gtk::Window*>(widget.get_toplevel())) {
    if (!gtk_window_has_toplevel_focus(window->gobj())) x::focusWindow(*window);
  }
  x::click(widget, x, y);
  drain();
}

// The pointer moving onto `widget` from a corner of the screen where no test window is, or off it
// to that corner.
inline void cross(Gtk::Widget& widget, bool enter) {
  x::moveTo(x::screenCorner());
  if (enter) x::moveTo(x::onScreen(widget));
  drain();
}

}  // namespace vv::test
