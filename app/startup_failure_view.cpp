#include "app/startup_failure_view.h"

#include <gtk/gtk.h>

#include "engine/engine_host.h"

namespace vv {
namespace {

// The application theme never started, so the desktop theme's colours could be anything (dark
// grey text on a black window, say): the reason is drawn in its own dark-on-light colours.
constexpr const char* kStyle =
    ".vv-startup-failure { color: #1e1b16; background-color: #fff8f2; padding: 24px; }";

// Ctrl+Q quits here too: there is no shell to take the shortcut. Closing goes through the window,
// so exit hooks still have their say.
gboolean onKeyPress(GtkWidget* window, GdkEventKey* event, gpointer) {
  const auto modifiers = event->state & gtk_accelerator_get_default_mod_mask();
  if (modifiers == GDK_CONTROL_MASK && gdk_keyval_to_lower(event->keyval) == GDK_KEY_q) {
    gtk_window_close(GTK_WINDOW(window));
    return TRUE;
  }
  return FALSE;
}

}  // namespace

void showStartupFailure(EngineHost& host, const std::string& reason) {
  GtkContainer* container = host.container();
  if (GtkWidget* existing = gtk_bin_get_child(GTK_BIN(container)))
    gtk_container_remove(container, existing);
  std::string text = "Velvarine could not start.\n\n" + reason;
  GtkWidget* label = gtk_label_new(text.c_str());
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  gtk_label_set_selectable(GTK_LABEL(label), TRUE);
  gtk_widget_set_hexpand(label, TRUE);
  gtk_widget_set_vexpand(label, TRUE);
  GtkStyleContext* style = gtk_widget_get_style_context(label);
  gtk_style_context_add_class(style, "vv-startup-failure");
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, kStyle, -1, nullptr);
  gtk_style_context_add_provider(style, GTK_STYLE_PROVIDER(provider),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
  g_object_unref(provider);
  gtk_widget_show(label);
  gtk_container_add(container, label);
  GtkWidget* window = gtk_widget_get_toplevel(GTK_WIDGET(container));
  if (!GTK_IS_WINDOW(window)) return;
  if (!g_object_get_data(G_OBJECT(window), "vv-startup-failure-keys")) {
    g_object_set_data(G_OBJECT(window), "vv-startup-failure-keys", GINT_TO_POINTER(1));
    g_signal_connect(window, "key-press-event", G_CALLBACK(onKeyPress), nullptr);
  }
  gtk_window_present(GTK_WINDOW(window));
}

}  // namespace vv
