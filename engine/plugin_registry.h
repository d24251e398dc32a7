#pragma once
// The plug-in registry of an engine view: one registrar per plug-in name. A plug-in's registration
// function receives its registrar, reaches the view through it and publishes the C++ interfaces
// the application library asks for (see plugin_interfaces.h).

#include <gtk/gtk.h>

#include "engine/engine_export.h"

G_BEGIN_DECLS

#define VV_TYPE_PLUGIN_REGISTRY (vv_plugin_registry_get_type())
VV_ENGINE_EXPORT G_DECLARE_FINAL_TYPE(VvPluginRegistry, vv_plugin_registry, VV, PLUGIN_REGISTRY,
                                      GObject)

#define VV_TYPE_PLUGIN_REGISTRAR (vv_plugin_registrar_get_type())
VV_ENGINE_EXPORT G_DECLARE_FINAL_TYPE(VvPluginRegistrar, vv_plugin_registrar, VV, PLUGIN_REGISTRAR,
                                      GObject)

// A registry for plug-ins of `view` (held weakly). Returns a new reference.
VV_ENGINE_EXPORT VvPluginRegistry* vv_plugin_registry_new(GtkWidget* view);

// The registrar for the plug-in named `plugin_name`. Returns a new reference.
VV_ENGINE_EXPORT VvPluginRegistrar* vv_plugin_registry_get_registrar_for_plugin(
    VvPluginRegistry* registry, const char* plugin_name);

// The engine view the plug-in serves, or NULL once it is gone. Borrowed.
VV_ENGINE_EXPORT GtkWidget* vv_plugin_registrar_get_view(VvPluginRegistrar* registrar);
VV_ENGINE_EXPORT const char* vv_plugin_registrar_get_plugin_name(VvPluginRegistrar* registrar);

G_END_DECLS

#ifdef __cplusplus
#include <memory>
#include <string>

namespace vv {

// Publishes `instance` under `interfaceName` for the registrar's plug-in; the registry keeps it
// until it is finalized. Publishing the same name again replaces the earlier instance.
VV_ENGINE_EXPORT void publishPluginInterface(VvPluginRegistrar* registrar,
                                             const std::string& interfaceName,
                                             std::shared_ptr<void> instance);
// The interface `pluginName` published under `interfaceName`, or null.
VV_ENGINE_EXPORT std::shared_ptr<void> findPluginInterface(VvPluginRegistry* registry,
                                                           const std::string& pluginName,
                                                           const std::string& interfaceName);

}  // namespace vv
#endif
