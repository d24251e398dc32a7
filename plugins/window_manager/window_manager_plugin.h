#pragma once
// Registration of the window manager plug-in: publishes a `vv::WindowManager` for the view.

#include "engine/plugin_registry.h"

G_BEGIN_DECLS

void window_manager_plugin_register_with_registrar(VvPluginRegistrar* registrar);

G_END_DECLS
