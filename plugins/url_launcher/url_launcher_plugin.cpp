/*
 * Publishes a URL launcher that uses the display of the registrar's view for its launch context.
 * With no view, the launcher gets null and starts handlers without such a context.
 */
#include "plugins/url_launcher/url_launcher_plugin.h"

#include "engine/plugin_interfaces.h"
#include "plugins/url_launcher/gio_url_launcher.h"

void url_launcher_plugin_register_with_registrar(VvPluginRegistrar* registrar) {
  g_return_if_fail(VV_IS_PLUGIN_REGISTRAR(registrar));
  GtkWidget* view = vv_plugin_registrar_get_view(registrar);
  GdkDisplay* display = view ? gtk_widget_get_display(view) : nullptr;
  vv::publishPluginInterface<vv::UrlLauncher>(registrar,
                                              std::make_shared<vv::GioUrlLauncher>(display));
}
