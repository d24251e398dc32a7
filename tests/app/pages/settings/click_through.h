#pragma once
// A click like test::click that, as the X server does, lets pointer events fall through windows
// marked pass-through (overlay layers such as the message host's) unless a window inside them is
// under the pointer.

#include <gdk/gdk.h>
#include <gtkmm/widget.h>

namespace vv::test {

// The innermost window under (x, y) in `parent`'s coordinates, or null; sets the point relative
// to the window found.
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

inline void clickThrough(Gtk::Widget& widget) {
  Gtk::Widget* toplevel = widget.get_toplevel();
  int wx = 0, wy = 0;
  widget.translate_coordinates(*toplevel, widget.get_allocated_width() / 2,
                               widget.get_allocated_height() / 2, wx, wy);
  double x = wx, y = wy;
  GdkWindow* target = windowUnder(toplevel->get_window()->gobj(), x, y);
  if (target == nullptr) target = toplevel->get_window()->gobj();
  for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    event->button.window = GDK_WINDOW(g_object_ref(target));
    event->button.send_event = TRUE;
    event->button.time = GDK_CURRENT_TIME;
    event->button.x = x;
    event->button.y = y;
    event->button.button = 1;
    event->button.state = type == GDK_BUTTON_RELEASE ? GDK_BUTTON1_MASK : 0;
    gdk_event_set_device(event, gdk_seat_get_pointer(
                                    gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_main_do_event(event);
    gdk_event_free(event);
  }
}

}  // namespace vv::test
