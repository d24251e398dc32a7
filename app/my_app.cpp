#include "app/my_app.h"

#include "app/bootstrap/preferences_store_opener.h"
#include "app/controllers/pdf/pdf_navigation_session_state.h"
#include "app/controllers/pdf/pdf_viewer_controller_holders.h"
#include "app/controllers/settings/pdf_navigation_settings_controller.h"
#include "app/controllers/settings/resources_menu_settings_controller.h"
#include "app/controllers/settings/theme_controller.h"
#include "app/controllers/settings/web_resources_settings_controller.h"
#include "app/controllers/shortcuts/keyboard_shortcuts_controller.h"
#include "app/navigation/app_destination.h"
#include "app/pages/resources_hub/default_resources_panels.h"
#include "app/pages/resources_hub/resources_hub_session_state.h"
#include "app/pages/settings/reset_all_settings_button.h"
#include "app/pages/settings/settings_catalog.h"
#include "app/pages/settings/settings_page.h"
#include "app/shell/app_shell.h"
#include "app/shortcuts/gtk/app_action_dispatcher.h"
#include "app/theme/gtk/system_brightness.h"
#include "app/theme/gtk/theme_css_provider.h"
#include "app/toolkit/route_overlay.h"

namespace vv {

MyApp::MyApp(MyAppConfiguration configuration, Scheduler& scheduler)
    : context_(std::make_unique<AppContext>(std::move(configuration), scheduler)),
      systemBrightness_(std::make_unique<SystemBrightness>()),
      themeProvider_(std::make_unique<ThemeCssProvider>()) {
  set_name("my-app");
  const MyAppConfiguration& config = context_->configuration();
  PreferencesStore& store = context_->preferences();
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

  applyThemeMode();
  systemBrightness_->signalChanged().connect([this](Brightness) { applyThemeMode(); });
  themeController_->addListener([this] { applyThemeMode(); });

  rootOverlay_ = Gtk::make_managed<RouteOverlay>(scheduler);
  dispatcher_ = std::make_unique<AppActionDispatcher>(*rootOverlay_, *shortcutsController_);

  AppShellContext shell;
  shell.quitSteps.waitForPreferenceWrites = [] {
    return PreferencesStoreOpener::program().waitForWrites();
  };
  shell.pageBuilder = [this](int index, const PageBuildInputs&) { return buildPage(index); };
  shell.resetAllSettingsButtonBuilder = [this]() -> Gtk::Widget* {
    return Gtk::make_managed<ResetAllSettingsButton>(SettingsResetter(settingsControllers()));
  };
  ResourcesHubPageDependencies hub;
  hub.resourcesMenuSettings = resourcesMenu_.get();
  hub.shortcuts = shortcutsController_.get();
  hub.tooltipTheme = themeProvider_->theme().tooltip;
  hub.scheduler = &scheduler;
  ResourcesPanelServices panels;
  panels.pdfNavigationSettings = pdfNavigationSettings_.get();
  panels.theme = themeProvider_.get();
  panels.urlLauncher = config.platform.urlLauncher;
  panels.showMessage = [this](const std::string& text, std::chrono::milliseconds duration) {
    showMessage(text, duration);
  };
  shell.resourcesHubPageBuilder = makeResourcesHubPageBuilder(std::move(hub), std::move(panels));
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
  shell.themeController = themeController_.get();
  shell.showsDarkTheme = [this] { return showsDarkTheme(); };
  shell.windowManager = config.platform.windowManager.get();
  if (shell.windowManager != nullptr) {
    shell.windowStateAdapter = context_->windowStateAdapter();
    shell.displayBoundsProvider = context_->displayBoundsProvider();
  }
  shell.openPreferencesStore = [&store] { return Future<PreferencesStore*>::ready(&store); };
  shell.tooltipTheme = themeProvider_->theme().tooltip;
  shell.scheduler = &scheduler;
  shell_ = Gtk::make_managed<AppShell>(std::move(shell));
  rootOverlay_->setPage(*shell_);
  add(*rootOverlay_);
  show_all_children();
}

MyApp::~MyApp() {
  // The frame goes first, then the controllers in the root's order.
  if (gobj() != nullptr && rootOverlay_ != nullptr) remove();
  dispatcher_.reset();
  themeController_.reset();
  pdfNavigationSettings_.reset();
  webResources_.reset();
  resourcesMenu_.reset();
  shortcutsController_.reset();
}

SettingsControllers MyApp::settingsControllers() {
  return SettingsControllers{*themeController_, *pdfNavigationSettings_, *webResources_,
                             *resourcesMenu_, *shortcutsController_};
}

Gtk::Widget* MyApp::buildPage(int index) {
  if (pageKindForDestination(index) != DestinationPageKind::settings) {
    return buildPageForDestination(index);
  }
  SettingsPageDependencies dependencies(settingsControllers());
  dependencies.systemBrightness = systemBrightness_.get();
  return Gtk::make_managed<SettingsPage>(std::move(dependencies));
}

void MyApp::showMessage(const std::string& text, std::chrono::milliseconds duration) {
  TransientMessage message;
  message.text = text;
  message.duration = std::chrono::duration_cast<decltype(message.duration)>(duration);
  rootOverlay_->messages().showMessage(std::move(message));
}

void MyApp::applyThemeMode() {
  const bool dark = darkModeSwitchOn(themeController_->mode(), systemBrightness_->brightness());
  themeProvider_->setBrightness(dark ? Brightness::dark : Brightness::light);
}

bool MyApp::showsDarkTheme() const {
  return isDark(themeProvider_->theme().brightness);
}

}  // namespace vv
