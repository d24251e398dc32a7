/*
 * Turns location changes, page histories and web page reports into one consistent picture of what
 * the shell shows, then notifies its listeners. Nearly every query starts from the controller's
 * current location and falls back to the remembered resources entry, so a new location changes the
 * answers without any copying. Events from the books' histories, the resources hub and web pages
 * go through _applyStateSafely, which may run them later; location changes are handled at once in
 * onHistoryChanged. Back and Forward ask the active book first, then the active web page, then the
 * location history.
 */
#include "app/shell/app_shell_state.h"

#include "app/navigation/app_destination.h"
#include "app/navigation/navigation_locations.h"
#include "app/navigation/resources_sub_destination.h"

namespace vv {

AppShellState::AppShellState(AppShellStateOptions options)
    : options_(std::move(options)),
      _controller(std::make_unique<NavigationHistoryController>()),
      _activeResourcesSubDestinationIndex(options_.initialResourcesEntry) {
  // Reads options_ because the parameter has already been moved from.
  Scheduler& scheduler = options_.scheduler ? *options_.scheduler : Scheduler::instance();
  connections_.push_back(_controller->addListener([this] { onHistoryChanged(); }));

  // Generations of the web destinations; a left page's navigation state goes with it.
  _webViewGenerationTracker =
      std::make_unique<WebViewNavigationGenerationTracker>(_controller->currentLocation());
  // Erasing a key that is already gone does nothing, so this callback and
  // _syncEffectiveActiveWebViewDestination may both drop the same state.
  _webViewGenerationTracker->attach(*_controller,
                                    [this](int left) { _webViewNavigationStates.erase(left); });

  // Page histories and navigation-in-flight flags of the books that have a viewer.
  auto follow = [&](const AppShellBook& book, std::unique_ptr<PdfToolbarHistoryTracker>& history) {
    // A book without a holder gets no history tracker, so activePdfHistory() returns null for it
    // even while that book is shown.
    if (book.holder != nullptr) {
      history = std::make_unique<PdfToolbarHistoryTracker>(
          *book.holder, scheduler, [this] { _applyStateSafely([this] { notifyChanged(); }); });
      history->attach();
      connections_.push_back(book.holder->navigationInFlightChanged().addListener(
          [this] { _applyStateSafely([this] { notifyChanged(); }); }));
    }
    // Kept outside the holder check: a download can finish or vanish before any viewer exists, and
    // isActivePdfDocumentAvailable() must then be read again.
    if (book.cachedCopyChanged != nullptr) {
      connections_.push_back(book.cachedCopyChanged->addListener([this] { notifyChanged(); }));
    }
  };
  follow(options_.handbook, _handbookPdfHistory);
  follow(options_.userManual, _userManualPdfHistory);
}

// The flag is cleared first so that a change still queued by _applyStateSafely does nothing from
// here on. The connections need explicit disconnecting: sigc::connection does not do it when
// destroyed, and the books' notifiers are not owned here, so they could otherwise call into a dead
// object.
AppShellState::~AppShellState() {
  *alive_ = false;
  if (_handbookPdfHistory) _handbookPdfHistory->dispose();
  if (_userManualPdfHistory) _userManualPdfHistory->dispose();
  for (auto& connection : connections_) connection.disconnect();
  _webViewGenerationTracker->detach();
}

// ---- Derived values ----------------------------------------------------------------------

int AppShellState::currentRootDestinationIndex() const {
  return rootDestinationIndexForNavigationLocation(currentLocation());
}

std::optional<int> AppShellState::currentResourcesEntry() const {
  return resourcesSubDestinationForNavigationLocation(currentLocation());
}

// The location wins over the memory. With entry 3 remembered, a location of entry 5 gives 5, while
// a location outside the resources entries gives 3.
int AppShellState::effectiveActiveResourcesSubDestinationIndex() const {
  return currentResourcesEntry().value_or(_activeResourcesSubDestinationIndex);
}

std::optional<int> AppShellState::effectiveActiveWebViewDestinationIndex() const {
  const int entry = effectiveActiveResourcesSubDestinationIndex();
  // The root test is needed because the entry falls back to the remembered one: without it, a
  // remembered web entry would count as active while another root page is shown. The two book
  // tests below check the root for the same reason.
  if (currentRootDestinationIndex() != kResourcesDestinationIndex ||
      !isWebViewBackedResourcesSubDestination(entry)) {
    return std::nullopt;
  }
  return webViewDestinationIndexForResourcesSubDestination(entry);
}

// The pointer leads into the map, so use it at once and do not keep it: the entry is overwritten
// by the next accepted report and erased when the page is left.
const WebViewDestinationNavigationState* AppShellState::activeWebViewNavigationState() const {
  const auto destination = effectiveActiveWebViewDestinationIndex();
  if (!destination) return nullptr;
  auto it = _webViewNavigationStates.find(*destination);
  return it == _webViewNavigationStates.end() ? nullptr : &it->second;
}

bool AppShellState::hasActiveWebViewNavigation() const {
  const auto* state = activeWebViewNavigationState();
  return state != nullptr && state->navigationController && state->zoomTarget;
}

bool AppShellState::isHandbookDestinationActive() const {
  return currentRootDestinationIndex() == kResourcesDestinationIndex &&
         effectiveActiveResourcesSubDestinationIndex() == kResourcesHandbookIndex;
}

bool AppShellState::isUserManualDestinationActive() const {
  return currentRootDestinationIndex() == kResourcesDestinationIndex &&
         effectiveActiveResourcesSubDestinationIndex() == kResourcesUserManualIndex;
}

bool AppShellState::isPdfDestinationActive() const {
  return isHandbookDestinationActive() || isUserManualDestinationActive();
}

std::optional<PdfDocumentType> AppShellState::activePdfDocumentType() const {
  if (isHandbookDestinationActive()) return PdfDocumentType::handbook;
  if (isUserManualDestinationActive()) return PdfDocumentType::userManual;
  return std::nullopt;
}

const AppShellBook* AppShellState::activeBook() const {
  const auto type = activePdfDocumentType();
  if (!type) return nullptr;
  return *type == PdfDocumentType::handbook ? &options_.handbook : &options_.userManual;
}

PdfViewerControllerHolding* AppShellState::activePdfControllerHolder() const {
  const AppShellBook* book = activeBook();
  return book ? book->holder : nullptr;
}

PdfToolbarHistoryTracker* AppShellState::activePdfHistory() const {
  const auto type = activePdfDocumentType();
  if (!type) return nullptr;
  return *type == PdfDocumentType::handbook ? _handbookPdfHistory.get()
                                            : _userManualPdfHistory.get();
}

bool AppShellState::isActivePdfDocumentAvailable() const {
  const AppShellBook* book = activeBook();
  if (book == nullptr) return true;
  // A book with no hasCachedPdf function counts as unavailable.
  return book->hasCachedPdf && book->hasCachedPdf();
}

bool AppShellState::isActivePdfNavigationInFlight() const {
  const auto* holder = activePdfControllerHolder();
  return holder != nullptr && holder->navigationInFlight();
}

bool AppShellState::canMagnify() const {
  // The book test must come first, since availability is also true when no book is active and
  // would let any page be magnified.
  return (isPdfDestinationActive() && isActivePdfDocumentAvailable()) ||
         hasActiveWebViewNavigation();
}

bool AppShellState::isMagnifyingGlassOn() {
  if (!_magnifyingGlassTarget) return false;
  if (canMagnify() && effectiveActiveResourcesSubDestinationIndex() == *_magnifyingGlassTarget) {
    return true;
  }
  // Forgetting the target keeps the glass from coming back by itself: switched on at entry 2 and
  // queried at entry 3, it stays off after a return to entry 2.
  _magnifyingGlassTarget.reset();
  return false;
}

std::string AppShellState::title() const {
  const int root = currentRootDestinationIndex();
  if (root == kResourcesDestinationIndex) {
    return resourcesSubDestinations()[effectiveActiveResourcesSubDestinationIndex()].title;
  }
  return appDestinations()[root].title;
}

int AppShellState::rememberedResourcesLocation() const {
  return navigationLocationForResourcesSubDestination(_activeResourcesSubDestinationIndex);
}

std::map<int, int> AppShellState::webViewPageGenerations() const {
  return _webViewGenerationTracker->generations();
}

// ---- Back and Forward -------------------------------------------------------------------

bool AppShellState::effectiveCanGoBack() {
  // While the book is still moving to a page, this answers false even if the location history has
  // somewhere to go.
  if (isActivePdfNavigationInFlight()) return false;
  if (auto* history = activePdfHistory(); history != nullptr && history->canGoBack()) return true;
  if (const auto* web = activeWebViewNavigationState(); web != nullptr && web->canGoBack) {
    return true;
  }
  return _controller->canGoBack();
}

bool AppShellState::effectiveCanGoForward() {
  if (isActivePdfNavigationInFlight()) return false;
  if (auto* history = activePdfHistory(); history != nullptr && history->canGoForward()) {
    return true;
  }
  if (const auto* web = activeWebViewNavigationState(); web != nullptr && web->canGoForward) {
    return true;
  }
  return _controller->canGoForward();
}

// One call takes one step in the first layer that can move. A book with two earlier pages uses two
// calls on those pages, and the third goes to the previous location.
bool AppShellState::handleInAppBack() {
  if (auto* history = activePdfHistory(); history != nullptr && history->canGoBack()) {
    history->goBack();
    return true;
  }
  // A page that reports canGoBack but supplies no goBack function is passed over in favour of the
  // location history.
  if (const auto* web = activeWebViewNavigationState();
      web != nullptr && web->canGoBack && web->goBack) {
    web->goBack();
    return true;
  }
  if (!_controller->canGoBack()) return false;
  _controller->goBack();
  return true;
}

void AppShellState::handleForward() {
  if (auto* history = activePdfHistory(); history != nullptr && history->canGoForward()) {
    history->goForward();
    return;
  }
  if (const auto* web = activeWebViewNavigationState();
      web != nullptr && web->canGoForward && web->goForward) {
    web->goForward();
    return;
  }
  _controller->goForward();
}

// ---- Navigation -------------------------------------------------------------------------

void AppShellState::navigateTo(int location) {
  _controller->navigateTo(location);
}

void AppShellState::selectDestination(int index) {
  if (index < 0 || index >= kPageDestinationCount) return;
  // Root indexes other than Resources serve directly as locations.
  navigateTo(index == kResourcesDestinationIndex ? rememberedResourcesLocation() : index);
}

void AppShellState::handleResourcesSubDestinationChanged(int index) {
  if (index == effectiveActiveResourcesSubDestinationIndex()) return;
  _applyStateSafely([this, index] {
    // Checked again because this may run after a frame, when another navigation may already have
    // reached the entry.
    if (index == effectiveActiveResourcesSubDestinationIndex()) return;
    // Remembered before navigating, so the history listener finds the entry unchanged and does not
    // report it a second time.
    rememberResourcesEntry(index);
    // On another root page only the memory changes; the user is not pulled over to Resources.
    if (currentRootDestinationIndex() == kResourcesDestinationIndex) {
      navigateTo(navigationLocationForResourcesSubDestination(index));
    }
    if (auto* history = activePdfHistory()) history->recordCurrentPage();
    _syncEffectiveActiveWebViewDestination();
    notifyChanged();
  });
}

void AppShellState::handleWebViewNavigationStateChanged(
    const WebViewDestinationNavigationState& state) {
  if (!WebViewNavigationGenerationTracker::isWebViewDestinationIndex(state.destinationIndex)) {
    return;
  }
  // The report is captured by value since the caller's object may be gone when this runs. The
  // generation is compared inside for the same reason: a report of generation 1 is dropped if the
  // tracker has reached 2 by then.
  _applyStateSafely([this, state] {
    if (state.generation != _webViewGenerationTracker->generationFor(state.destinationIndex)) {
      return;  // a report about a visit the user has left
    }
    _webViewNavigationStates[state.destinationIndex] = state;
    notifyChanged();
  });
}

void AppShellState::toggleMagnifyingGlass() {
  if (!canMagnify()) return;
  // This query also clears a stale target, so one press at entry 3 with an old target of 2
  // switches the glass on for 3.
  if (isMagnifyingGlassOn()) {
    _magnifyingGlassTarget.reset();
  } else {
    _magnifyingGlassTarget = effectiveActiveResourcesSubDestinationIndex();
  }
  notifyChanged();
}

// ---- Synchronisation --------------------------------------------------------------------

void AppShellState::onHistoryChanged() {
  _syncRememberedResourcesSubDestinationFromHistory();
  _syncEffectiveActiveWebViewDestination();
  // Notifies last, so that listeners read the remembered entry and web states already brought up
  // to date.
  notifyChanged();
}

void AppShellState::_syncRememberedResourcesSubDestinationFromHistory() {
  const auto entry = currentResourcesEntry();
  // Outside Resources there is no entry and the memory stays, which lets selectDestination return
  // to it.
  if (entry && *entry != _activeResourcesSubDestinationIndex) rememberResourcesEntry(*entry);
}

void AppShellState::_syncEffectiveActiveWebViewDestination() {
  const auto left = _webViewGenerationTracker->handleEffectiveActiveDestinationChanged(
      effectiveActiveWebViewDestinationIndex());
  if (left) _webViewNavigationStates.erase(*left);
}

void AppShellState::rememberResourcesEntry(int index) {
  _activeResourcesSubDestinationIndex = index;
  if (options_.rememberResourcesEntry) options_.rememberResourcesEntry(index);
}

void AppShellState::_applyStateSafely(std::function<void()> change) {
  if (!options_.applySafely) {
    change();
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  options_.applySafely([alive, change = std::move(change)] {
    // Two guards: the lock fails once the state is gone, and the flag is false while its
    // destructor is still running.
    if (auto living = alive.lock(); living && *living) change();
  });
}

}  // namespace vv
