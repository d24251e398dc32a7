#pragma once
// Scopes over the widget tree: an object published on a widget is found by every widget below it
// (the nearest publisher wins). Keys are distinct static strings, one per kind of scope. The
// publisher stays the owner; it must withdraw (publish null) or outlive the widget.

#include <glib-object.h>
#include <gtkmm/widget.h>

namespace vv {

template <class T>
void publishScope(Gtk::Widget& widget, const char* key, T* object) {
  // Withdrawing from a widget whose object the toolkit already destroyed is nothing to do.
  if (widget.gobj() == nullptr) return;
  g_object_set_data(G_OBJECT(widget.gobj()), key, object);
}

// The object published under `key` on `widget` or its nearest ancestor that has one, or null.
template <class T>
T* findScope(const Gtk::Widget& widget, const char* key) {
  for (GtkWidget* w = const_cast<GtkWidget*>(widget.gobj()); w != nullptr;
       w = gtk_widget_get_parent(w)) {
    if (void* data = g_object_get_data(G_OBJECT(w), key)) return static_cast<T*>(data);
  }
  return nullptr;
}

// Whether `widget` is `ancestor` or lies below it.
inline bool isInside(const Gtk::Widget& widget, const Gtk::Widget& ancestor) {
  return gtk_widget_is_ancestor(const_cast<GtkWidget*>(widget.gobj()),
                                const_cast<GtkWidget*>(ancestor.gobj())) ||
         widget.gobj() == ancestor.gobj();
}

}  // namespace vv
