#include "app/toolkit/focus_trap.h"

#include <gtk/gtk.h>

namespace vv {
namespace {

// Forgets where the focus last was inside `scope`, so that the next traversal starts at an end.
void forgetFocusChain(GtkWidget* scope) {
  GtkWidget* toplevel = gtk_widget_get_toplevel(scope);
  GtkWidget* focus = GTK_IS_WINDOW(toplevel) ? gtk_window_get_focus(GTK_WINDOW(toplevel)) : nullptr;
  if (focus == nullptr || (focus != scope && !gtk_widget_is_ancestor(focus, scope))) return;
  for (GtkWidget* w = gtk_widget_get_parent(focus); w != nullptr; w = gtk_widget_get_parent(w)) {
    if (GTK_IS_CONTAINER(w)) gtk_container_set_focus_child(GTK_CONTAINER(w), nullptr);
    if (w == scope) break;
  }
}

}  // namespace

bool moveFocusWithin(Gtk::Widget& scope, Gtk::DirectionType direction) {
  GtkWidget* widget = scope.gobj();
  if (gtk_widget_child_focus(widget, static_cast<GtkDirectionType>(direction))) return true;
  if (direction != Gtk::DIR_TAB_FORWARD && direction != Gtk::DIR_TAB_BACKWARD) {
    // Arrow keys stop at the edge, as they do elsewhere.
    return gtk_widget_has_focus(widget) ||
           (GTK_IS_CONTAINER(widget) &&
            gtk_container_get_focus_child(GTK_CONTAINER(widget)) != nullptr);
  }
  forgetFocusChain(widget);
  return gtk_widget_child_focus(widget, static_cast<GtkDirectionType>(direction));
}

}  // namespace vv
