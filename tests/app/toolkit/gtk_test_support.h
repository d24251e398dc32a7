#pragma once
// GTK for view tests: toolkit initialised once, a bounded main-loop runner (the limit only guards
// against a hang) and real input: key presses, clicks and pointer moves sent through the X
// server (support/x_input.h), on an X server of the test program's own.

#include <gdk/gdk.h>
#include <gtk/gtk.h>
#include <gtkmm/container.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>

#include <chrono>
#include <functional>
#include <vector>

#include "support/display_required.h"
#include "support/x_input.h"

namespace vv::test {

inline bool gtkAvailable() {
  static const bool ok = [] {
    if (!gtk_init_check(nullptr, nullptr)) return false;
    Gtk::Main::init_gtkmm_internals();
    return true;
  }();
  return ok;
}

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

inline bool runUntil(const std::function<bool()>& done,
                     std::chrono::seconds limit = std::chrono::seconds(20)) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
  }
  return true;
}

// Runs what is pending, long enough for a frame of layout and drawing (about 20 ms).
inline void drain() {
  for (int i = 0; i < 5; ++i) {
    while (g_main_context_iteration(nullptr, FALSE)) {
    }
    g_usleep(4000);
  }
}

// Keeps `window` the keyboard's window whatever else the display shows. Test programs run side by
// side on one X server without a window manager, where a window mapped by another program takes
// the X focus away and with it every focus these tests look at.
inline void holdKeyboardFocus(Gtk::Window& window) {
  GtkWidget* widget = GTK_WIDGET(window.gobj());
  if (g_object_get_data(G_OBJECT(widget), "vv-test-holds-focus") == nullptr) {
    g_object_set_data(G_OBJECT(widget), "vv-test-holds-focus", widget);
    g_signal_connect(widget, "focus-out-event",
                     G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer) -> gboolean { return TRUE; }),
                     nullptr);
  }
  if (gtk_window_has_toplevel_focus(window.gobj())) return;
  GdkEvent* event = gdk_event_new(GDK_FOCUS_CHANGE);
  event->focus_change.window = GDK_WINDOW(g_object_ref(window.get_window()->gobj()));
  event->focus_change.send_event = TRUE;
  event->focus_change.in = TRUE;
  gdk_event_set_device(
      event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
  gtk_widget_send_focus_change(widget, event);
  gdk_event_free(event);
}

// Shows `window`, waits until it is on screen and laid out, and gives it the keyboard.
inline void showAndWait(Gtk::Window& window) {
  window.show_all();
  runUntil([&] { return window.get_mapped() && window.get_allocated_width() > 1; });
  drain();
  x::focusWindow(window);
  holdKeyboardFocus(window);
  drain();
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
  runUntil([&] { return widget.get_mapped() && widget.get_allocated_width() > 1; },
           std::chrono::seconds(5));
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

#define VV_REQUIRE_DISPLAY() \
  if (!::vv::test::gtkAvailable()) VV_DISPLAY_MISSING()
