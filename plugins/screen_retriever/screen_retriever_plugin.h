#pragma once
// Registration of the screen enumeration plug-in: publishes a `vv::ScreenRetriever`.

#include "engine/plugin_registry.h"

G_BEGIN_DECLS

void screen_retriever_plugin_register_with_registrar(VvPluginRegistrar* registrar);

G_END_DECLS
