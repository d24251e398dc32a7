/*
 * Keeps plug-in interfaces in a two-level table, keyed by plug-in name and then by interface name.
 * A registrar pairs one plug-in name with a strong reference to the registry, so publishing
 * through it writes into that registry's table, while a lookup goes to the registry directly.
 * References run from registrar to registry and not back, and the view is held weakly. Dispose
 * empties the table and finalize frees it.
 */
#include "engine/plugin_registry.h"

#include <map>
#include <utility>

namespace {
using InterfaceTable = std::map<std::string, std::map<std::string, std::shared_ptr<void>>>;
}

struct _VvPluginRegistry {
  GObject parent_instance;
  GtkWidget* view;  // weak
  // Held by pointer because GObject memory is zeroed, not constructed; init creates the table.
  InterfaceTable* interfaces;
};

struct _VvPluginRegistrar {
  GObject parent_instance;
  VvPluginRegistry* registry;  // strong
  char* plugin_name;
};

G_DEFINE_TYPE(VvPluginRegistry, vv_plugin_registry, G_TYPE_OBJECT)
G_DEFINE_TYPE(VvPluginRegistrar, vv_plugin_registrar, G_TYPE_OBJECT)

static void vv_plugin_registry_dispose(GObject* object) {
  auto* self = VV_PLUGIN_REGISTRY(object);
  if (self->view) {
    // The weak pointer's address lies inside this object, so it must be withdrawn before the
    // memory goes, or GObject would later write null into it.
    g_object_remove_weak_pointer(G_OBJECT(self->view), reinterpret_cast<gpointer*>(&self->view));
    self->view = nullptr;
  }
  // Plug-in interfaces may hold GTK objects: let them go while the toolkit is still alive.
  if (self->interfaces) self->interfaces->clear();
  G_OBJECT_CLASS(vv_plugin_registry_parent_class)->dispose(object);
}

static void vv_plugin_registry_finalize(GObject* object) {
  auto* self = VV_PLUGIN_REGISTRY(object);
  // Deleted here and not in dispose, so a publish or lookup between the two still meets a valid
  // table.
  delete self->interfaces;
  self->interfaces = nullptr;
  G_OBJECT_CLASS(vv_plugin_registry_parent_class)->finalize(object);
}

static void vv_plugin_registry_class_init(VvPluginRegistryClass* klass) {
  G_OBJECT_CLASS(klass)->dispose = vv_plugin_registry_dispose;
  G_OBJECT_CLASS(klass)->finalize = vv_plugin_registry_finalize;
}

static void vv_plugin_registry_init(VvPluginRegistry* self) {
  self->interfaces = new InterfaceTable();
}

static void vv_plugin_registrar_dispose(GObject* object) {
  auto* self = VV_PLUGIN_REGISTRAR(object);
  g_clear_object(&self->registry);
  G_OBJECT_CLASS(vv_plugin_registrar_parent_class)->dispose(object);
}

static void vv_plugin_registrar_finalize(GObject* object) {
  g_free(VV_PLUGIN_REGISTRAR(object)->plugin_name);
  G_OBJECT_CLASS(vv_plugin_registrar_parent_class)->finalize(object);
}

static void vv_plugin_registrar_class_init(VvPluginRegistrarClass* klass) {
  G_OBJECT_CLASS(klass)->dispose = vv_plugin_registrar_dispose;
  G_OBJECT_CLASS(klass)->finalize = vv_plugin_registrar_finalize;
}

static void vv_plugin_registrar_init(VvPluginRegistrar*) {}

VvPluginRegistry* vv_plugin_registry_new(GtkWidget* view) {
  auto* self = VV_PLUGIN_REGISTRY(g_object_new(VV_TYPE_PLUGIN_REGISTRY, nullptr));
  self->view = view;
  if (view) g_object_add_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&self->view));
  return self;
}

VvPluginRegistrar* vv_plugin_registry_get_registrar_for_plugin(VvPluginRegistry* registry,
                                                               const char* plugin_name) {
  g_return_val_if_fail(VV_IS_PLUGIN_REGISTRY(registry), nullptr);
  g_return_val_if_fail(plugin_name != nullptr, nullptr);
  // Each call makes a new registrar. Two registrars for the same name share one row of the table,
  // because rows are found by name.
  auto* registrar = VV_PLUGIN_REGISTRAR(g_object_new(VV_TYPE_PLUGIN_REGISTRAR, nullptr));
  registrar->registry = VV_PLUGIN_REGISTRY(g_object_ref(registry));
  registrar->plugin_name = g_strdup(plugin_name);
  return registrar;
}

GtkWidget* vv_plugin_registrar_get_view(VvPluginRegistrar* registrar) {
  g_return_val_if_fail(VV_IS_PLUGIN_REGISTRAR(registrar), nullptr);
  // Null in two cases: the registrar has been disposed and dropped its registry, or the registry
  // no longer has a view.
  return registrar->registry ? registrar->registry->view : nullptr;
}

const char* vv_plugin_registrar_get_plugin_name(VvPluginRegistrar* registrar) {
  g_return_val_if_fail(VV_IS_PLUGIN_REGISTRAR(registrar), nullptr);
  return registrar->plugin_name;
}

namespace vv {

void publishPluginInterface(VvPluginRegistrar* registrar, const std::string& interfaceName,
                            std::shared_ptr<void> instance) {
  g_return_if_fail(VV_IS_PLUGIN_REGISTRAR(registrar));
  // A registrar that has been disposed has no registry, so the instance is dropped without a
  // message.
  if (!registrar->registry || !registrar->registry->interfaces) return;
  (*registrar->registry->interfaces)[registrar->plugin_name][interfaceName] = std::move(instance);
}

std::shared_ptr<void> findPluginInterface(VvPluginRegistry* registry, const std::string& pluginName,
                                          const std::string& interfaceName) {
  g_return_val_if_fail(VV_IS_PLUGIN_REGISTRY(registry), nullptr);
  if (!registry->interfaces) return nullptr;
  // Uses find rather than the index operator, which would insert an empty row for each unknown
  // plug-in asked about.
  auto plugin = registry->interfaces->find(pluginName);
  if (plugin == registry->interfaces->end()) return nullptr;
  auto found = plugin->second.find(interfaceName);
  // The caller gets a share in the ownership, so the instance stays alive for it even after being
  // replaced or cleared from the table.
  return found == plugin->second.end() ? nullptr : found->second;
}

}  // namespace vv
