/*
 * Builds the settings controllers on one shared in-memory store, so tests can change and reset
 * settings without touching real preferences. A test reads and changes the controllers directly,
 * while the page or button under test gets the same ones through the bundle or the resetter. The
 * change helpers then give the reset something to do.
 */
#pragma once
// The five settings controllers over a memory store, as the application root would create them,
// with helpers to move every group away from its factory defaults.

#include "app/controllers/settings/pdf_navigation_settings_controller.h"
#include "app/controllers/settings/resources_menu_settings_controller.h"
#include "app/controllers/settings/theme_controller.h"
#include "app/controllers/settings/web_resources_settings_controller.h"
#include "app/controllers/shortcuts/keyboard_shortcuts_controller.h"
#include "app/pages/settings/settings_resetter.h"
#include "app/platform/preferences_store.h"

namespace vv::test {

struct SettingsFixture {
  // Has to stay the first member, because the initializers below pass it on and members are built
  // in declaration order.
  MemoryPreferencesStore store;
  ThemeController theme{ThemeMode::system, store};
  PdfNavigationSettingsController pdf{PdfNavigationTabId::tableOfContent,
                                      PdfPageDistribution::verticalSingle,
                                      true,
                                      [](PdfNavigationTabId) {},
                                      [](PdfPageDistribution) {},
                                      store};
  WebResourcesSettingsController web{false, store};
  ResourcesMenuSettingsController menu{false, store};
  KeyboardShortcutsController shortcuts{{}, store};

  SettingsControllers controllers() {
    return {theme, pdf, web, menu, shortcuts};
  }
  // Returns a new resetter on each call, over the same controllers.
  SettingsResetter resetter() { return SettingsResetter(controllers()); }

  static KeyboardModifiers control() {
    KeyboardModifiers modifiers;
    modifiers.control = true;
    return modifiers;
  }
  // A shortcut for Home that is not its default.
  static std::vector<AppShortcut> customHomeShortcut() {
    return {AppShortcut(LogicalKeys::f(7), control())};
  }

  // Moves all three values off those given at construction, for example the overlay from true to
  // false.
  void changePdfNavigation() {
    pdf.setDefaultTab(PdfNavigationTabId::thumbnails);
    pdf.setDefaultPageDistribution(PdfPageDistribution::horizontalSingle);
    pdf.setPageNumberOverlayVisible(false);
  }

  // Touches every controller, so a reset that skips a group is noticed.
  void changeEverything() {
    theme.setDarkMode(true);
    changePdfNavigation();
    web.setPlayVideosInFullScreen(true);
    menu.setShowOpenLogsFolder(true);
    shortcuts.setShortcuts(AppAction::home, customHomeShortcut());
  }
};

}  // namespace vv::test
