/*
 * Turns the shell's state and a set of callbacks into maps from action to handler. The general map
 * is the base, and the PDF and web maps are laid over it when such content is active. Which
 * actions exist is decided while a map is built, so the maps describe the state at that moment and
 * must be built again when the active content changes. The handlers capture the state by reference
 * or hold pointers taken from it, so the state must outlive them.
 */
#include "app/shell/shell_actions.h"

#include "app/controllers/pdf/pdf_navigation_session_state.h"
#include "app/navigation/app_destination.h"
#include "app/navigation/navigation_locations.h"
#include "app/navigation/resources_sub_destination.h"
#include "app/navigation/web_view/web_view_navigation_controller.h"
#include "app/navigation/web_view/web_view_zoom_target.h"
#include "app/shell/pdf_shell_handlers.h"

namespace vv {

AppActionHandlerMap _generalActions(AppShellState& state, const ShellActionTargets& targets) {
  AppActionHandlerMap actions;
  // Makes a handler bound to one fixed location. It copies the navigate callback, so it does not
  // depend on the targets object staying alive.
  auto go = [navigate = targets.navigateFromShortcut](int location) {
    return [navigate, location] { navigate(location); };
  };
  actions[AppAction::quit] = targets.quit;
  actions[AppAction::toggleDarkMode] = targets.toggleDarkMode;
  actions[AppAction::settings] = go(kSettingsDestinationIndex);
  actions[AppAction::back] = [&state, closeMenu = targets.closeMenu] {
    // Checked when the action fires, because the history may have changed since the map was built.
    // With nothing to go back to, the menu is left open as well.
    if (!state.effectiveCanGoBack()) return;
    closeMenu();
    state.handleInAppBack();
  };
  actions[AppAction::forward] = [&state, closeMenu = targets.closeMenu] {
    if (!state.effectiveCanGoForward()) return;
    closeMenu();
    state.handleForward();
  };
  actions[AppAction::home] = go(kHomeDestinationIndex);
  // Tool pages: only those that are finished.
  const auto& destinations = appDestinations();
  // Covers indexes 1 to 7, as Resources is destination 8 and gets its own handler below. An
  // unfinished page gets no entry in the map at all.
  for (int index = 1; index < kResourcesDestinationIndex; ++index) {
    if (!destinations[index].underConstruction) {
      actions[destinations[index].action] = go(index);
    }
  }
  if (targets.about) actions[AppAction::about] = targets.about;
  // The remembered location is read at each use, so this cannot go through the fixed-location
  // helper above.
  actions[AppAction::resources] = [&state, navigate = targets.navigateFromShortcut] {
    navigate(state.rememberedResourcesLocation());
  };
  // The resources entries, except the logs-folder action, which the resources hub handles.
  for (const ResourcesSubDestination& entry : resourcesSubDestinations()) {
    if (entry.index == kResourcesOpenLogsFolderIndex) continue;
    actions[entry.action] = go(navigationLocationForResourcesSubDestination(entry.index));
  }
  return actions;
}

AppActionHandlerMap _pdfActions(AppShellState& state, const ShellActionTargets& targets) {
  PdfViewerControllerHolding* holder = state.activePdfControllerHolder();
  const auto type = state.activePdfDocumentType();
  // All three conditions are settled here, once. The handlers below keep this holder pointer and
  // document type, so they stay tied to the book that was active during this call.
  if (holder == nullptr || !type || !state.isActivePdfDocumentAvailable()) return {};

  AppActionHandlerMap actions;
  if (targets.openPdfNavigation) {
    // Two steps: the outer lambda binds a tab, the inner one is the stored handler. An empty tab
    // opens the popover on the tab the book remembers.
    auto open = [open = targets.openPdfNavigation](std::optional<PdfNavigationTabId> tab) {
      return [open, tab] { open(tab); };
    };
    actions[AppAction::pdfNavigation] = open(std::nullopt);
    actions[AppAction::pdfSearchTab] = open(PdfNavigationTabId::search);
    actions[AppAction::pdfTableOfContentTab] = open(PdfNavigationTabId::tableOfContent);
    actions[AppAction::pdfThumbnailsTab] = open(PdfNavigationTabId::thumbnails);
    actions[AppAction::pdfSearchField] = open(PdfNavigationTabId::search);
  }
  if (targets.toggleMagnifyingGlass) {
    actions[AppAction::pdfMagnifyingGlass] = [toggle = targets.toggleMagnifyingGlass] { toggle(); };
  }
  // Only records the choice in the session state of this document type; no call to the viewer is
  // made here.
  auto layout = [type](PdfPageDistribution distribution) {
    return [type, distribution] {
      PdfNavigationSessionState::of(*type).rememberPageDistribution(distribution);
    };
  };
  actions[AppAction::verticalSinglePage] = layout(PdfPageDistribution::verticalSingle);
  actions[AppAction::verticalDoublePage] = layout(PdfPageDistribution::verticalDouble);
  actions[AppAction::horizontalSinglePage] = layout(PdfPageDistribution::horizontalSingle);
  // Zoom steps run at once, outside the holder's serialised navigation, and the future they return
  // is dropped.
  actions[AppAction::zoomIn] = [handler = pdfZoomInHandler(*holder)] { handler(); };
  actions[AppAction::zoomOut] = [handler = pdfZoomOutHandler(*holder)] { handler(); };
  // Page moves compute their target from the current page, so they are handed to the holder to run
  // one after another; overlapping moves could start from a page that is about to change.
  auto serialized = [holder](PdfShellHandler handler) {
    return [holder, handler] { holder->runSerializedNavigation(handler); };
  };
  actions[AppAction::firstPage] = serialized(pdfFirstPageHandler(*holder));
  actions[AppAction::previousPage] = serialized(pdfPreviousPageHandler(*holder));
  actions[AppAction::nextPage] = serialized(pdfNextPageHandler(*holder));
  actions[AppAction::lastPage] = serialized(pdfLastPageHandler(*holder));
  return actions;
}

AppActionHandlerMap shellActions(AppShellState& state, const ShellActionTargets& targets) {
  AppActionHandlerMap actions = _generalActions(state, targets);
  // Assignment by key lets a later map win: an action present in both the general and the PDF map
  // ends up with the PDF handler, and a web handler would replace either.
  for (auto& [action, callback] : _pdfActions(state, targets)) actions[action] = std::move(callback);
  for (auto& [action, callback] : _webViewActions(state, targets)) {
    actions[action] = std::move(callback);
  }
  return actions;
}

AppActionHandlerMap _webViewActions(AppShellState& state, const ShellActionTargets& targets) {
  AppActionHandlerMap actions;
  if (!state.hasActiveWebViewNavigation()) return actions;
  // The dereference relies on the check just above. The reference is used only while the map is
  // built; the handlers take weak pointers from it instead.
  const WebViewDestinationNavigationState& web = *state.activeWebViewNavigationState();
  if (targets.openWebViewNavigation) {
    actions[AppAction::webViewNavigation] = targets.openWebViewNavigation;
    actions[AppAction::webSearchField] = targets.openWebViewNavigation;
  }
  if (targets.toggleMagnifyingGlass) {
    actions[AppAction::webMagnifyingGlass] = [toggle = targets.toggleMagnifyingGlass] { toggle(); };
  }
  // A web view that cannot zoom (every one on this platform) reports it and the steps do nothing.
  auto zoom = [target = std::weak_ptr<ZoomTarget>(web.zoomTarget)](bool up) {
    // The weak pointer does not keep the web page's zoom target alive. Once the target is gone the
    // action does nothing; while it exists, the lock holds it for the length of the step.
    return [target, up] {
      if (auto live = target.lock()) stepWebZoom(*live, up);
    };
  };
  actions[AppAction::webZoomIn] = zoom(true);
  actions[AppAction::webZoomOut] = zoom(false);
  using Scroll = void (WebViewNavigationController::*)(bool);
  // One helper serves all four paging actions: the member pointer picks scrolling by a page or to
  // an edge, and the flag picks the direction, with false for first and previous. A controller
  // that is gone makes the action do nothing.
  auto scroll = [navigation = std::weak_ptr<WebViewNavigationController>(
                     web.navigationController)](Scroll operation, bool forward) {
    return [navigation, operation, forward] {
      if (auto live = navigation.lock()) ((*live).*operation)(forward);
    };
  };
  actions[AppAction::webFirstPage] = scroll(&WebViewNavigationController::scrollToEdge, false);
  actions[AppAction::webPreviousPage] = scroll(&WebViewNavigationController::scrollPage, false);
  actions[AppAction::webNextPage] = scroll(&WebViewNavigationController::scrollPage, true);
  actions[AppAction::webLastPage] = scroll(&WebViewNavigationController::scrollToEdge, true);
  return actions;
}

}  // namespace vv
