#pragma once
// Registers the native plug-ins with an engine view's registry.

#include "engine/plugin_registry.h"

namespace vv {

// In this order: screen enumeration, URL launcher, window manager.
void registerPlugins(VvPluginRegistry* registry);

}  // namespace vv
