// The page of each root destination: Home, the placeholder of each unfinished tool with its
// title and filled icon, the resources hub, Settings, and an error for an index without a page.

#include "app/pages/page_registry.h"

#include <gtest/gtest.h>

#include "app/controllers/settings/pdf_navigation_settings_controller.h"
#include "app/controllers/settings/resources_menu_settings_controller.h"
#include "app/controllers/settings/theme_controller.h"
#include "app/controllers/settings/web_resources_settings_controller.h"
#include "app/controllers/shortcuts/keyboard_shortcuts_controller.h"
#include "app/navigation/app_destination.h"
#include "app/navigation/argument_error.h"
#include "app/pages/home/home_page.h"
#include "app/pages/placeholder/placeholder_page.h"
#include "app/pages/resources_hub/resources_hub_page.h"
#include "app/pages/settings/settings_page.h"
#include "app/platform/preferences_store.h"
#include "base/manual_scheduler.h"
#include "support/gtkmm_harness.h"

namespace vv {
namespace {

// Members are built in declaration order, so the controllers exist before the registry that is
// given them. The page in `owned` comes last and is therefore destroyed first, while the
// controllers are still alive.
class PageRegistryTest : public testing::Test {
 protected:
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    Scheduler::setInstance(&scheduler);
  }
  // The global instance points at a member of this fixture, so it is cleared before the fixture is
  // destroyed.
  void TearDown() override { Scheduler::setInstance(nullptr); }

  // Takes ownership of a managed page.
  template <class T>
  T* own(Gtk::Widget* page) {
    // Ownership is taken before the cast, so a page of the wrong type is still freed when the cast
    // yields null. Each call also deletes the page of the call before, which makes earlier
    // pointers invalid.
    owned.reset(page);
    return dynamic_cast<T*>(page);
  }

  Gtk::Widget* build(int index) { return registry.build(index, PageInputs{}); }

  ManualScheduler scheduler;
  MemoryPreferencesStore store;
  ThemeController theme{ThemeMode::system, store};
  PdfNavigationSettingsController pdfNavigation{PdfNavigationTabId::thumbnails,
                                                PdfPageDistribution::verticalSingle, true,
                                                nullptr, nullptr, store};
  WebResourcesSettingsController webResources{false, store};
  ResourcesMenuSettingsController resourcesMenu{false, store};
  KeyboardShortcutsController shortcuts{ShortcutOverrides{}, store};
  // The lambda runs at once, while the fixture is being constructed, so it may only use members
  // declared above it.
  PageRegistry registry{[this] {
    PageRegistryDependencies deps;
    deps.settings.emplace(
        SettingsControllers{theme, pdfNavigation, webResources, resourcesMenu, shortcuts});
    deps.resourcesHub.scheduler = &scheduler;
    return deps;
  }()};
  std::unique_ptr<Gtk::Widget> owned;
};

TEST_F(PageRegistryTest, HomeIsTheHomePage) { EXPECT_NE(own<HomePage>(build(0)), nullptr); }

// The expected title and icon are read from the destination table at the same index, so this fails
// when the registry and the table disagree about the order of the tools.
TEST_F(PageRegistryTest, ToolsAreUnderConstruction) {
  for (int index = 1; index <= 7; ++index) {
    auto* page = own<PlaceholderPage>(build(index));
    ASSERT_NE(page, nullptr) << index;
    const AppDestination& destination = appDestinations()[index];
    EXPECT_EQ(page->titleLabel().get_text(), destination.title);
    EXPECT_EQ(page->messageLabel().get_text(), "This page is under construction.");
    EXPECT_EQ(page->icon().codePoint(), destination.selectedIcon.codePoint);
    EXPECT_TRUE(page->icon().filled());
    EXPECT_EQ(page->icon().iconSize(), 96);
  }
}

TEST_F(PageRegistryTest, TheResourcesHubAndSettingsAreTheirRealPages) {
  EXPECT_NE(own<ResourcesHubPage>(build(8)), nullptr);
  EXPECT_NE(own<SettingsPage>(build(9)), nullptr);
}

// Default dependencies leave `settings` empty, which the fixture's own registry fills with
// emplace. Index 9 is valid, so the error is a std::logic_error about the setup and is raised on
// build, not when the registry is constructed.
TEST_F(PageRegistryTest, SettingsCannotBeBuiltWithoutItsControllers) {
  PageRegistry bare{PageRegistryDependencies{}};
  EXPECT_THROW(bare.build(9, PageInputs{}), std::logic_error);
}

// The indexes lie on both sides of the valid range 0 to 9, with 10 as the first one past it.
// ADD_FAILURE is reached only when nothing is thrown; an exception of another type passes the
// catch and fails the test too.
TEST_F(PageRegistryTest, IndexesWithoutAPageAreAnError) {
  for (int index : {-1, 10, 11}) {
    try {
      build(index);
      ADD_FAILURE() << index;
    } catch (const ArgumentError& error) {
      EXPECT_EQ(error.message(), "Unknown destination index: " + std::to_string(index));
    }
  }
}

}  // namespace
}  // namespace vv
