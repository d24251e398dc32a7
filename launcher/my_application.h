#pragma once
// The GTK application object of the program: one window holding the engine view, the three
// plug-ins registered with the view, the window shown after the engine's first frame.

#include <gtk/gtk.h>

G_BEGIN_DECLS

G_DECLARE_FINAL_TYPE(MyApplication, my_application, MY, APPLICATION, GtkApplication)

// A new application object (non-unique: every start is its own process). Sets the GLib program
// name to the application id first.
MyApplication* my_application_new(void);

G_END_DECLS
