/*
 * Builds the application root and ties its parts together. The constructor works from the bottom
 * up: context and theme objects, controllers with their start values from the configuration, the
 * root overlay and action dispatcher, then the page registry, and last the shell, which receives
 * pointers and callbacks to what came before. Theme changes from the desktop or the theme
 * controller meet in applyThemeMode(), which sets the brightness of the theme provider. The
 * destructor takes the widgets down before the controllers they point to.
 */
#include "app/my_app.h"

#include "app/bootstrap/preferences_store_opener.h"
#include "app/controllers/pdf/pdf_navigation_session_state.h"
#include "app/controllers/pdf/pdf_viewer_controller_holders.h"
#include "app/controllers/settings/pdf_navigation_settings_controller.h"
#include "app/controllers/settings/resources_menu_settings_controller.h"
#include "app/controllers/settings/theme_controller.h"
#include "app/controllers/settings/web_resources_settings_controller.h"
#include "app/controllers/shortcuts/keyboard_shortcuts_controller.h"
#include "app/controllers/update_notice/update_notice_controller.h"
#include "app/pages/page_registry.h"
#include "app/pages/resources_hub/resources_hub_session_state.h"
#include "app/pages/settings/reset_all_settings_button.h"
#include "app/services/web_view/web_view_cover.h"
#include "app/shell/app_shell.h"
#include "app/shortcuts/gtk/app_action_dispatcher.h"
#include "app/theme/gtk/system_brightness.h"
#include "app/theme/gtk/theme_css_provider.h"
#include "app/toolkit/route_overlay.h"
#include "app/widgets/keyboard_shortcuts/keyboard_shortcuts_dialog.h"
#include "app/widgets/keyboard_shortcuts/shortcut_update_notice_dialog.h"

namespace vv {

MyApp::MyApp(MyAppConfiguration configuration, Scheduler& scheduler)
    : context_(std::make_unique<AppContext>(std::move(configuration), scheduler)),
      systemBrightness_(std::make_unique<SystemBrightness>()),
      themeProvider_(std::make_unique<ThemeCssProvider>()) {
  set_name("my-app");
  // The configuration parameter has been moved into the context, so everything below must read it
  // from there.
  const MyAppConfiguration& config = context_->configuration();
  PreferencesStore& store = context_->preferences();
  // The controllers get both a start value and the store: the value was read during start-up, so
  // no preference has to be fetched here before the first frame.
  themeController_ = std::make_unique<ThemeController>(config.initialThemeMode, store);
  pdfNavigationSettings_ = std::make_unique<PdfNavigationSettingsController>(
      config.initialDefaultTab, config.initialDefaultPageDistribution,
      config.initialPageNumberOverlayVisible, &PdfNavigationSessionState::applyDefaultTab,
      &PdfNavigationSessionState::applyDefaultPageDistribution, store);
  webResources_ =
      std::make_unique<WebResourcesSettingsController>(config.initialPlayVideosInFullScreen, store);
  resourcesMenu_ =
      std::make_unique<ResourcesMenuSettingsController>(config.initialShowOpenLogsFolder, store);
  shortcutsController_ =
      std::make_unique<KeyboardShortcutsController>(config.shortcutOverrides, store);
  updateNotice_ = std::make_unique<UpdateNoticeController>(config.updateCheckService);

  // Needs themeController_, so it cannot run earlier. Running it before the widgets are built
  // means the theme read further down already has the right brightness.
  applyThemeMode();
  systemBrightness_->signalChanged().connect([this](Brightness) { applyThemeMode(); });
  // Both sources are needed: the desktop's brightness can change while the mode stays the same,
  // and the mode can change while the desktop does not.
  themeController_->addListener([this] { applyThemeMode(); });

  rootOverlay_ = Gtk::make_managed<RouteOverlay>(scheduler);
  // Native web views would show through dialogs and popovers: hidden while any is open.
  WebViewCover::PopupRouteObserver& covers = WebViewCover::instance().navigatorObserver();
  rootOverlay_->setRouteObserver({[&covers](const Route& route) { covers.didPush(&route); },
                                  [&covers](const Route& route) { covers.didRemove(&route); }});
  // Takes references to the overlay and the shortcuts controller, so both must exist by now.
  dispatcher_ = std::make_unique<AppActionDispatcher>(*rootOverlay_, *shortcutsController_);

  AppShellContext shell;
  shell.quitSteps.waitForPreferenceWrites = [] {
    return PreferencesStoreOpener::program().waitForWrites();
  };
  // shell_ stays null until the AppShell constructor has returned. A call made during that
  // construction gets a finished future instead of dereferencing null.
  shell.showShortcutUpdateNotices = [this] {
    return shell_ != nullptr ? showNewShortcutUpdateNotices(*shell_, shortcutsController_.get())
                             : readyUnit();
  };
  shell.runUpdateCheck = [this] { return updateNotice_->check(); };
  shell.updateNotice = updateNotice_.get();
  shell.urlLauncher = config.platform.urlLauncher;
  // Creates a new managed button on each call, and the container it is put into owns it. The
  // controllers are looked up at call time, so the builder must not be used once they are gone.
  shell.resetAllSettingsButtonBuilder = [this]() -> Gtk::Widget* {
    return Gtk::make_managed<ResetAllSettingsButton>(SettingsResetter(settingsControllers()));
  };
  PageRegistryDependencies pages;
  pages.settings.emplace(settingsControllers());
  pages.settings->systemBrightness = systemBrightness_.get();
  // Same null check as above, since the dialog needs the shell as its parent.
  pages.settings->openShortcutsDialog = [this] {
    if (shell_ != nullptr) showKeyboardShortcutsDialog(*shell_, *shortcutsController_);
  };
  pages.resourcesHub.resourcesMenuSettings = resourcesMenu_.get();
  pages.resourcesHub.shortcuts = shortcutsController_.get();
  pages.resourcesHub.tooltipTheme = themeProvider_->theme().tooltip;
  pages.resourcesHub.scheduler = &scheduler;
  pages.resourcesPanels.pdfNavigationSettings = pdfNavigationSettings_.get();
  pages.resourcesPanels.theme = themeProvider_.get();
  pages.resourcesPanels.urlLauncher = config.platform.urlLauncher;
  pages.resourcesPanels.showMessage = [this](const std::string& text,
                                             std::chrono::milliseconds duration) {
    showMessage(text, duration);
  };
  // Must come before the shell, which takes its page builder from the registry. The registry is
  // kept as a member and released only after the frame is gone.
  pages_ = std::make_unique<PageRegistry>(std::move(pages));
  shell.pageBuilder = pages_->builder();
  // The shell and the hub share the run's memory of the resources entry.
  shell.initialResourcesEntry =
      ResourcesHubSessionState::instance().lastSelectedSubDestinationIndex();
  shell.rememberResourcesEntry = [](int index) {
    ResourcesHubSessionState::instance().setLastSelectedSubDestinationIndex(index);
  };
  shell.handbookPdfDownloadService = config.handbookDownloadService;
  shell.userManualPdfDownloadService = config.userManualDownloadService;
  shell.handbookPdfHolder = pdfViewerControllerHolderIfAvailable(PdfDocumentType::handbook);
  shell.userManualPdfHolder = pdfViewerControllerHolderIfAvailable(PdfDocumentType::userManual);
  shell.shortcuts = shortcutsController_.get();
  shell.resourcesMenuSettings = resourcesMenu_.get();
  shell.themeController = themeController_.get();
  shell.showsDarkTheme = [this] { return showsDarkTheme(); };
  shell.windowManager = config.platform.windowManager.get();
  // Without a window manager the adapter and the bounds provider keep their defaults in the
  // shell's context; the three are set together or not at all.
  if (shell.windowManager != nullptr) {
    shell.windowStateAdapter = context_->windowStateAdapter();
    shell.displayBoundsProvider = context_->displayBoundsProvider();
  }
  // The store is already open, so the future is ready at once. The lambda captures it by reference
  // and relies on it outliving the shell.
  shell.openPreferencesStore = [&store] { return Future<PreferencesStore*>::ready(&store); };
  shell.tooltipTheme = themeProvider_->theme().tooltip;
  shell.scheduler = &scheduler;
  // Moves the context away, so every field has to be set above this line. The widget is managed:
  // setPage() hands it to the overlay, and shell_ is only a plain pointer to it.
  shell_ = Gtk::make_managed<AppShell>(std::move(shell));
  rootOverlay_->setPage(*shell_);
  add(*rootOverlay_);
  show_all_children();
}

MyApp::~MyApp() {
  // The frame goes first, then the controllers in the root's order.
  if (gobj() != nullptr && rootOverlay_ != nullptr) remove();
  // The explicit resets fix the order, since plain member destruction would run in reverse
  // declaration order. The theme provider, the brightness source and finally the context follow by
  // that rule, so the context outlives each controller that was given its preferences store.
  dispatcher_.reset();
  pages_.reset();
  themeController_.reset();
  pdfNavigationSettings_.reset();
  webResources_.reset();
  resourcesMenu_.reset();
  shortcutsController_.reset();
  updateNotice_.reset();
}

// Returns references, not copies, so it may be called only after all five controllers are created
// and before the destructor resets them.
SettingsControllers MyApp::settingsControllers() {
  return SettingsControllers{*themeController_, *pdfNavigationSettings_, *webResources_,
                             *resourcesMenu_, *shortcutsController_};
}

void MyApp::showMessage(const std::string& text, std::chrono::milliseconds duration) {
  TransientMessage message;
  message.text = text;
  // Converts to whatever unit the message field uses; a coarser unit would cut off the remainder.
  message.duration = std::chrono::duration_cast<decltype(message.duration)>(duration);
  rootOverlay_->messages().showMessage(std::move(message));
}

void MyApp::applyThemeMode() {
  // In system mode the desktop's brightness decides, so a dark desktop gives a dark theme; an
  // explicit mode does not follow the desktop.
  const bool dark = darkModeSwitchOn(themeController_->mode(), systemBrightness_->brightness());
  themeProvider_->setBrightness(dark ? Brightness::dark : Brightness::light);
}

bool MyApp::showsDarkTheme() const {
  // Asks the provider rather than the theme mode, because system mode alone does not tell which
  // brightness is on screen.
  return isDark(themeProvider_->theme().brightness);
}

}  // namespace vv
