#pragma once
// Typed publishing of a plug-in's C++ interface: the application library looks it up by the same
// type through `EngineHost::findPlugin<T>`.

#include <memory>
#include <typeinfo>

#include "engine/plugin_registry.h"

namespace vv {

template <class T>
void publishPluginInterface(VvPluginRegistrar* registrar, std::shared_ptr<T> instance) {
  publishPluginInterface(registrar, typeid(T).name(), std::shared_ptr<void>(std::move(instance)));
}

template <class T>
std::shared_ptr<T> findPluginInterface(VvPluginRegistry* registry, const std::string& pluginName) {
  return std::static_pointer_cast<T>(findPluginInterface(registry, pluginName, typeid(T).name()));
}

}  // namespace vv
