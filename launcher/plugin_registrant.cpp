/*
 * Gives each plug-in its own registrar, looked up in the view's registry under that plug-in's name
 * constant, and drops the local reference once the plug-in's register call returns.
 */
#include "launcher/plugin_registrant.h"

#include "plugins/api/screen_retriever.h"
#include "plugins/api/url_launcher.h"
#include "plugins/api/window_manager.h"
#include "plugins/screen_retriever/screen_retriever_plugin.h"
#include "plugins/url_launcher/url_launcher_plugin.h"
#include "plugins/window_manager/window_manager_plugin.h"

namespace vv {

void registerPlugins(VvPluginRegistry* registry) {
  VvPluginRegistrar* screen_retriever_registrar =
      vv_plugin_registry_get_registrar_for_plugin(registry, kScreenRetrieverPluginName);
  screen_retriever_plugin_register_with_registrar(screen_retriever_registrar);
  // The lookup hands this function a reference, so it must be released here; a plug-in that keeps
  // the registrar beyond its register call needs its own reference.
  g_object_unref(screen_retriever_registrar);

  VvPluginRegistrar* url_launcher_registrar =
      vv_plugin_registry_get_registrar_for_plugin(registry, kUrlLauncherPluginName);
  url_launcher_plugin_register_with_registrar(url_launcher_registrar);
  g_object_unref(url_launcher_registrar);

  VvPluginRegistrar* window_manager_registrar =
      vv_plugin_registry_get_registrar_for_plugin(registry, kWindowManagerPluginName);
  window_manager_plugin_register_with_registrar(window_manager_registrar);
  g_object_unref(window_manager_registrar);
}

}  // namespace vv
