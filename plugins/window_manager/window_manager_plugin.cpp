/*
 * Publishes a window manager for the registrar's view. No signals are connected at this point;
 * that waits until the application calls ensureInitialized.
 */
#include "plugins/window_manager/window_manager_plugin.h"

#include "engine/plugin_interfaces.h"
#include "plugins/window_manager/gtk_window_manager.h"

void window_manager_plugin_register_with_registrar(VvPluginRegistrar* registrar) {
  g_return_if_fail(VV_IS_PLUGIN_REGISTRAR(registrar));
  auto manager = std::make_shared<vv::GtkWindowManager>(vv_plugin_registrar_get_view(registrar));
  vv::publishPluginInterface<vv::WindowManager>(registrar, manager);
}
