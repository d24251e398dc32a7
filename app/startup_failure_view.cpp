#include "app/startup_failure_view.h"

#include <gtk/gtk.h>

#include "engine/engine_host.h"

namespace vv {

void showStartupFailure(EngineHost& host, const std::string& reason) {
  GtkContainer* container = host.container();
  if (GtkWidget* existing = gtk_bin_get_child(GTK_BIN(container)))
    gtk_container_remove(container, existing);
  std::string text = "Velvarine could not start.\n\n" + reason;
  GtkWidget* label = gtk_label_new(text.c_str());
  gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
  gtk_label_set_selectable(GTK_LABEL(label), TRUE);
  gtk_widget_set_margin_start(label, 24);
  gtk_widget_set_margin_end(label, 24);
  gtk_widget_show(label);
  gtk_container_add(container, label);
  GtkWidget* window = gtk_widget_get_toplevel(GTK_WIDGET(container));
  if (GTK_IS_WINDOW(window)) gtk_window_present(GTK_WINDOW(window));
}

}  // namespace vv
