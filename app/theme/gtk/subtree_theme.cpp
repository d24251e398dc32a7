#include "app/theme/gtk/subtree_theme.h"

#include <gtk/gtk.h>

#include <string>

#include "app/services/log/app_log_service.h"
#include "app/theme/css/theme_css.h"

namespace vv {
namespace {

// Just above the application's screen provider (theme_css_provider.h).
constexpr guint kPriority = GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1;

// What every widget of a themed subtree carries.
struct Mark {
  GtkCssProvider* provider;  // one reference
  bool root;                 // the widget the theme was given to: keeps it wherever it goes
};

GQuark markKey() {
  static const GQuark key = g_quark_from_static_string("vv-subtree-theme");
  return key;
}

Mark* markOf(GtkWidget* widget) {
  return static_cast<Mark*>(g_object_get_qdata(G_OBJECT(widget), markKey()));
}

void freeMark(gpointer data) {
  auto* mark = static_cast<Mark*>(data);
  g_object_unref(mark->provider);
  delete mark;
}

void markTree(GtkWidget* widget, GtkCssProvider* provider, bool root);
void unmarkTree(GtkWidget* widget);

void markChild(GtkWidget* child, gpointer provider) {
  markTree(child, GTK_CSS_PROVIDER(provider), false);
}

void unmarkChild(GtkWidget* child, gpointer) {
  unmarkTree(child);
}

// forall, not foreach: internal children (an entry's icons, a combo box's button) are styled too.
void markTree(GtkWidget* widget, GtkCssProvider* provider, bool root) {
  Mark* current = markOf(widget);
  if (current != nullptr && current->root && !root) return;  // a themed subtree of its own
  if (current == nullptr || current->provider != provider) {
    GtkStyleContext* context = gtk_widget_get_style_context(widget);
    if (current != nullptr) {
      gtk_style_context_remove_provider(context, GTK_STYLE_PROVIDER(current->provider));
    }
    gtk_style_context_add_provider(context, GTK_STYLE_PROVIDER(provider), kPriority);
    auto* mark = new Mark{GTK_CSS_PROVIDER(g_object_ref(provider)), root};
    g_object_set_qdata_full(G_OBJECT(widget), markKey(), mark, freeMark);
  } else if (root) {
    current->root = true;
  }
  if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), markChild, provider);
}

void unmarkTree(GtkWidget* widget) {
  Mark* current = markOf(widget);
  if (current == nullptr || current->root) return;
  gtk_style_context_remove_provider(gtk_widget_get_style_context(widget),
                                    GTK_STYLE_PROVIDER(current->provider));
  g_object_set_qdata(G_OBJECT(widget), markKey(), nullptr);
  if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), unmarkChild, nullptr);
}

// Every container parents its children through gtk_widget_set_parent, but only some emit `add`
// (a box's pack_start does not); "parent-set" reaches them all.
gboolean onParentSet(GSignalInvocationHint*, guint, const GValue* params, gpointer) {
  GtkWidget* widget = GTK_WIDGET(g_value_get_object(&params[0]));
  GtkWidget* parent = gtk_widget_get_parent(widget);
  // Taken out: keeps its look until it lands somewhere.
  if (parent == nullptr) return TRUE;
  if (Mark* parentMark = markOf(parent)) {
    markTree(widget, parentMark->provider, false);
  } else {
    unmarkTree(widget);
  }
  return TRUE;
}

void watchParents() {
  static const bool installed = [] {
    g_signal_add_emission_hook(g_signal_lookup("parent-set", GTK_TYPE_WIDGET), 0, onParentSet,
                               nullptr, nullptr);
    return true;
  }();
  (void)installed;
}

}  // namespace

void applySubtreeTheme(Gtk::Widget& root, const AppTheme& theme) {
  watchParents();
  GtkCssProvider* provider = gtk_css_provider_new();
  const std::string css = themeCss(theme);
  GError* error = nullptr;
  if (!gtk_css_provider_load_from_data(provider, css.data(), static_cast<gssize>(css.size()),
                                       &error)) {
    AppLogService::instance().log(std::string("SubtreeTheme: ") +
                                  (error != nullptr ? error->message : "style sheet not loaded"));
    g_clear_error(&error);
  }
  markTree(root.gobj(), provider, true);
  g_object_unref(provider);
}

}  // namespace vv
