#pragma once
// Registration of the URL launcher plug-in: publishes a `vv::UrlLauncher`.

#include "engine/plugin_registry.h"

G_BEGIN_DECLS

void url_launcher_plugin_register_with_registrar(VvPluginRegistrar* registrar);

G_END_DECLS
