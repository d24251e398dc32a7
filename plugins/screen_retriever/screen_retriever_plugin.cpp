/*
 * Publishes a screen retriever bound to the display of the registrar's view. Without a view it
 * passes null, and the retriever looks up the default display on each call.
 */
#include "plugins/screen_retriever/screen_retriever_plugin.h"

#include "engine/plugin_interfaces.h"
#include "plugins/screen_retriever/gdk_screen_retriever.h"

void screen_retriever_plugin_register_with_registrar(VvPluginRegistrar* registrar) {
  g_return_if_fail(VV_IS_PLUGIN_REGISTRAR(registrar));
  GtkWidget* view = vv_plugin_registrar_get_view(registrar);
  GdkDisplay* display = view ? gtk_widget_get_display(view) : nullptr;
  vv::publishPluginInterface<vv::ScreenRetriever>(
      registrar, std::make_shared<vv::GdkScreenRetriever>(display));
}
