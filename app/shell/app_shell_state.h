#pragma once
// What the app shell knows and decides, apart from its widgets (GTK-free): the history of
// navigation locations, the remembered resources entry, the page histories of the two books, the
// navigation states reported by embedded web pages and the magnifying-glass target, the values
// derived from them (recomputed on every read, never cached) and the Back and Forward rules.
//
// The shell view (AppShell) owns one instance, shows it and refreshes whenever it notifies.
// Notifications that may arrive while the toolkit is building a frame (page histories, a book's
// navigation-in-flight flag, reports from the resources hub) go through `applySafely`, which the
// view supplies. UI thread only.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/controllers/pdf/pdf_viewer_controller_holding.h"
#include "app/models/pdf_document_type.h"
#include "app/navigation/navigation_history_controller.h"
#include "app/navigation/pdf_toolbar_history_tracker.h"
#include "app/navigation/web_view_destination_navigation_state.h"
#include "app/navigation/web_view_navigation_generation_tracker.h"
#include "base/change_notifier.h"
#include "base/scheduler.h"

namespace vv {

// One PDF book as the shell sees it: its process-wide viewer holder (none until the viewer
// component provides one) and whether its download service holds a verified cached PDF.
struct AppShellBook {
  PdfViewerControllerHolding* holder = nullptr;
  std::function<bool()> hasCachedPdf;  // none: no document
  ChangeNotifier* cachedCopyChanged = nullptr;  // notifies when the cached copy changes
};

struct AppShellStateOptions {
  AppShellBook handbook;
  AppShellBook userManual;
  // The process-wide last selected resources entry: its value at start and where changes go.
  int initialResourcesEntry = 0;
  std::function<void(int)> rememberResourcesEntry;
  // Runs a state change now, or after the frame being built (see the header comment).
  std::function<void(std::function<void()>)> applySafely;
  Scheduler* scheduler = nullptr;  // none: Scheduler::instance()
};

class AppShellState : public ChangeNotifier {
 public:
  explicit AppShellState(AppShellStateOptions options = {});
  ~AppShellState() override;
  AppShellState(const AppShellState&) = delete;
  AppShellState& operator=(const AppShellState&) = delete;

  NavigationHistoryController& history() { return *_controller; }

  // ---- Derived values
  int currentLocation() const { return _controller->currentLocation(); }
  int currentRootDestinationIndex() const;
  // The resources entry of the current location, or none.
  std::optional<int> currentResourcesEntry() const;
  int activeResourcesSubDestinationIndex() const { return _activeResourcesSubDestinationIndex; }
  int effectiveActiveResourcesSubDestinationIndex() const;
  std::optional<int> effectiveActiveWebViewDestinationIndex() const;
  const WebViewDestinationNavigationState* activeWebViewNavigationState() const;
  // A navigation controller and a zoom target exist for the effective web page.
  bool hasActiveWebViewNavigation() const;
  bool isHandbookDestinationActive() const;
  bool isUserManualDestinationActive() const;
  bool isPdfDestinationActive() const;
  std::optional<PdfDocumentType> activePdfDocumentType() const;
  PdfViewerControllerHolding* activePdfControllerHolder() const;
  PdfToolbarHistoryTracker* activePdfHistory() const;
  // True without an active document.
  bool isActivePdfDocumentAvailable() const;
  bool isActivePdfNavigationInFlight() const;
  bool canMagnify() const;
  // Clears a target that no longer applies, for good.
  bool isMagnifyingGlassOn();
  std::optional<int> magnifyingGlassTarget() const { return _magnifyingGlassTarget; }
  // The title bar's text: the effective resources entry's title on Resources, else the root's.
  std::string title() const;
  // The location of the remembered resources entry.
  int rememberedResourcesLocation() const;
  // A copy of the web destinations' generations.
  std::map<int, int> webViewPageGenerations() const;

  // ---- Back and Forward
  bool effectiveCanGoBack();
  bool effectiveCanGoForward();
  // Whether it went back.
  bool handleInAppBack();
  void handleForward();

  // ---- Navigation
  void navigateTo(int location);
  // A main-menu choice: 8 goes to the remembered resources entry; outside 0-9 nothing happens.
  void selectDestination(int index);
  // The resources hub reports a picked entry.
  void handleResourcesSubDestinationChanged(int index);
  // A web page reports its state; kept only when its generation is the current one.
  void handleWebViewNavigationStateChanged(const WebViewDestinationNavigationState& state);
  void handleReturnToWebViewDestination(int location) { navigateTo(location); }
  void toggleMagnifyingGlass();

 private:
  void onHistoryChanged();
  void _syncRememberedResourcesSubDestinationFromHistory();
  void _syncEffectiveActiveWebViewDestination();
  void rememberResourcesEntry(int index);
  void _applyStateSafely(std::function<void()> change);
  void notifyChanged() { notifyListeners(); }
  const AppShellBook* activeBook() const;

  AppShellStateOptions options_;
  std::unique_ptr<NavigationHistoryController> _controller;
  std::unique_ptr<PdfToolbarHistoryTracker> _handbookPdfHistory;
  std::unique_ptr<PdfToolbarHistoryTracker> _userManualPdfHistory;
  int _activeResourcesSubDestinationIndex;
  std::unique_ptr<WebViewNavigationGenerationTracker> _webViewGenerationTracker;
  std::map<int, WebViewDestinationNavigationState> _webViewNavigationStates;
  std::optional<int> _magnifyingGlassTarget;
  std::vector<sigc::connection> connections_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vv
