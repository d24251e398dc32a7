#pragma once
// The host object the engine view hands to the application library.

#include <gtk/gtk.h>

#include "engine/engine_host.h"
#include "engine/exit_request_gate.h"
#include "engine/plugin_registry.h"

namespace vv {

// Borrows the view's container, registry and gate; owned by the view and destroyed with it.
class EngineViewHost final : public EngineHost {
 public:
  EngineViewHost(GtkContainer* container, VvPluginRegistry* registry, ExitRequestGate& gate)
      : container_(container), registry_(registry), gate_(gate) {}

  GtkContainer* container() override { return container_; }
  std::shared_ptr<void> findPluginInterface(const std::string& pluginName,
                                            const std::string& interfaceName) override {
    return vv::findPluginInterface(registry_, pluginName, interfaceName);
  }
  int addExitRequestHook(ExitRequestHook hook) override { return gate_.add(std::move(hook)); }
  void removeExitRequestHook(int id) override { gate_.remove(id); }

 private:
  GtkContainer* container_;
  VvPluginRegistry* registry_;
  ExitRequestGate& gate_;
};

}  // namespace vv
