#pragma once
// The content of the web navigation popover: one tab, Search, over a bottom bar with Zoom In and
// Zoom Out and the page's First, Previous, Next and Last screen, lined up with the book's popover
// (an invisible stand-in takes the place of its page-layout switch). While it is open the
// navigation shortcut closes it, the search-field shortcut focuses the field, and the zoom and
// paging shortcuts answer here. Only platforms with an embedded browser open it. UI thread only.

#include <gtkmm/box.h>

#include <memory>
#include <vector>

#include "app/navigation/web_view/web_view_navigation_controller.h"
#include "app/navigation/zoom_target.h"
#include "app/shortcuts/focus_request.h"
#include "app/widgets/navigation_popover/navigation_popover_scaffold.h"
#include "app/widgets/web_navigation_popover/web_search_tab.h"

namespace vv {

class WebViewNavigationBottomBar : public NavigationPopoverBottomBar {
 public:
  // Both outlive the bar. The zoom buttons work only where the zoom target can zoom.
  WebViewNavigationBottomBar(WebViewNavigationController& controller, ZoomTarget& zoomTarget,
                             const KeyboardShortcutsController* shortcuts);
  ~WebViewNavigationBottomBar() override;

  Gtk::Widget& layoutPlaceholder() { return *placeholder_; }
  NavigationPopoverActionButton& zoomInButton() { return *zoomIn_; }
  NavigationPopoverActionButton& zoomOutButton() { return *zoomOut_; }
  // First, Previous, Next and Last, in that order.
  const std::vector<NavigationPopoverActionButton*>& pagingButtons() const { return paging_; }

 private:
  void refresh();

  WebViewNavigationController& controller_;
  ZoomTarget& zoomTarget_;
  Gtk::Widget* placeholder_ = nullptr;
  NavigationPopoverActionButton* zoomIn_ = nullptr;
  NavigationPopoverActionButton* zoomOut_ = nullptr;
  std::vector<NavigationPopoverActionButton*> paging_;
  AppActionHandlerMap pagingActions_;
  sigc::connection controllerConnection_;
  sigc::connection zoomConnection_;
};

class WebViewNavigationPopoverBody : public Gtk::Box {
 public:
  WebViewNavigationPopoverBody(WebViewNavigationController& controller, ZoomTarget& zoomTarget,
                               const KeyboardShortcutsController* shortcuts);
  ~WebViewNavigationPopoverBody() override;

  NavigationPopoverScaffold& scaffold() { return *scaffold_; }
  WebViewNavigationBottomBar& bottomBar() { return *bottomBar_; }
  WebSearchTab& searchTab() { return *searchTab_; }
  FocusRequest& searchFocusRequest() { return focusRequest_; }
  // Keeps the owners of the controller and the zoom target for as long as the body lives.
  void holdOwners(std::shared_ptr<void> controller, std::shared_ptr<void> zoomTarget) {
    owners_ = {std::move(controller), std::move(zoomTarget)};
  }

 private:
  void close();

  FocusRequest focusRequest_;
  WebViewNavigationBottomBar* bottomBar_ = nullptr;
  WebSearchTab* searchTab_ = nullptr;
  NavigationPopoverScaffold* scaffold_ = nullptr;
  std::unique_ptr<AppActionHandlers> actions_;
  std::vector<std::shared_ptr<void>> owners_;
};

}  // namespace vv
