#include "app/shell/app_shell.h"

#include <glibmm/main.h>
#include <gtkmm/window.h>

#include "app/navigation/app_destination.h"
#include "base/error_text.h"
#include "app/services/log/app_log_service.h"
#include "app/services/pdf_download/pdf_download_service.h"
#include "app/theme/css/css_classes.h"
#include "app/toolkit/focus_trap.h"

namespace vv {
namespace {

constexpr guint kDrawerAnimationMs = 250;

std::string pageName(int index) {
  return "page-" + std::to_string(index);
}

AppShellBook bookOf(PdfDownloadService* service, PdfViewerControllerHolding* holder) {
  AppShellBook book;
  book.holder = holder;
  if (service != nullptr) {
    book.hasCachedPdf = [service] { return service->hasCachedPdf(); };
    book.downloadNotifier = service;
  }
  return book;
}

void clearWeak(GtkWidget*& slot) {
  if (slot != nullptr) {
    g_object_remove_weak_pointer(G_OBJECT(slot), reinterpret_cast<gpointer*>(&slot));
  }
  slot = nullptr;
}

}  // namespace

AppShell::AppShell(AppShellContext context)
    : _context(std::move(context)),
      _scheduler(_context.scheduler ? *_context.scheduler : Scheduler::instance()),
      _titleBar(_context.shortcuts, _context.tooltipTheme, _scheduler),
      _frame(Gtk::ORIENTATION_VERTICAL) {
  set_name("app-shell");

  AppShellStateOptions options;
  options.handbook = bookOf(_context.handbookPdfDownloadService, _context.handbookPdfHolder);
  options.userManual = bookOf(_context.userManualPdfDownloadService, _context.userManualPdfHolder);
  options.initialResourcesEntry = _context.initialResourcesEntry;
  options.rememberResourcesEntry = _context.rememberResourcesEntry;
  options.applySafely = [this](std::function<void()> change) { _applier.apply(std::move(change)); };
  options.scheduler = &_scheduler;
  _state = std::make_unique<AppShellState>(std::move(options));

  // The page frame: title bar above the page stack.
  _frame.pack_start(_titleBar, Gtk::PACK_SHRINK);
  _pages.set_transition_type(Gtk::STACK_TRANSITION_TYPE_CROSSFADE);
  _pages.set_transition_duration(150);
  _pages.set_hexpand(true);
  _pages.set_vexpand(true);
  _frame.pack_start(_pages, Gtk::PACK_EXPAND_WIDGET);
  add(_frame);
  _activeRoot =
      std::make_unique<ActiveRootDestinationScope>(_pages, _state->currentRootDestinationIndex());
  _buildPages();
  if (_context.resetAllSettingsButtonBuilder) {
    if (Gtk::Widget* reset = _context.resetAllSettingsButtonBuilder()) {
      _titleBar.addPageAction(kSettingsDestinationIndex, *reset);
    }
  }

  // The main menu: a scrim over the whole shell and the drawer sliding in from the start edge.
  _scrim.get_style_context()->add_class(css::kScrim);
  _scrim.add_events(Gdk::BUTTON_PRESS_MASK);
  _scrim.signal_button_press_event().connect([this](GdkEventButton*) {
    closeMainMenu();
    return true;
  });
  _scrimRevealer.set_transition_type(Gtk::REVEALER_TRANSITION_TYPE_CROSSFADE);
  _scrimRevealer.set_transition_duration(kDrawerAnimationMs);
  _scrimRevealer.add(_scrim);
  _drawerRevealer.set_transition_type(Gtk::REVEALER_TRANSITION_TYPE_SLIDE_RIGHT);
  _drawerRevealer.set_transition_duration(kDrawerAnimationMs);
  _drawerRevealer.set_halign(Gtk::ALIGN_START);
  _drawerRevealer.set_valign(Gtk::ALIGN_FILL);
  _drawerRevealer.add(_mainMenu);
  _drawerRevealer.property_child_revealed().signal_changed().connect(
      [this] { _onDrawerRevealed(); });
  _drawerLayer.set_name("main-menu-layer");
  _drawerLayer.add(_scrimRevealer);
  _drawerLayer.add_overlay(_drawerRevealer);
  _drawerLayer.show_all_children();
  _drawerLayer.set_no_show_all(true);
  add_overlay(_drawerLayer);

  _mainMenu.signalSelected().connect([this](int index) { _handleDrawerSelection(index); });
  _mainMenu.signalQuit().connect([this] {
    closeMainMenu();
    quitApplication();
  });
  _mainMenu.signal_key_press_event().connect([this](GdkEventKey* event) {
    if (event->keyval != GDK_KEY_Escape) return false;
    closeMainMenu();
    return true;
  });

  _titleBar.menuButton().signal_clicked().connect([this] { openMainMenu(); });
  _titleBar.backButton().signal_clicked().connect([this] { _state->handleInAppBack(); });
  _titleBar.forwardButton().signal_clicked().connect([this] { _state->handleForward(); });

  // Every application-wide action, answering while the shell is on screen.
  _handlers = std::make_unique<AppActionHandlers>(*this, AppActionHandlerMap{}, true, false);
  _stateConnection = _state->addListener([this] { _refresh(); });
  _refresh();
  show_all_children();

  _initializeDesktopWindowPersistence();

  // After the first frame, the start-up notices.
  std::weak_ptr<bool> alive = _alive;
  auto firstDraw = std::make_shared<sigc::connection>();
  *firstDraw = signal_draw().connect(
      [this, alive, firstDraw](const Cairo::RefPtr<Cairo::Context>&) {
        firstDraw->disconnect();
        _scheduler.post([this, alive] {
          if (!alive.expired() &&
              gtk_widget_is_toplevel(gtk_widget_get_toplevel(GTK_WIDGET(gobj())))) {
            _showStartupNotices();
          }
        });
        return false;
      },
      true);
}

AppShell::~AppShell() {
  *_alive = false;
  _alive.reset();
  _stateConnection.disconnect();
  clearWeak(_focusBeforeDrawer);
  _windowEvents.disconnect();
  if (_windowStateService) _windowStateService->dispose();
  _handlers.reset();
}

// ---- Building and refreshing ----------------------------------------------------------------

void AppShell::_buildPages() {
  const int root = _state->currentRootDestinationIndex();
  PageInputs inputs;
  inputs.activeDestinationIndex = root;
  inputs.webViewPageGenerations = _state->webViewPageGenerations();
  inputs.onWebViewNavigationStateChanged = [this](const WebViewDestinationNavigationState& s) {
    _state->handleWebViewNavigationStateChanged(s);
  };
  inputs.resourcesHub = _resourcesHubPageInputs();
  for (int index = 0; index < kPageDestinationCount; ++index) {
    Gtk::Widget* page = _context.pageBuilder(index, inputs);
    page->show();
    _pages.add(*page, pageName(index));
    _pageWidgets.push_back(page);
  }
  _pages.set_visible_child(pageName(root));
}

ResourcesHubPageInputs AppShell::_resourcesHubPageInputs() {
  ResourcesHubPageInputs inputs;
  inputs.initialSubDestinationIndex = _state->activeResourcesSubDestinationIndex();
  inputs.selectedSubDestinationIndex =
      _state->currentResourcesEntry().value_or(_state->activeResourcesSubDestinationIndex());
  inputs.onSubDestinationChanged = [this](int index) {
    _state->handleResourcesSubDestinationChanged(index);
  };
  inputs.activeWebViewDestinationIndex = _state->effectiveActiveWebViewDestinationIndex();
  inputs.webViewPageGenerations = _state->webViewPageGenerations();
  inputs.onWebViewNavigationStateChanged = [this](const WebViewDestinationNavigationState& s) {
    _state->handleWebViewNavigationStateChanged(s);
  };
  inputs.onReturnToWebViewDestination = [this](int location) {
    _state->handleReturnToWebViewDestination(location);
  };
  inputs.handbookPdfDownloadService = _context.handbookPdfDownloadService;
  inputs.userManualPdfDownloadService = _context.userManualPdfDownloadService;
  return inputs;
}

void AppShell::_refresh() {
  const int root = _state->currentRootDestinationIndex();
  _titleBar.setTitle(_state->title());
  _titleBar.showPageActionsFor(root);
  _titleBar.setBackEnabled(_state->effectiveCanGoBack());
  _titleBar.setForwardEnabled(_state->effectiveCanGoForward());
  if (!_pageWidgets.empty()) {
    _pages.set_visible_child(pageName(root));
    if (auto* hub = dynamic_cast<ResourcesHubPageView*>(_pageWidgets[kResourcesDestinationIndex])) {
      hub->setInputs(_resourcesHubPageInputs());
    }
  }
  _activeRoot->setValue(root);
  _mainMenu.setSelectedIndex(root);

  ShellActionTargets targets;
  targets.quit = [this] { quitApplication(); };
  targets.toggleDarkMode = [this] { _toggleDarkMode(); };
  targets.navigateFromShortcut = [this](int location) { _navigateFromShortcut(location); };
  targets.closeMenu = [this] { closeMainMenu(); };
  _handlers->setHandlers(shellActions(*_state, targets));
}

// ---- Commands ---------------------------------------------------------------------------------

void AppShell::_navigateFromShortcut(int location) {
  closeMainMenu();
  _state->navigateTo(location);
}

void AppShell::_toggleDarkMode() {
  if (_context.themeController == nullptr) return;
  const bool dark = _context.showsDarkTheme && _context.showsDarkTheme();
  _context.themeController->setDarkMode(!dark).then(nullptr, [](std::exception_ptr error) {
    AppLogService::instance().log("AppShell: the theme mode was not stored: " + errorText(error));
  });
}

ShellQuitSteps AppShell::_quitSteps() {
  ShellQuitSteps steps = _context.quitSteps;
  steps.flushPendingWindowStateSave = [this] {
    return _windowStateService ? _windowStateService->flushPendingSave() : readyUnit();
  };
  if (!steps.closeWindow && _context.windowManager != nullptr) {
    WindowManager* windowManager = _context.windowManager;
    steps.closeWindow = [windowManager] { return windowManager->close(); };
  }
  return steps;
}

Future<Unit> AppShell::quitApplication() {
  return runQuitFlow(_quitSteps());
}

void AppShell::onWindowClose() {
  startWindowCloseCleanup(_quitSteps());
}

// ---- Main menu --------------------------------------------------------------------------------

void AppShell::openMainMenu() {
  if (_isDrawerOpen) return;
  _isDrawerOpen = true;
  clearWeak(_focusBeforeDrawer);
  if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) {
    if (GtkWidget* focus = gtk_window_get_focus(window->gobj())) {
      _focusBeforeDrawer = focus;
      g_object_add_weak_pointer(G_OBJECT(focus), reinterpret_cast<gpointer*>(&_focusBeforeDrawer));
    }
  }
  _mainMenu.setSelectedIndex(_state->currentRootDestinationIndex());
  set_overlay_pass_through(_drawerLayer, false);
  _drawerLayer.show();
  _setDrawerTakesInput(true);
  _scrimRevealer.set_reveal_child(true);
  _drawerRevealer.set_reveal_child(true);
  _mainMenu.focusSelected();
}

void AppShell::closeMainMenu() {
  if (!_isDrawerOpen) return;
  _isDrawerOpen = false;
  // The page takes clicks again while the menu slides out.
  set_overlay_pass_through(_drawerLayer, true);
  _setDrawerTakesInput(false);
  _scrimRevealer.set_reveal_child(false);
  _drawerRevealer.set_reveal_child(false);
  if (_focusBeforeDrawer != nullptr && gtk_widget_get_mapped(_focusBeforeDrawer)) {
    gtk_widget_grab_focus(_focusBeforeDrawer);
  } else if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) {
    window->unset_focus();
  }
  clearWeak(_focusBeforeDrawer);
  if (!_drawerRevealer.get_child_revealed()) _drawerLayer.hide();
}

bool AppShell::on_focus(Gtk::DirectionType direction) {
  if (!_isDrawerOpen) return Gtk::Overlay::on_focus(direction);
  moveFocusWithin(_mainMenu, direction);
  return true;
}

void AppShell::_setDrawerTakesInput(bool takesInput) {
  // Passing the layer through is not enough: the scrim and the entries have windows of their own
  // inside it. An empty input shape on the layer's window lets the pointer through all of them.
  Glib::RefPtr<Gdk::Window> window = _drawerLayer.get_window();
  if (!window || window == get_window()) return;
  window->input_shape_combine_region(
      takesInput ? Cairo::RefPtr<Cairo::Region>() : Cairo::Region::create(), 0, 0);
}

void AppShell::_onDrawerRevealed() {
  if (!_isDrawerOpen && !_drawerRevealer.get_child_revealed()) _drawerLayer.hide();
}

void AppShell::_handleDrawerSelection(int index) {
  if (index < 0 || index >= kPageDestinationCount) return;
  _state->selectDestination(index);
  closeMainMenu();
}

// ---- Window -----------------------------------------------------------------------------------

void AppShell::_initializeDesktopWindowPersistence() {
  if (_context.windowManager == nullptr || !_context.openPreferencesStore ||
      !_context.windowStateAdapter || !_context.displayBoundsProvider) {
    _persistenceReady.resolve(Unit{});
    return;
  }
  std::weak_ptr<bool> alive = _alive;
  Promise<Unit> ready = _persistenceReady;
  _context.openPreferencesStore().then(
      [this, alive, ready](PreferencesStore* const& store) {
        if (alive.expired()) return;
        _windowStateService = std::make_unique<WindowStateService>(
            *store, _context.windowStateAdapter, _context.displayBoundsProvider,
            kWindowStateSaveDelay, _scheduler);
        _windowEvents = _context.windowManager->addListener(
            [this](WindowEvent event) { _onWindowEvent(event); });
        ready.resolve(Unit{});
      },
      [ready](std::exception_ptr error) {
        AppLogService::instance().log("AppShell: window state is not kept: " + errorText(error));
        ready.resolve(Unit{});
      });
}

void AppShell::_onWindowEvent(WindowEvent event) {
  switch (event) {
    case WindowEvent::moved:
    case WindowEvent::resized:
    case WindowEvent::maximized:
    case WindowEvent::unmaximized:
      if (_windowStateService) _windowStateService->scheduleSave();
      break;
    case WindowEvent::close:
      onWindowClose();
      break;
  }
}

void AppShell::_showStartupNotices() {
  if (_startupNoticesShown) return;
  _startupNoticesShown = true;
  std::weak_ptr<bool> alive = _alive;
  Future<Unit> notices =
      _context.showShortcutUpdateNotices ? _context.showShortcutUpdateNotices() : readyUnit();
  notices.whenDone([this, alive](const Future<Unit>&) {
    if (alive.expired() || !_context.runUpdateCheck) return;
    _context.runUpdateCheck();
  });
}

}  // namespace vv
