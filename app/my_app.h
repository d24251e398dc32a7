#pragma once
// The application root: owns the context shared with every view below it and the root's
// settings and shortcut controllers, shows the theme the theme mode asks for (the desktop's light
// or dark preference in system mode), installs the action dispatcher and holds the application
// frame: the root overlay with the app shell as its page.

#include <gtkmm/overlay.h>

#include <chrono>
#include <memory>
#include <string>

#include "app/app_context.h"
#include "app/my_app_configuration.h"
#include "base/scheduler.h"

namespace vv {

class AppActionDispatcher;
class AppShell;
class KeyboardShortcutsController;
class UpdateNoticeController;
class PageRegistry;
class PdfNavigationSettingsController;
class ResourcesMenuSettingsController;
class RouteOverlay;
class SystemBrightness;
class ThemeController;
class ThemeCssProvider;
class WebResourcesSettingsController;
struct SettingsControllers;

class MyApp : public Gtk::Overlay {
 public:
  static constexpr const char* kTitle = "Velvarine";

  explicit MyApp(MyAppConfiguration configuration, Scheduler& scheduler = Scheduler::instance());
  ~MyApp() override;

  AppContext& context() { return *context_; }
  const char* title() const { return kTitle; }
  // The theme the frame shows now.
  bool showsDarkTheme() const;

  ThemeController& themeController() { return *themeController_; }
  PdfNavigationSettingsController& pdfNavigationSettingsController() {
    return *pdfNavigationSettings_;
  }
  WebResourcesSettingsController& webResourcesSettingsController() { return *webResources_; }
  ResourcesMenuSettingsController& resourcesMenuSettingsController() { return *resourcesMenu_; }
  KeyboardShortcutsController& keyboardShortcutsController() { return *shortcutsController_; }
  UpdateNoticeController& updateNotice() { return *updateNotice_; }
  RouteOverlay& rootOverlay() { return *rootOverlay_; }
  AppShell& shell() { return *shell_; }

 private:
  void applyThemeMode();
  SettingsControllers settingsControllers();
  void showMessage(const std::string& text, std::chrono::milliseconds duration);

  std::unique_ptr<AppContext> context_;
  std::unique_ptr<SystemBrightness> systemBrightness_;
  std::unique_ptr<ThemeCssProvider> themeProvider_;
  std::unique_ptr<ThemeController> themeController_;
  std::unique_ptr<PdfNavigationSettingsController> pdfNavigationSettings_;
  std::unique_ptr<WebResourcesSettingsController> webResources_;
  std::unique_ptr<ResourcesMenuSettingsController> resourcesMenu_;
  std::unique_ptr<KeyboardShortcutsController> shortcutsController_;
  std::unique_ptr<UpdateNoticeController> updateNotice_;
  std::unique_ptr<AppActionDispatcher> dispatcher_;
  std::unique_ptr<PageRegistry> pages_;
  RouteOverlay* rootOverlay_ = nullptr;  // managed child
  AppShell* shell_ = nullptr;            // managed, the root overlay's page
};

}  // namespace vv
