#pragma once
// AppShell: the single page of the application frame. It shows the title bar, the main menu that
// slides in from the start edge over a scrim, and the page of the current root destination in a
// stack that builds each page the first time its destination is shown and keeps it alive from
// then on. It owns the shell's state (app_shell_state.h), the window-state persistence of the
// main window and every application-wide action handler, and carries out the shell commands:
// Back and Forward, quitting and the window-close clean-up.
//
// The application root creates it with an AppShellContext and places it in the root overlay.
// UI thread only.

#include <gtkmm/eventbox.h>
#include <gtkmm/overlay.h>
#include <gtkmm/revealer.h>
#include <gtkmm/stack.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/controllers/settings/theme_controller.h"
#include "app/controllers/shortcuts/keyboard_shortcuts_controller.h"
#include "app/pages/active_root_destination_scope.h"
#include "app/pages/page_registry.h"
#include "app/pages/resources_hub/logs_folder_shortcut.h"
#include "app/platform/preferences_store.h"
#include "app/services/window_state/window_state_adapters.h"
#include "app/services/window_state/window_state_service.h"
#include "app/shell/app_shell_state.h"
#include "app/shell/main_menu_drawer.h"
#include "app/shell/shell_actions.h"
#include "app/shell/shell_quit_flow.h"
#include "app/shell/shell_title_bar.h"
#include "app/toolkit/app_action_handlers.h"
#include "app/toolkit/frame_safe_applier.h"
#include "app/toolkit/route.h"
#include "app/widgets/magnifying_glass/magnifying_glass.h"
#include "plugins/api/window_manager.h"

namespace vv {

class PdfDownloadService;
class PdfMagnifierContent;
class WebViewCover;
class UpdateNoticeController;
class UpdateAvailableInsertOverlay;
class UrlLauncher;
struct AboutAppDialogContext;

struct AppShellContext {
  // ---- The shell's inputs from the application root
  // Builds every destination's page (required).
  PageBuilder pageBuilder;
  PdfDownloadService* handbookPdfDownloadService = nullptr;
  PdfDownloadService* userManualPdfDownloadService = nullptr;
  // The books' process-wide viewer holders, once the viewer component provides them.
  PdfViewerControllerHolding* handbookPdfHolder = nullptr;
  PdfViewerControllerHolding* userManualPdfHolder = nullptr;

  // ---- The root's controllers (not owned; they outlive the shell)
  const KeyboardShortcutsController* shortcuts = nullptr;  // none: tooltips without hints
  WebViewCover* webViewCover = nullptr;  // hides web views under the main menu; none: the process's
  ThemeController* themeController = nullptr;              // none: no dark-mode toggle
  std::function<bool()> showsDarkTheme;                    // the theme shown now

  // ---- Window
  WindowManager* windowManager = nullptr;  // none: no window events, no window-state saves
  std::shared_ptr<WindowStateWindowAdapter> windowStateAdapter;
  std::shared_ptr<WindowDisplayBoundsProvider> displayBoundsProvider;
  std::function<Future<PreferencesStore*>()> openPreferencesStore;
  // Quit steps; the window-state flush and, when empty, closing through the window manager are
  // the shell's own.
  ShellQuitSteps quitSteps = ShellQuitSteps::program();

  // ---- Pieces other views provide (none: left out)
  // The title-bar action of Settings (the reset-all-settings button); a new managed widget.
  std::function<Gtk::Widget*()> resetAllSettingsButtonBuilder;
  // After the first frame: the shortcut update notices, then the update check.
  std::function<Future<Unit>()> showShortcutUpdateNotices;
  std::function<Future<Unit>()> runUpdateCheck;
  // The update notice over the title bar (none: no notice) and what opens its download page.
  UpdateNoticeController* updateNotice = nullptr;
  std::shared_ptr<UrlLauncher> urlLauncher;

  // The "Open Logs Folder" setting (none: off) and what opens the folder (none: the log service).
  ResourcesMenuSettingsController* resourcesMenuSettings = nullptr;
  std::function<Future<bool>()> openLogsFolder;

  // ---- Process-wide memory of the resources hub
  int initialResourcesEntry = 0;
  std::function<void(int)> rememberResourcesEntry;

  TooltipTheme tooltipTheme;
  Scheduler* scheduler = nullptr;  // none: Scheduler::instance()
};

class AppShell : public Gtk::Overlay {
 public:
  explicit AppShell(AppShellContext context);
  ~AppShell() override;

  AppShellState& state() { return *state_; }
  ShellTitleBar& titleBar() { return titleBar_; }
  // The main menu, built the first time it is opened (or asked for).
  MainMenuDrawer& mainMenu() { return ensureMainMenu(); }
  bool hasMainMenu() const { return mainMenu_ != nullptr; }
  Gtk::Stack& pageStack() { return pages_; }
  // The page of destination `index`, built now if it was not yet.
  Gtk::Widget& page(int index) { return ensurePage(index); }
  // Whether the page of destination `index` has been built.
  bool hasPage(int index) const { return pageWidgets_.at(index) != nullptr; }
  Gtk::EventBox& scrim() { return scrim_; }
  ActiveRootDestinationScope& activeRootDestination() { return *activeRoot_; }
  WindowStateService* windowStateService() { return _windowStateService.get(); }
  // The window-state service once the preferences store has opened (completes at once after).
  Future<Unit> windowStatePersistenceReady() const { return persistenceReady_.future(); }

  bool isDrawerOpen() const { return _isDrawerOpen; }
  // The magnifying glass while it shows, else null.
  MagnifyingGlass* magnifyingGlass() const { return magnifyingGlass_; }
  // What the glass shows over a book while it does, else null.
  std::shared_ptr<PdfMagnifierContent> pdfMagnifierContent() const {
    return magnifyingGlass_ != nullptr ? pdfMagnifierContent_.lock() : nullptr;
  }
  // The PDF navigation popover while it is open, else null.
  std::shared_ptr<Route> pdfNavigationRoute() const {
    auto route = pdfNavigationRoute_.lock();
    return route && route->isOpen() ? route : nullptr;
  }
  void openMainMenu();
  void closeMainMenu();

  // `onWindowClose`: the window manager reports that the user closes the window.
  void onWindowClose();

 protected:
  // While the main menu is open, Tab and Shift+Tab go round its entries only.
  bool on_focus(Gtk::DirectionType direction) override;

 private:
  // Runs the quit steps in order; never fails.
  Future<Unit> _quitApplication();
  void _refresh();
  Gtk::Widget& ensurePage(int index);
  MainMenuDrawer& ensureMainMenu();
  ResourcesHubPageInputs resourcesHubPageInputs();
  void _navigateFromShortcut(int location);
  void _toggleDarkMode();
  // The magnifying glass: on for the resources entry on screen, or off.
  void _toggleMagnifyingGlass();
  // The web navigation popover at the title bar's web navigation button, when it shows.
  void _openWebViewNavigation();
  void _handleWebViewNavigationPressed(Gtk::Widget& anchor);
  // Shows the glass over the resources content while it is on and the main menu is closed.
  void _withMagnifyingGlass();
  // What the lens shows.
  MagnifyingGlassContent _buildMagnifiedContent(MagnifyingGlass& glass);
  // The resources hub's content area in the shell's coordinates, or none while it is not laid out.
  std::optional<Rect> magnifierArea();
  // Opens the PDF navigation popover of the active book below `anchor`.
  void _handleSignpostPressed(Gtk::Widget& anchor);
  // From the actions: the same at the title bar's button, while it is on screen.
  void _openPdfNavigation(std::optional<PdfNavigationTabId> tab = std::nullopt);
  void _handleDrawerSelection(int index);
  void onDrawerRevealed();
  void setDrawerTakesInput(bool takesInput);
  void _initializeDesktopWindowPersistence();
  void onWindowEvent(WindowEvent event);
  void _showStartupNotices();
  AboutAppDialogContext aboutContext() const;
  ShellQuitSteps quitSteps();

  AppShellContext context_;
  Scheduler& scheduler_;
  FrameSafeApplier applier_{*this};
  std::unique_ptr<AppShellState> state_;
  ShellTitleBar titleBar_;
  std::unique_ptr<UpdateAvailableInsertOverlay> titleBarOverlay_;
  Gtk::Box frame_;
  Gtk::Stack pages_;
  std::vector<Gtk::Widget*> pageWidgets_;
  std::unique_ptr<ActiveRootDestinationScope> activeRoot_;
  Gtk::Overlay drawerLayer_;
  Gtk::Revealer scrimRevealer_;
  Gtk::EventBox scrim_;
  Gtk::Revealer drawerRevealer_;
  MainMenuDrawer* mainMenu_ = nullptr;  // managed by drawerRevealer_
  bool _isDrawerOpen = false;
  std::function<void()> releaseDrawerCover_;  // while the main menu shows
  GtkWidget* focusBeforeDrawer_ = nullptr;  // weak
  std::unique_ptr<AppActionHandlers> handlers_;
  std::unique_ptr<LogsFolderShortcut> logsFolderShortcut_;
  std::unique_ptr<WindowStateService> _windowStateService;
  Promise<Unit> persistenceReady_;
  sigc::connection windowEvents_;
  sigc::connection stateConnection_;
  bool startupNoticesShown_ = false;
  std::weak_ptr<Route> pdfNavigationRoute_;
  std::weak_ptr<Route> webNavigationRoute_;
  MagnifyingGlass* magnifyingGlass_ = nullptr;  // owned by the overlay while shown
  std::weak_ptr<PdfMagnifierContent> pdfMagnifierContent_;  // owned by the glass's content
  sigc::connection magnifierAreaWatch_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vv
