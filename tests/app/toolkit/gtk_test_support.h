#pragma once
// GTK for view tests: toolkit initialised once, a bounded main-loop runner (the limit only guards
// against a hang) and real input: key presses and clicks delivered through GTK's event path, as
// the X server would deliver them.

#include <gdk/gdk.h>
#include <gtk/gtk.h>
#include <gtkmm/container.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>

#include <chrono>
#include <functional>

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
  holdKeyboardFocus(window);
  drain();
}

// A key press (and, unless `release` is false, its release) on `window`'s focus.
inline void sendKey(Gtk::Window& window, guint keyval, GdkModifierType state = GdkModifierType(0),
                    bool release = true) {
  GdkKeymapKey* keys = nullptr;
  gint count = 0;
  guint16 keycode = 0;
  GdkKeymap* keymap = gdk_keymap_get_for_display(gdk_display_get_default());
  if (gdk_keymap_get_entries_for_keyval(keymap, keyval, &keys, &count) && count > 0) {
    keycode = static_cast<guint16>(keys[0].keycode);
  }
  g_free(keys);
  for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
    if (type == GDK_KEY_RELEASE && !release) break;
    GdkEvent* event = gdk_event_new(type);
    event->key.window = GDK_WINDOW(g_object_ref(window.get_window()->gobj()));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.state = state;
    event->key.keyval = keyval;
    event->key.hardware_keycode = keycode;
    event->key.group = 0;
    gdk_event_set_device(
        event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_main_do_event(event);
    gdk_event_free(event);
  }
}

// The innermost window under (x, y) in `parent`'s coordinates, or null; sets the point relative to
// the window found. As the X server does, pointer events fall through windows marked pass-through
// (overlay layers such as the message host's) unless a window inside them is under the pointer;
// children are listed topmost first.
inline GdkWindow* windowUnder(GdkWindow* parent, double& x, double& y) {
  for (GList* l = gdk_window_peek_children(parent); l != nullptr; l = l->next) {
    auto* child = GDK_WINDOW(l->data);
    if (!gdk_window_is_visible(child)) continue;
    int cx = 0, cy = 0, cw = 0, ch = 0;
    gdk_window_get_geometry(child, &cx, &cy, &cw, &ch);
    if (x < cx || x >= cx + cw || y < cy || y >= cy + ch) continue;
    double ix = x - cx, iy = y - cy;
    if (GdkWindow* inner = windowUnder(child, ix, iy)) {
      x = ix;
      y = iy;
      return inner;
    }
    if (gdk_window_get_pass_through(child)) continue;
    x -= cx;
    y -= cy;
    return child;
  }
  return nullptr;
}

// A button press and release in the middle of `widget` (or at `x`, `y` in its coordinates),
// delivered to the GDK window under that point.
inline void click(Gtk::Widget& widget, int x = -1, int y = -1) {
  runUntil([&] { return widget.get_mapped() && widget.get_allocated_width() > 1; },
           std::chrono::seconds(5));
  if (x < 0) x = widget.get_allocated_width() / 2;
  if (y < 0) y = widget.get_allocated_height() / 2;
  Gtk::Widget* toplevel = widget.get_toplevel();
  int wx = 0, wy = 0;
  widget.translate_coordinates(*toplevel, x, y, wx, wy);
  GdkWindow* root = toplevel->get_window()->gobj();
  double tx = wx, ty = wy;
  GdkWindow* target = windowUnder(root, tx, ty);  // leaves the point alone when it finds none
  if (target == nullptr) target = root;
  for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    event->button.window = GDK_WINDOW(g_object_ref(target));
    event->button.send_event = TRUE;
    event->button.time = GDK_CURRENT_TIME;
    event->button.x = tx;
    event->button.y = ty;
    event->button.button = 1;
    event->button.state = type == GDK_BUTTON_RELEASE ? GDK_BUTTON1_MASK : 0;
    GdkDevice* pointer =
        gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
    gdk_event_set_device(event, pointer);
    gdk_event_set_source_device(event, pointer);
    if (getenv("VV_DEBUG_CLICK")) {
      gpointer data = nullptr;
      gdk_window_get_user_data(target, &data);
      fprintf(stderr, "click -> %s at %.0f,%.0f\n", data ? G_OBJECT_TYPE_NAME(data) : "?", tx, ty);
    }
    gtk_main_do_event(event);
    gdk_event_free(event);
  }
}

// The pointer entering or leaving `widget`'s window.
inline void cross(Gtk::Widget& widget, bool enter) {
  GdkEvent* event = gdk_event_new(enter ? GDK_ENTER_NOTIFY : GDK_LEAVE_NOTIFY);
  event->crossing.window = GDK_WINDOW(g_object_ref(widget.get_window()->gobj()));
  event->crossing.send_event = TRUE;
  event->crossing.time = GDK_CURRENT_TIME;
  event->crossing.mode = GDK_CROSSING_NORMAL;
  event->crossing.detail = GDK_NOTIFY_ANCESTOR;
  gdk_event_set_device(
      event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
  gtk_widget_event(widget.gobj(), event);
  gdk_event_free(event);
}

}  // namespace vv::test

#define VV_REQUIRE_DISPLAY() \
  if (!::vv::test::gtkAvailable()) GTEST_SKIP() << "needs an X display (run under xvfb-run)"
