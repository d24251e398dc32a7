/*
 * Checks that interfaces published through a plug-in's registrar can be found again in the
 * registry by plug-in name and type. A lookup gives shared ownership, so a found object can
 * outlive the registry. Registrars are released separately, and what was published stays available
 * without them.
 */
#include "engine/plugin_registry.h"

#include <gtest/gtest.h>

#include "engine/plugin_interfaces.h"
#include "support/gtk_harness.h"

namespace vv {
namespace {

struct Greeter {
  virtual ~Greeter() = default;
  virtual std::string greet() const { return "hello"; }
};

TEST(PluginRegistry, EachPluginPublishesUnderItsOwnNameAndType) {
  VvPluginRegistry* registry = vv_plugin_registry_new(nullptr);
  VvPluginRegistrar* a = vv_plugin_registry_get_registrar_for_plugin(registry, "A");
  VvPluginRegistrar* b = vv_plugin_registry_get_registrar_for_plugin(registry, "B");
  EXPECT_STREQ(vv_plugin_registrar_get_plugin_name(a), "A");
  auto greeter = std::make_shared<Greeter>();
  publishPluginInterface<Greeter>(a, greeter);
  publishPluginInterface<int>(b, std::make_shared<int>(7));
  g_object_unref(a);
  g_object_unref(b);

  // Compares pointers: the lookup returns the published object itself, not a copy.
  EXPECT_EQ(findPluginInterface<Greeter>(registry, "A"), greeter);
  EXPECT_EQ(*findPluginInterface<int>(registry, "B"), 7);
  EXPECT_FALSE(findPluginInterface<Greeter>(registry, "B"));
  EXPECT_FALSE(findPluginInterface<Greeter>(registry, "C"));
  g_object_unref(registry);
}

TEST(PluginRegistry, InterfacesAreReleasedWithTheRegistryButLookupsKeepThemAlive) {
  VvPluginRegistry* registry = vv_plugin_registry_new(nullptr);
  VvPluginRegistrar* r = vv_plugin_registry_get_registrar_for_plugin(registry, "A");
  auto greeter = std::make_shared<Greeter>();
  std::weak_ptr<Greeter> weak = greeter;
  // Moved in, so the test keeps no strong reference and the weak pointer shows who still owns the
  // object.
  publishPluginInterface<Greeter>(r, std::move(greeter));
  g_object_unref(r);
  auto held = findPluginInterface<Greeter>(registry, "A");
  g_object_unref(registry);
  EXPECT_FALSE(weak.expired());
  held.reset();
  EXPECT_TRUE(weak.expired());
}

TEST(PluginRegistry, RegistrarReachesTheViewWhileItExists) {
  VV_REQUIRE_DISPLAY();
  GtkWidget* view = gtk_label_new("view");
  // A new widget's reference is floating; sinking it gives the test a reference of its own, whose
  // release below destroys the view.
  g_object_ref_sink(view);
  VvPluginRegistry* registry = vv_plugin_registry_new(view);
  VvPluginRegistrar* r = vv_plugin_registry_get_registrar_for_plugin(registry, "A");
  EXPECT_EQ(vv_plugin_registrar_get_view(r), view);
  g_object_unref(view);
  EXPECT_EQ(vv_plugin_registrar_get_view(r), nullptr);
  g_object_unref(r);
  g_object_unref(registry);
}

}  // namespace
}  // namespace vv
