/*
 * Builds a shell in a real window, so that view tests can send keys and read which page is
 * visible. SetUp creates the controllers and the page registry, and a test then takes the base
 * context, adjusts it and passes it to mount, which builds the widgets and shows them. The
 * controllers share one in-memory store, and the fixture's manual scheduler is also installed as
 * the global one, so time moves only when a test advances it. The quit steps write their names
 * into a shared list.
 */
#pragma once
// A real window holding the root overlay, the action dispatcher and an AppShell with in-memory
// settings, for the shell's view tests. Timers run on a manual scheduler.

#include <gtest/gtest.h>
#include <gtkmm/window.h>

#include <memory>

#include "app/controllers/settings/pdf_navigation_settings_controller.h"
#include "app/controllers/settings/resources_menu_settings_controller.h"
#include "app/controllers/settings/theme_controller.h"
#include "app/controllers/settings/web_resources_settings_controller.h"
#include "app/controllers/shortcuts/keyboard_shortcuts_controller.h"
#include "app/pages/page_registry.h"
#include "app/shell/app_shell.h"
#include "app/shortcuts/gtk/app_action_dispatcher.h"
#include "app/toolkit/route_overlay.h"
#include "base/manual_scheduler.h"
#include "support/gtkmm_harness.h"

namespace vv::test {

class ShellFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Can end SetUp early, so a derived SetUp has to check IsSkipped before it goes on.
    VV_REQUIRE_DISPLAY();
    // Comes before the controllers and pages, so that whatever asks for the global scheduler gets
    // the manual one.
    Scheduler::setInstance(&scheduler);
    shortcuts = std::make_unique<KeyboardShortcutsController>(ShortcutOverrides{}, store);
    theme = std::make_unique<ThemeController>(ThemeMode::light, store);
    pdfNavigation = std::make_unique<PdfNavigationSettingsController>(
        PdfNavigationTabId::thumbnails, PdfPageDistribution::verticalSingle, true, nullptr,
        nullptr, store);
    webResources = std::make_unique<WebResourcesSettingsController>(false, store);
    resourcesMenu = std::make_unique<ResourcesMenuSettingsController>(false, store);
    PageRegistryDependencies deps;
    // Dereferences all five controllers, so they have to exist by now.
    deps.settings.emplace(SettingsControllers{*theme, *pdfNavigation, *webResources,
                                              *resourcesMenu, *shortcuts});
    deps.resourcesHub.scheduler = &scheduler;
    deps.resourcesHub.shortcuts = shortcuts.get();
    pages = std::make_unique<PageRegistry>(std::move(deps));
  }
  void TearDown() override {
    // The shell is a managed widget that goes away with the window, so only the pointer is
    // cleared. GoogleTest runs TearDown after a skipped SetUp too; the resets then do nothing on
    // empty pointers.
    shell = nullptr;
    window.reset();
    dispatcher.reset();
    Scheduler::setInstance(nullptr);
  }

  // The context every test starts from; `adjust` changes it before the shell is built.
  AppShellContext baseContext() {
    AppShellContext context;
    context.shortcuts = shortcuts.get();
    context.themeController = theme.get();
    context.showsDarkTheme = [this] { return theme->mode() == ThemeMode::dark; };
    context.quitSteps.deleteLogsArchive = [this] {
      steps.push_back("delete archive");
      return readyUnit();
    };
    context.quitSteps.flushAndCloseLog = [this] {
      steps.push_back("close log");
      // Read when the step runs, so a test can put a failed future here to make closing the log
      // fail.
      return logClose;
    };
    context.scheduler = &scheduler;
    context.pageBuilder = pages->builder();
    return context;
  }

  // The overlay comes first because the dispatcher needs it, and the shell is placed in it before
  // the window is shown.
  void mount(AppShellContext context) {
    window = std::make_unique<Gtk::Window>();
    window->set_default_size(1024, 700);
    overlay = Gtk::make_managed<RouteOverlay>(scheduler);
    dispatcher = std::make_unique<AppActionDispatcher>(*overlay, *shortcuts);
    shell = Gtk::make_managed<AppShell>(std::move(context));
    overlay->setPage(*shell);
    window->add(*overlay);
    showAndWait(*window);
    // Runs the work that building and showing the shell left on the manual scheduler, which no
    // real timer would start.
    scheduler.runPending();
  }

  void press(guint keyval, GdkModifierType state = GdkModifierType(0)) {
    sendKey(*window, keyval, state);
    drain();
  }

  std::string visiblePage() { return shell->pageStack().get_visible_child_name(); }

  // Scheduler and store are declared first and so destroyed last, after the controllers and pages
  // that were given them.
  ManualScheduler scheduler;
  MemoryPreferencesStore store;
  std::unique_ptr<KeyboardShortcutsController> shortcuts;
  std::unique_ptr<ThemeController> theme;
  std::unique_ptr<PdfNavigationSettingsController> pdfNavigation;
  std::unique_ptr<WebResourcesSettingsController> webResources;
  std::unique_ptr<ResourcesMenuSettingsController> resourcesMenu;
  std::unique_ptr<PageRegistry> pages;
  std::unique_ptr<Gtk::Window> window;
  RouteOverlay* overlay = nullptr;
  std::unique_ptr<AppActionDispatcher> dispatcher;
  AppShell* shell = nullptr;
  std::vector<std::string> steps;
  Future<Unit> logClose = readyUnit();
};

}  // namespace vv::test
