#include "launcher/my_application.h"

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

#include "engine/engine_view.h"
#include "engine/startup_trace.h"
#include "launcher/plugin_registrant.h"
#include "launcher/title_bar_decision.h"
#include "velvarine/build_config.h"

namespace {
constexpr const char* kWindowTitle = "Velvarine";
}

struct _MyApplication {
  GtkApplication parent_instance;
  char** entrypoint_arguments;  // the command line without the program path
  bool gl_probe_disabled;       // GDK_GL was set here for the toolkit's start-up
};

G_DEFINE_TYPE(MyApplication, my_application, GTK_TYPE_APPLICATION)

static void first_frame_cb(MyApplication*, VvEngineView* view) {
  gtk_widget_show(gtk_widget_get_toplevel(GTK_WIDGET(view)));
  vv::traceStartupMilestone("first frame");
}

// GDK probes OpenGL while it opens the display, which loads the system's GL stack (often a large
// software renderer). The program draws with cairo alone: the probe is turned off for the
// toolkit's start-up, unless the user set GDK_GL, and the environment is restored before anything
// can be launched from the program.
static bool disable_gl_probe() {
  if (g_getenv("GDK_GL") != nullptr) return false;
  g_setenv("GDK_GL", "disable", TRUE);
  return true;
}

static void restore_gl_probe(MyApplication* self) {
  if (!self->gl_probe_disabled) return;
  self->gl_probe_disabled = false;
  g_unsetenv("GDK_GL");
}

static bool window_wants_header_bar(GtkWindow* window) {
  bool x11 = false;
  const char* wm_name = nullptr;
#ifdef GDK_WINDOWING_X11
  GdkScreen* screen = gtk_window_get_screen(window);
  if (GDK_IS_X11_SCREEN(screen)) {
    x11 = true;
    wm_name = gdk_x11_screen_get_window_manager_name(screen);
  }
#else
  (void)window;
#endif
  return vv::shouldUseHeaderBar(x11, wm_name);
}

static void my_application_activate(GApplication* application) {
  MyApplication* self = MY_APPLICATION(application);
  GtkWindow* window = GTK_WINDOW(gtk_application_window_new(GTK_APPLICATION(application)));

  if (window_wants_header_bar(window)) {
    GtkHeaderBar* header_bar = GTK_HEADER_BAR(gtk_header_bar_new());
    gtk_widget_show(GTK_WIDGET(header_bar));
    gtk_header_bar_set_title(header_bar, kWindowTitle);
    gtk_header_bar_set_show_close_button(header_bar, TRUE);
    gtk_window_set_titlebar(window, GTK_WIDGET(header_bar));
  } else {
    gtk_window_set_title(window, kWindowTitle);
  }

  gtk_window_set_default_size(window, 1280, 720);

  VvEngineProject* project = vv_engine_project_new();
  vv_engine_project_set_entrypoint_arguments(project, self->entrypoint_arguments);

  VvEngineView* view = vv_engine_view_new(project);
  GdkRGBA background_color;
  gdk_rgba_parse(&background_color, "#000000");
  vv_engine_view_set_background_color(view, &background_color);
  gtk_widget_show(GTK_WIDGET(view));
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  // The view holds the keyboard until a control takes it: screen readers announce the program.
  atk_object_set_name(gtk_widget_get_accessible(GTK_WIDGET(view)), kWindowTitle);

  g_signal_connect_swapped(view, "first-frame", G_CALLBACK(first_frame_cb), self);
  gtk_widget_realize(GTK_WIDGET(view));

  vv::registerPlugins(vv_engine_view_get_registry(view));
  restore_gl_probe(self);  // GDK has read it; the application library is loaded

  gtk_widget_grab_focus(GTK_WIDGET(view));
  g_object_unref(project);
}

static gboolean my_application_local_command_line(GApplication* application, gchar*** arguments,
                                                  int* exit_status) {
  MyApplication* self = MY_APPLICATION(application);
  g_strfreev(self->entrypoint_arguments);
  // Everything after the program path, unchanged and in order.
  self->entrypoint_arguments = g_strdupv((*arguments)[0] ? *arguments + 1 : *arguments);

  GError* error = nullptr;
  if (!g_application_register(application, nullptr, &error)) {
    g_warning("Failed to register: %s", error->message);
    g_error_free(error);
    *exit_status = 1;
    return TRUE;
  }

  g_application_activate(application);
  *exit_status = 0;
  return TRUE;
}

static void my_application_startup(GApplication* application) {
  G_APPLICATION_CLASS(my_application_parent_class)->startup(application);
}

static void my_application_shutdown(GApplication* application) {
  G_APPLICATION_CLASS(my_application_parent_class)->shutdown(application);
}

static void my_application_dispose(GObject* object) {
  MyApplication* self = MY_APPLICATION(object);
  char** arguments = self->entrypoint_arguments;
  self->entrypoint_arguments = nullptr;
  if (arguments) g_strfreev(arguments);
  G_OBJECT_CLASS(my_application_parent_class)->dispose(object);
}

static void my_application_class_init(MyApplicationClass* klass) {
  G_APPLICATION_CLASS(klass)->activate = my_application_activate;
  G_APPLICATION_CLASS(klass)->local_command_line = my_application_local_command_line;
  G_APPLICATION_CLASS(klass)->startup = my_application_startup;
  G_APPLICATION_CLASS(klass)->shutdown = my_application_shutdown;
  G_OBJECT_CLASS(klass)->dispose = my_application_dispose;
}

static void my_application_init(MyApplication* self) {
  self->gl_probe_disabled = disable_gl_probe();
}

MyApplication* my_application_new() {
  g_set_prgname(VELVARINE_APPLICATION_ID);
  return MY_APPLICATION(g_object_new(my_application_get_type(), "application-id",
                                     VELVARINE_APPLICATION_ID, "flags", G_APPLICATION_NON_UNIQUE,
                                     nullptr));
}
