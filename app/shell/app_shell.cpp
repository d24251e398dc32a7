/*
 * Assembles the main window's content from a title bar, pages built on demand, a sliding main menu
 * and a magnifying glass, and ties them to the navigation state. Navigation input goes to
 * `state_`, whose listener calls _refresh, which pushes the derived state back into the title bar,
 * pages, menu and action handlers. Callbacks that may run after the shell is gone hold a weak
 * reference to `alive_` and test it first. Window persistence starts once the preferences store
 * has opened, and the quit steps flush a save that is still pending.
 */
#include "app/shell/app_shell.h"

#include <glibmm/main.h>
#include <gtkmm/window.h>

#include "app/controllers/pdf/pdf_navigation_session_state.h"
#include "app/navigation/app_destination.h"
#include "app/services/log/app_log_service.h"
#include "app/services/pdf_download/pdf_download_service.h"
#include "app/services/web_view/web_view_cover.h"
#include "app/shell/pdf_shell_handlers.h"
#include "app/theme/css/css_classes.h"
#include "app/toolkit/focus_trap.h"
#include "app/widgets/download_status/theme_color.h"
#include "app/widgets/magnifying_glass/pdf_magnifier_content.h"
#include "app/widgets/about/about_app_dialog.h"
#include "app/widgets/magnifying_glass/web_view_magnifier_content.h"
#include "app/widgets/pdf_navigation_popover/pdf_navigation_popover.h"
#include "app/widgets/pdf_navigation_popover/pdf_navigation_popover_body.h"
#include "app/widgets/update_notice/update_available_insert.h"
#include "app/widgets/web_navigation_popover/web_view_navigation_popover_body.h"
#include "app/widgets/zoom_popover/zoom_popover_body.h"
#include "base/error_text.h"

namespace vv {
namespace {

// Shared by both revealers, so that the scrim's fade and the drawer's slide end together.
constexpr guint kDrawerAnimationMs = 250;

std::string pageName(int index) {
  return "page-" + std::to_string(index);
}

// The holder is set even without a service; the cached-copy members then keep their defaults. With
// a service, the book refers to it by raw pointer, so the service must outlive the book.
AppShellBook bookOf(PdfDownloadService* service, PdfViewerControllerHolding* holder) {
  AppShellBook book;
  book.holder = holder;
  if (service != nullptr) {
    book.hasCachedPdf = [service] { return service->hasCachedPdf(); };
    book.cachedCopyChanged = &service->cachedCopyChanged();
  }
  return book;
}

// A weak pointer has to be removed with the same slot address it was added with. Left registered,
// GObject would later write null into a slot that is gone or already tracks another widget. An
// empty slot needs no removal, since GObject empties it itself when the widget goes away.
void clearWeak(GtkWidget*& slot) {
  if (slot != nullptr) {
    g_object_remove_weak_pointer(G_OBJECT(slot), reinterpret_cast<gpointer*>(&slot));
  }
  slot = nullptr;
}

}  // namespace

AppShell::AppShell(AppShellContext context)
    : context_(std::move(context)),
      scheduler_(context_.scheduler ? *context_.scheduler : Scheduler::instance()),
      titleBar_(context_.shortcuts, context_.tooltipTheme, scheduler_),
      frame_(Gtk::ORIENTATION_VERTICAL) {
  set_name("app-shell");

  AppShellStateOptions options;
  options.handbook = bookOf(context_.handbookPdfDownloadService, context_.handbookPdfHolder);
  options.userManual = bookOf(context_.userManualPdfDownloadService, context_.userManualPdfHolder);
  options.initialResourcesEntry = context_.initialResourcesEntry;
  options.rememberResourcesEntry = context_.rememberResourcesEntry;
  options.applySafely = [this](std::function<void()> change) { applier_.apply(std::move(change)); };
  options.scheduler = &scheduler_;
  state_ = std::make_unique<AppShellState>(std::move(options));

  // The page frame: title bar above the page stack.
  titleBarOverlay_ = std::make_unique<UpdateAvailableInsertOverlay>(
      titleBar_, context_.updateNotice, context_.urlLauncher);
  frame_.pack_start(*titleBarOverlay_, Gtk::PACK_SHRINK);
  pages_.set_transition_type(Gtk::STACK_TRANSITION_TYPE_CROSSFADE);
  pages_.set_transition_duration(150);
  pages_.set_hexpand(true);
  pages_.set_vexpand(true);
  frame_.pack_start(pages_, Gtk::PACK_EXPAND_WIDGET);
  add(frame_);
  activeRoot_ =
      std::make_unique<ActiveRootDestinationScope>(pages_, state_->currentRootDestinationIndex());
  // No page yet: each is built the first time it is shown (_refresh shows the first one).
  pageWidgets_.assign(kPageDestinationCount, nullptr);
  if (context_.resetAllSettingsButtonBuilder) {
    // The builder may return null, in which case the settings page simply has no reset action.
    if (Gtk::Widget* reset = context_.resetAllSettingsButtonBuilder()) {
      titleBar_.addPageAction(kSettingsDestinationIndex, *reset);
    }
  }
  titleBar_.addPageAction(kHomeDestinationIndex,
                          *Gtk::make_managed<AboutAppButton>(context_.shortcuts, aboutContext()));

  // The main menu: a scrim over the whole shell and the drawer sliding in from the start edge.
  scrim_.get_style_context()->add_class(css::kScrim);
  scrim_.add_events(Gdk::BUTTON_PRESS_MASK);
  scrim_.signal_button_press_event().connect([this](GdkEventButton*) {
    closeMainMenu();
    // Returning true ends the handling of the click here, so that it closes the menu and is not
    // passed on to the widgets around the scrim.
    return true;
  });
  scrimRevealer_.set_transition_type(Gtk::REVEALER_TRANSITION_TYPE_CROSSFADE);
  scrimRevealer_.set_transition_duration(kDrawerAnimationMs);
  scrimRevealer_.add(scrim_);
  drawerRevealer_.set_transition_type(Gtk::REVEALER_TRANSITION_TYPE_SLIDE_RIGHT);
  drawerRevealer_.set_transition_duration(kDrawerAnimationMs);
  drawerRevealer_.set_halign(Gtk::ALIGN_START);
  drawerRevealer_.set_valign(Gtk::ALIGN_FILL);
  // Closing only starts the slide. The layer has to stay visible until it ends, so the revealer's
  // own property change tells when to hide it.
  drawerRevealer_.property_child_revealed().signal_changed().connect(
      [this] { onDrawerRevealed(); });
  drawerLayer_.set_name("main-menu-layer");
  drawerLayer_.add(scrimRevealer_);
  drawerLayer_.add_overlay(drawerRevealer_);
  // The order matters: the children are shown first, then the layer is exempted from show-all, so
  // that show_all_children at the end of the constructor does not bring up a closed menu.
  drawerLayer_.show_all_children();
  drawerLayer_.set_no_show_all(true);
  add_overlay(drawerLayer_);

  titleBar_.menuButton().signal_clicked().connect([this] { openMainMenu(); });
  titleBar_.backButton().signal_clicked().connect([this] { state_->handleInAppBack(); });
  titleBar_.forwardButton().signal_clicked().connect([this] { state_->handleForward(); });
  titleBar_.pdfNavigationButton().signal_clicked().connect(
      [this] { _handleSignpostPressed(titleBar_.pdfNavigationButton()); });
  titleBar_.webViewNavigationButton().signal_clicked().connect(
      [this] { _handleWebViewNavigationPressed(titleBar_.webViewNavigationButton()); });
  titleBar_.magnifyingGlassButton().signal_clicked().connect([this] { _toggleMagnifyingGlass(); });

  // Every application-wide action, answering while the shell is on screen.
  handlers_ = std::make_unique<AppActionHandlers>(*this, AppActionHandlerMap{}, true, false);
  logsFolderShortcut_ = std::make_unique<LogsFolderShortcut>(*this, context_.resourcesMenuSettings,
                                                             context_.openLogsFolder);
  stateConnection_ = state_->addListener([this] { _refresh(); });
  _refresh();
  show_all_children();

  _initializeDesktopWindowPersistence();

  // After the first frame, the start-up notices.
  std::weak_ptr<bool> alive = alive_;
  // The connection sits in shared storage because the handler disconnects itself, yet the
  // connection exists only after connect has returned. Disconnecting on the first draw makes this
  // run once, and posting the work keeps dialogs out of the draw handler.
  auto firstDraw = std::make_shared<sigc::connection>();
  *firstDraw = signal_draw().connect(
      [this, alive, firstDraw](const Cairo::RefPtr<Cairo::Context>&) {
        firstDraw->disconnect();
        scheduler_.post([this, alive] {
          // Between the draw and this task the shell may have been destroyed or taken out of its
          // window, so both are tested again. The alive test must come first, as the second one
          // touches the widget.
          if (!alive.expired() &&
              gtk_widget_is_toplevel(gtk_widget_get_toplevel(GTK_WIDGET(gobj())))) {
            _showStartupNotices();
          }
        });
        // False lets the drawing carry on as usual.
        return false;
      },
      true);
}

AppShell::~AppShell() {
  *alive_ = false;
  // The callbacks hold weak copies only, so dropping this reference expires them, and those that
  // run later return before touching a member.
  alive_.reset();
  stateConnection_.disconnect();
  clearWeak(focusBeforeDrawer_);
  // The exchange empties the member before the call, so the cover is released at most once even if
  // releasing it leads back into the shell.
  if (auto release = std::exchange(releaseDrawerCover_, nullptr)) release();
  windowEvents_.disconnect();
  // This drops a save still waiting on its timer. Writing it out is the job of the quit steps,
  // which have to run while the shell exists.
  if (_windowStateService) _windowStateService->dispose();
  logsFolderShortcut_.reset();
  handlers_.reset();
}

// ---- Building and refreshing ----------------------------------------------------------------

Gtk::Widget& AppShell::ensurePage(int index) {
  // A page is built once and then reused, so the inputs gathered below are those of its first
  // showing. Later values reach only the resources hub, through setInputs in _refresh. An index
  // outside the page list makes at() throw.
  if (Gtk::Widget* built = pageWidgets_.at(index)) return *built;
  PageInputs inputs;
  inputs.activeDestinationIndex = state_->currentRootDestinationIndex();
  inputs.webViewPageGenerations = state_->webViewPageGenerations();
  inputs.onWebViewNavigationStateChanged = [this](const WebViewDestinationNavigationState& s) {
    state_->handleWebViewNavigationStateChanged(s);
  };
  inputs.resourcesHub = resourcesHubPageInputs();
  Gtk::Widget* page = context_.pageBuilder(index, inputs);
  page->show();
  pages_.add(*page, pageName(index));
  pageWidgets_[index] = page;
  return *page;
}

MainMenuDrawer& AppShell::ensureMainMenu() {
  if (mainMenu_ != nullptr) return *mainMenu_;
  // Hidden until opened, so not built for the first frame.
  mainMenu_ = Gtk::make_managed<MainMenuDrawer>();
  mainMenu_->signalSelected().connect([this](int index) { _handleDrawerSelection(index); });
  mainMenu_->signalQuit().connect([this] {
    closeMainMenu();
    _quitApplication();
  });
  mainMenu_->signal_key_press_event().connect([this](GdkEventKey* event) {
    if (event->keyval != GDK_KEY_Escape) return false;
    closeMainMenu();
    return true;
  });
  mainMenu_->setSelectedIndex(state_->currentRootDestinationIndex());
  drawerRevealer_.add(*mainMenu_);
  mainMenu_->show_all();
  return *mainMenu_;
}

ResourcesHubPageInputs AppShell::resourcesHubPageInputs() {
  ResourcesHubPageInputs inputs;
  inputs.initialSubDestinationIndex = state_->activeResourcesSubDestinationIndex();
  // When no resources entry is current, the active sub-destination is used, so the hub always gets
  // a definite selection.
  inputs.selectedSubDestinationIndex =
      state_->currentResourcesEntry().value_or(state_->activeResourcesSubDestinationIndex());
  inputs.onSubDestinationChanged = [this](int index) {
    state_->handleResourcesSubDestinationChanged(index);
  };
  inputs.activeWebViewDestinationIndex = state_->effectiveActiveWebViewDestinationIndex();
  inputs.webViewPageGenerations = state_->webViewPageGenerations();
  inputs.onWebViewNavigationStateChanged = [this](const WebViewDestinationNavigationState& s) {
    state_->handleWebViewNavigationStateChanged(s);
  };
  inputs.onReturnToWebViewDestination = [this](int location) {
    state_->handleReturnToWebViewDestination(location);
  };
  inputs.handbookPdfDownloadService = context_.handbookPdfDownloadService;
  inputs.userManualPdfDownloadService = context_.userManualPdfDownloadService;
  return inputs;
}

// Recomputes what is shown from `state_` instead of applying single changes, so it can run after
// any change and any number of times. The constructor calls it once itself, which builds the first
// page.
void AppShell::_refresh() {
  const int root = state_->currentRootDestinationIndex();
  titleBar_.setTitle(state_->title());
  titleBar_.showPageActionsFor(root);
  titleBar_.setBackEnabled(state_->effectiveCanGoBack());
  titleBar_.setForwardEnabled(state_->effectiveCanGoForward());
  titleBar_.setPdfNavigationVisible(state_->isPdfDestinationActive() &&
                                    state_->isActivePdfDocumentAvailable());
  titleBar_.setWebViewNavigationVisible(state_->hasActiveWebViewNavigation());
  titleBar_.setMagnifyingGlass(state_->canMagnify(), state_->isMagnifyingGlassOn(),
                               state_->isPdfDestinationActive());
  // The page has to be in the stack before it can become the visible child; ensurePage adds it
  // when it is new.
  pages_.set_visible_child(ensurePage(root));
  // Until the hub has been shown its slot is null, the cast yields null, and the inputs wait for
  // ensurePage to pass them at building time.
  if (auto* hub = dynamic_cast<ResourcesHubPageView*>(pageWidgets_[kResourcesDestinationIndex])) {
    hub->setInputs(resourcesHubPageInputs());
  }
  activeRoot_->setValue(root);
  if (mainMenu_ != nullptr) mainMenu_->setSelectedIndex(root);

  // The action map is built anew on each refresh, because shellActions derives it from the current
  // state.
  ShellActionTargets targets;
  targets.quit = [this] { _quitApplication(); };
  targets.toggleDarkMode = [this] { _toggleDarkMode(); };
  targets.navigateFromShortcut = [this](int location) { _navigateFromShortcut(location); };
  targets.closeMenu = [this] { closeMainMenu(); };
  targets.openPdfNavigation = [this](std::optional<PdfNavigationTabId> tab) {
    _openPdfNavigation(tab);
  };
  targets.toggleMagnifyingGlass = [this] { _toggleMagnifyingGlass(); };
  targets.openWebViewNavigation = [this] { _openWebViewNavigation(); };
  targets.about = [this] { showAboutAppDialog(*this, aboutContext()); };
  handlers_->setHandlers(shellActions(*state_, targets));
  // Comes last: the glass is placed over an area supplied by the hub page, which the steps above
  // may just have built or given new inputs.
  _withMagnifyingGlass();
}

// ---- Commands ---------------------------------------------------------------------------------

AboutAppDialogContext AppShell::aboutContext() const {
  AboutAppDialogContext about;
  about.urlLauncher = context_.urlLauncher;
  about.updateNotice = context_.updateNotice;
  return about;
}

void AppShell::_handleSignpostPressed(Gtk::Widget& anchor) {
  PdfViewerControllerHolding* holder = state_->activePdfControllerHolder();
  const auto type = state_->activePdfDocumentType();
  if (holder == nullptr || !type) return;
  // The route is held weakly, so one that has been released reads as null. While a popover is
  // open, a second press does nothing.
  if (auto open = pdfNavigationRoute_.lock(); open && open->isOpen()) return;
  // The callbacks below hold the session by reference, so it has to outlive the popover. What they
  // record in it, the tab and the page distribution, is read back as the initial values at the
  // next opening.
  PdfNavigationSessionState& session = PdfNavigationSessionState::of(*type);

  PdfNavigationPopoverBodyInputs inputs;
  inputs.initialTab = session.tab();
  inputs.initialDistribution = session.pageDistribution();
  inputs.onTabChanged = [&session](PdfNavigationTabId tab) { session.rememberTab(tab); };
  inputs.onDistributionChanged = [&session](PdfPageDistribution distribution) {
    session.rememberPageDistribution(distribution);
  };
  inputs.onZoomIn = pdfZoomInHandler(*holder);
  inputs.onZoomOut = pdfZoomOutHandler(*holder);
  inputs.onFirstPage = pdfFirstPageHandler(*holder);
  inputs.onLastPage = pdfLastPageHandler(*holder);
  inputs.onPreviousPage = pdfPreviousPageHandler(*holder);
  inputs.onNextPage = pdfNextPageHandler(*holder);
  inputs.notifyPageSettled = holder->notifyPageSettledCallback();
  inputs.holder = holder;
  inputs.pageDistribution = &session.pageDistributionNotifier();
  inputs.shortcuts = context_.shortcuts;
  inputs.openZoomPopover = [](Gtk::Widget& zoomAnchor, PdfViewerController& controller,
                              ValueNotifier<PdfPageDistribution>& distribution) {
    showPdfZoomPopover(zoomAnchor, controller, distribution);
  };
  auto* body = Gtk::make_managed<PdfNavigationPopoverBody>(std::move(inputs));
  const auto colors = pdfNavigationPopoverColors(anchor);
  pdfNavigationRoute_ = showPdfNavigationPopover(anchor, *body, colors.background, colors.border,
                                                 PdfNavigationPopoverDirection::bottom);
}

void AppShell::_openWebViewNavigation() {
  Gtk::Button& button = titleBar_.webViewNavigationButton();
  // The popover needs a visible anchor, so the action has no effect while the title bar does not
  // show the button.
  if (button.get_mapped()) _handleWebViewNavigationPressed(button);
}

void AppShell::_handleWebViewNavigationPressed(Gtk::Widget& anchor) {
  const WebViewDestinationNavigationState* web = state_->activeWebViewNavigationState();
  // A state may be there without usable navigation, so both are checked before its controllers are
  // dereferenced.
  if (web == nullptr || !state_->hasActiveWebViewNavigation()) return;
  if (auto open = webNavigationRoute_.lock(); open && open->isOpen()) return;
  auto navigation = web->navigationController;
  auto zoom = web->zoomTarget;
  auto* body =
      Gtk::make_managed<WebViewNavigationPopoverBody>(*navigation, *zoom, context_.shortcuts);
  // The page may be left while the popover shows: its navigation and zoom live on with the body.
  body->holdOwners(navigation, zoom);
  const auto colors = pdfNavigationPopoverColors(anchor);
  webNavigationRoute_ = showPdfNavigationPopover(anchor, *body, colors.background, colors.border,
                                                 PdfNavigationPopoverDirection::bottom);
}

void AppShell::_toggleMagnifyingGlass() { state_->toggleMagnifyingGlass(); }

// The rectangle is in the shell's own coordinates, because the glass is an overlay child of the
// shell. There is none while the hub is not built, its content is not mapped, or the content has
// no extent.
std::optional<Rect> AppShell::magnifierArea() {
  if (pageWidgets_.empty()) return std::nullopt;
  auto* hub = dynamic_cast<ResourcesHubPageView*>(pageWidgets_[kResourcesDestinationIndex]);
  Gtk::Widget* content = hub != nullptr ? hub->magnifyingGlassArea() : nullptr;
  if (content == nullptr || !content->get_mapped()) return std::nullopt;
  int x = 0, y = 0;
  if (!content->translate_coordinates(*this, 0, 0, x, y)) return std::nullopt;
  const Rect area{static_cast<double>(x), static_cast<double>(y),
                  static_cast<double>(content->get_allocated_width()),
                  static_cast<double>(content->get_allocated_height())};
  if (area.isEmpty()) return std::nullopt;
  return area;
}

// Brings the glass in line with the state: it is removed when switched off, when the menu is open
// or when its target changes, and created when wanted and an area can be measured. With nothing to
// change it leaves the glass alone, so callers need not check first.
void AppShell::_withMagnifyingGlass() {
  const bool on = state_->isMagnifyingGlassOn() && !_isDrawerOpen;
  const std::optional<int> target = state_->magnifyingGlassTarget();
  if (magnifyingGlass_ != nullptr && (!on || target != magnifyingGlass_->placementKey())) {
    // The resize watch serves this one glass, so it goes before the glass does. An idle call it
    // has already queued finds the null pointer set below and returns.
    magnifierAreaWatch_.disconnect();
    delete magnifyingGlass_;  // managed: deleting takes it out of the shell
    magnifyingGlass_ = nullptr;
  }
  if (!on || magnifyingGlass_ != nullptr) return;
  std::optional<Rect> area = magnifierArea();
  // Without a measurable area nothing is created. The state stays on, so the next refresh or the
  // closing of the menu tries again.
  if (!area) return;
  // Created with empty content at first, because _buildMagnifiedContent needs the glass itself.
  magnifyingGlass_ = Gtk::make_managed<MagnifyingGlass>(
      *target, *area, MagnifyingGlassContent{}, [this] { _toggleMagnifyingGlass(); });
  magnifyingGlass_->setContent(_buildMagnifiedContent(*magnifyingGlass_));
  add_overlay(*magnifyingGlass_);
  magnifyingGlass_->show();
  // The window or the content area resized: the glass follows the area, after the layout pass.
  magnifierAreaWatch_ = signal_size_allocate().connect([this](Gtk::Allocation&) {
    // The shell may be destroyed or the glass removed before the idle call runs, hence the two
    // tests. The area is measured anew at that time and, when there is none, the glass keeps its
    // old one.
    Glib::signal_idle().connect_once([this, alive = std::weak_ptr<bool>(alive_)] {
      if (alive.expired() || magnifyingGlass_ == nullptr) return;
      if (auto area = magnifierArea()) magnifyingGlass_->setArea(*area);
    });
  });
}

MagnifyingGlassContent AppShell::_buildMagnifiedContent(MagnifyingGlass& glass) {
  // The page frame painted again, enlarged about the tip; over a book, the pages rendered anew.
  MagnifyingGlassContent backdrop = magnifyingGlassBackdrop(frame_, glass);
  // Over a web page with a web view (none on this platform): pictures of the web view.
  if (const WebViewDestinationNavigationState* web = state_->activeWebViewNavigationState();
      web != nullptr && web->magnifierSource && !state_->isPdfDestinationActive()) {
    // The returned painter owns the content through the shared pointer, so the content lives as
    // long as a copy of the painter does.
    auto content = std::make_shared<WebViewMagnifierContent>(web->magnifierSource, glass);
    return [content](const Cairo::RefPtr<Cairo::Context>& cr, const Rect& area,
                     const MagnifyingGlassLayout& layout, const Rect& source,
                     double magnification) {
      content->paint(cr, area, layout, source, magnification);
    };
  }
  PdfViewerControllerHolding* holder = state_->activePdfControllerHolder();
  // Away from a book the repainted page frame is all that is needed. Over a book, the same
  // backdrop is handed on to the PDF content below.
  if (holder == nullptr || !state_->isPdfDestinationActive()) return backdrop;
  // Links as the viewer tints them: the scheme's primary colour at 12 %.
  auto linkColor = [&glass] {
    // Colour channels go from 0 … 255 to 0 … 1, so 51 becomes 0.2; the opacity is fixed and
    // ignores the theme colour's own.
    const Argb primary = styleColor(glass, "primary");
    return PdfViewerColor{redOf(primary) / 255.0, greenOf(primary) / 255.0,
                          blueOf(primary) / 255.0, 0.12};
  };
  auto content =
      std::make_shared<PdfMagnifierContent>(*holder, glass, std::move(backdrop), linkColor);
  pdfMagnifierContent_ = content;
  // Only the painter returned below keeps the content alive. The prepare hook holds it weakly, so
  // once the painter has been replaced a late call does nothing.
  glass.setPrepare([weak = std::weak_ptr<PdfMagnifierContent>(content)](
                       const Rect&, const MagnifyingGlassLayout&, const Rect& source,
                       double magnification) {
    if (auto live = weak.lock()) live->prepare(source, magnification);
  });
  return [content](const Cairo::RefPtr<Cairo::Context>& cr, const Rect& area,
                   const MagnifyingGlassLayout& layout, const Rect& source, double magnification) {
    content->paint(cr, area, layout, source, magnification);
  };
}

void AppShell::_openPdfNavigation(std::optional<PdfNavigationTabId> tab) {
  Gtk::Button& button = titleBar_.pdfNavigationButton();
  const auto type = state_->activePdfDocumentType();
  if (!button.get_mapped() || !type) return;
  // The tab has to be remembered before the popover is opened, because _handleSignpostPressed
  // takes its initial tab from the session. Without a requested tab, the last one used comes up.
  if (tab) PdfNavigationSessionState::of(*type).rememberTab(*tab);
  _handleSignpostPressed(button);
}

void AppShell::_navigateFromShortcut(int location) {
  // Does nothing when the menu is closed, so the shortcut works the same with the menu open or
  // not.
  closeMainMenu();
  state_->navigateTo(location);
}

void AppShell::_toggleDarkMode() {
  if (context_.themeController == nullptr) return;
  // Without a showsDarkTheme callback the current look counts as light, so toggling then asks for
  // dark mode.
  const bool dark = context_.showsDarkTheme && context_.showsDarkTheme();
  context_.themeController->setDarkMode(!dark).then(nullptr, [](std::exception_ptr error) {
    AppLogService::instance().log("AppShell: the theme mode was not stored: " + errorText(error));
  });
}

// Starts from a copy of the context's steps and adds what the shell supplies: the flush of the
// window state and, unless the context brought its own, the closing of the window.
ShellQuitSteps AppShell::quitSteps() {
  ShellQuitSteps steps = context_.quitSteps;
  steps.flushPendingWindowStateSave = [this] {
    // The service is looked up when the step runs, not when it is made, since it appears only
    // after the preferences store has opened. Until then there is nothing to flush.
    return _windowStateService ? _windowStateService->flushPendingSave() : readyUnit();
  };
  if (!steps.closeWindow && context_.windowManager != nullptr) {
    // Captured on its own instead of through the shell, so this step does not depend on the shell
    // still being there.
    WindowManager* windowManager = context_.windowManager;
    steps.closeWindow = [windowManager] { return windowManager->close(); };
  }
  return steps;
}

Future<Unit> AppShell::_quitApplication() {
  return runQuitFlow(quitSteps());
}

void AppShell::onWindowClose() {
  // A close reported by the window manager uses the same steps as quitting from the menu, so both
  // include the flush of a pending window-state save.
  startWindowCloseCleanup(quitSteps());
}

// ---- Main menu --------------------------------------------------------------------------------

void AppShell::openMainMenu() {
  // Opening twice would record a widget inside the menu as the place to return the focus to, and
  // would restart the cover.
  if (_isDrawerOpen) return;
  _isDrawerOpen = true;
  clearWeak(focusBeforeDrawer_);
  if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) {
    if (GtkWidget* focus = gtk_window_get_focus(window->gobj())) {
      focusBeforeDrawer_ = focus;
      // The page may destroy the focused widget while the menu is open. The weak pointer then
      // turns null, which closeMainMenu checks for.
      g_object_add_weak_pointer(G_OBJECT(focus), reinterpret_cast<gpointer*>(&focusBeforeDrawer_));
    }
  }
  MainMenuDrawer& menu = ensureMainMenu();
  menu.setSelectedIndex(state_->currentRootDestinationIndex());
  // Native web views would draw over the menu: hidden while it is open.
  if (auto release = std::exchange(releaseDrawerCover_, nullptr)) release();
  WebViewCover& covers =
      context_.webViewCover != nullptr ? *context_.webViewCover : WebViewCover::instance();
  releaseDrawerCover_ = covers.cover();
  set_overlay_pass_through(drawerLayer_, false);
  // Shown before its input is switched on, because setDrawerTakesInput works on the layer's window
  // and returns early when there is none.
  drawerLayer_.show();
  setDrawerTakesInput(true);
  scrimRevealer_.set_reveal_child(true);
  drawerRevealer_.set_reveal_child(true);
  menu.focusSelected();
  // The menu now counts as open, so this takes the glass away; the same call in closeMainMenu
  // brings it back if it is still switched on.
  _withMagnifyingGlass();
}

void AppShell::closeMainMenu() {
  if (!_isDrawerOpen) return;
  _isDrawerOpen = false;
  if (auto release = std::exchange(releaseDrawerCover_, nullptr)) release();
  // The page takes clicks again while the menu slides out.
  set_overlay_pass_through(drawerLayer_, true);
  setDrawerTakesInput(false);
  scrimRevealer_.set_reveal_child(false);
  drawerRevealer_.set_reveal_child(false);
  // The focus returns to the earlier widget only if that still exists and is on screen. Otherwise
  // the window's focus is cleared, so that it does not stay in the menu sliding out.
  if (focusBeforeDrawer_ != nullptr && gtk_widget_get_mapped(focusBeforeDrawer_)) {
    gtk_widget_grab_focus(focusBeforeDrawer_);
  } else if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) {
    window->unset_focus();
  }
  clearWeak(focusBeforeDrawer_);
  // If the drawer was never fully revealed, the layer is hidden here at once; otherwise
  // onDrawerRevealed hides it when the slide has ended.
  if (!drawerRevealer_.get_child_revealed()) drawerLayer_.hide();
  _withMagnifyingGlass();
}

bool AppShell::on_focus(Gtk::DirectionType direction) {
  if (!_isDrawerOpen) return Gtk::Overlay::on_focus(direction);
  // While the menu is open, keyboard focus circulates inside it. Returning true reports the move
  // as handled, so the focus does not wander to the page behind the scrim.
  moveFocusWithin(ensureMainMenu(), direction);
  return true;
}

void AppShell::setDrawerTakesInput(bool takesInput) {
  // Passing the layer through is not enough: the scrim and the entries have windows of their own
  // inside it. An empty input shape on the layer's window lets the pointer through all of them.
  Glib::RefPtr<Gdk::Window> window = drawerLayer_.get_window();
  // A widget without a window of its own reports its parent's. Shaping the shell's window would
  // cut off input to the whole shell, so that case is left out.
  if (!window || window == get_window()) return;
  // A null region removes the shape, so the whole window takes input again; an empty region takes
  // none at all.
  window->input_shape_combine_region(
      takesInput ? Cairo::RefPtr<Cairo::Region>() : Cairo::Region::create(), 0, 0);
}

void AppShell::onDrawerRevealed() {
  // The property also changes when the opening slide ends, so both conditions are needed. A menu
  // reopened during its closing slide stays visible as well.
  if (!_isDrawerOpen && !drawerRevealer_.get_child_revealed()) drawerLayer_.hide();
}

void AppShell::_handleDrawerSelection(int index) {
  // An index that is not a page is ignored, and the menu stays open.
  if (index < 0 || index >= kPageDestinationCount) return;
  state_->selectDestination(index);
  closeMainMenu();
}

// ---- Window -----------------------------------------------------------------------------------

void AppShell::_initializeDesktopWindowPersistence() {
  // Persistence needs all four of these. If one is missing it stays off, and the promise is
  // resolved at once so that nobody waits for it.
  if (context_.windowManager == nullptr || !context_.openPreferencesStore ||
      !context_.windowStateAdapter || !context_.displayBoundsProvider) {
    persistenceReady_.resolve(Unit{});
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  // The callbacks carry their own copy of the promise, so the failure path can log and resolve
  // without touching the shell.
  Promise<Unit> ready = persistenceReady_;
  context_.openPreferencesStore().then(
      [this, alive, ready](PreferencesStore* const& store) {
        if (alive.expired()) return;
        // The service exists before the listener is added, so the first window event already finds
        // it.
        _windowStateService = std::make_unique<WindowStateService>(
            *store, context_.windowStateAdapter, context_.displayBoundsProvider,
            kWindowStateSaveDelay, scheduler_);
        windowEvents_ = context_.windowManager->addListener(
            [this](WindowEvent event) { onWindowEvent(event); });
        ready.resolve(Unit{});
      },
      [ready](std::exception_ptr error) {
        AppLogService::instance().log("AppShell: window state is not kept: " + errorText(error));
        ready.resolve(Unit{});
      });
}

void AppShell::onWindowEvent(WindowEvent event) {
  switch (event) {
    // Moving or resizing by hand can send many of these in a row. scheduleSave restarts its timer
    // each time, so they end in one write.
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
  // The flag keeps the notices to one showing per shell, whoever calls this.
  if (startupNoticesShown_) return;
  startupNoticesShown_ = true;
  std::weak_ptr<bool> alive = alive_;
  Future<Unit> notices =
      context_.showShortcutUpdateNotices ? context_.showShortcutUpdateNotices() : readyUnit();
  // The outcome of the notices is not looked at, so the update check follows them whether they
  // succeeded or failed. Waiting for them keeps the two from appearing together.
  notices.whenDone([this, alive](const Future<Unit>&) {
    if (alive.expired() || !context_.runUpdateCheck) return;
    context_.runUpdateCheck();
  });
}

}  // namespace vv
