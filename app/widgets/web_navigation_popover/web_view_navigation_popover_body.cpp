/*
 * Fills the web view's navigation popover: a search tab over a bar of zoom and paging buttons,
 * plus the shortcut handlers that answer while it is open. The bar listens to the controller and
 * to the zoom target, and a change in either runs refresh(), which sets the zoom buttons' enabled
 * states and hands over a new action map. Buttons and shortcuts thus end in the same controller
 * and zoom calls. The body owns the focus request that its search tab and the search shortcut
 * share.
 */
#include "app/widgets/web_navigation_popover/web_view_navigation_popover_body.h"

#include <glibmm/main.h>

#include "app/navigation/web_view/web_view_zoom_target.h"
#include "app/theme/css/css_classes.h"
#include "app/toolkit/route_overlay.h"
#include "app/widgets/zoom_popover/zoom_popover_body.h"

namespace vv {
namespace {

constexpr int kGroupGap = 32;
constexpr int kTrailingGap = 60;
constexpr const char* kZoomHint = "Hold or right-click to set the zoom.";

// As large as the book's page-layout switch (three icon segments), and nothing more.
Gtk::Widget* layoutSwitchPlaceholder() {
  auto* segments = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  segments->get_style_context()->add_class(css::kSegmented);
  segments->set_valign(Gtk::ALIGN_CENTER);
  for (const char* icon : {"view_agenda", "auto_stories", "view_carousel"}) {
    auto* button = Gtk::make_managed<Gtk::Button>();
    button->add(*Gtk::make_managed<MaterialIcon>(icon, 20));
    button->set_can_focus(false);
    segments->pack_start(*button, Gtk::PACK_SHRINK);
  }
  // Transparent rather than hidden, because a hidden widget gets no space in a Gtk::Box and the
  // groups after it would shift. Insensitive, so that the unseen buttons take no clicks.
  segments->set_opacity(0);
  segments->set_sensitive(false);
  return segments;
}

}  // namespace

// ---- WebViewNavigationBottomBar -----------------------------------------------------------------

WebViewNavigationBottomBar::WebViewNavigationBottomBar(WebViewNavigationController& controller,
                                                       ZoomTarget& zoomTarget,
                                                       const KeyboardShortcutsController* shortcuts)
    : controller_(controller), zoomTarget_(zoomTarget) {
  set_name("web-navigation-bottom-bar");
  auto& row = this->row();
  placeholder_ = layoutSwitchPlaceholder();
  row.pack_start(*placeholder_, Gtk::PACK_SHRINK);

  auto* zoomGroup = Gtk::make_managed<NavigationPopoverButtonGroup>();
  zoomGroup->set_margin_start(kGroupGap);
  // The helper itself captures constructor locals by reference, but the callbacks it builds hold
  // only `this` and a copy of `up`, so they stay valid after the constructor returns.
  auto zoomButton = [&](const char* icon, const char* label, AppAction action, bool up) {
    return Gtk::make_managed<NavigationPopoverActionButton>(
        NavigationPopoverAction{icon, label, action}, shortcuts,
        [this, up] { stepWebZoom(zoomTarget_, up); },
        [this](Gtk::Widget& anchor) {
          if (zoomTarget_.isReady()) showZoomPopover(anchor, zoomTarget_);
        },
        kZoomHint);
  };
  zoomIn_ = zoomButton("zoom_in", "Zoom In", AppAction::webZoomIn, true);
  zoomOut_ = zoomButton("zoom_out", "Zoom Out", AppAction::webZoomOut, false);
  zoomGroup->pack_start(*zoomIn_, Gtk::PACK_SHRINK);
  zoomGroup->pack_start(*zoomOut_, Gtk::PACK_SHRINK);
  row.pack_start(*zoomGroup, Gtk::PACK_SHRINK);

  auto* pagingGroup = Gtk::make_managed<NavigationPopoverButtonGroup>();
  pagingGroup->set_margin_start(kGroupGap);
  pagingGroup->set_margin_end(kTrailingGap);
  struct Paging {
    const char* icon;
    const char* label;
    AppAction action;
    std::function<void()> run;
  };
  // The order here is the order pagingButtons() promises. Each `run` goes both to its button and
  // into the shortcut map, and captures only `this`, so the array may go out of scope.
  const Paging pages[] = {
      {"first_page", "First Page", AppAction::webFirstPage,
       [this] { controller_.scrollToEdge(false); }},
      {"chevron_left", "Previous Page", AppAction::webPreviousPage,
       [this] { controller_.scrollPage(false); }},
      {"chevron_right", "Next Page", AppAction::webNextPage,
       [this] { controller_.scrollPage(true); }},
      {"last_page", "Last Page", AppAction::webLastPage, [this] { controller_.scrollToEdge(true); }},
  };
  for (const Paging& page : pages) {
    auto* button = Gtk::make_managed<NavigationPopoverActionButton>(
        NavigationPopoverAction{page.icon, page.label, page.action}, shortcuts, page.run);
    pagingGroup->pack_start(*button, Gtk::PACK_SHRINK);
    paging_.push_back(button);
    pagingActions_[page.action] = page.run;  // the same while the popover is open
  }
  row.pack_start(*pagingGroup, Gtk::PACK_SHRINK);
  row.show_all();

  // refresh() dereferences both zoom buttons, so the listeners are added only once these exist.
  // The direct call sets the first enabled states and actions without waiting for a change.
  controllerConnection_ = controller_.addListener([this] { refresh(); });
  zoomConnection_ = zoomTarget_.addListener([this] { refresh(); });
  refresh();
}

WebViewNavigationBottomBar::~WebViewNavigationBottomBar() {
  // The controller and the zoom target outlive the bar, and both listeners capture `this`: left
  // connected, the next change would call refresh() on a destroyed bar.
  controllerConnection_.disconnect();
  zoomConnection_.disconnect();
}

void WebViewNavigationBottomBar::refresh() {
  // The zoom buttons have a handler only where the web view can zoom (on no web view here).
  const bool canZoom = zoomTarget_.isReady();
  // When the target is not ready, the && keeps its zoom from being read at all. When
  // steppedWebZoom() finds no further step in a direction, only that direction's button goes off.
  zoomIn_->setEnabled(canZoom && steppedWebZoom(true, zoomTarget_.zoom()).has_value());
  zoomOut_->setEnabled(canZoom && steppedWebZoom(false, zoomTarget_.zoom()).has_value());
  // Starts from a copy of the paging actions, so a zoom action is in the map only while its button
  // is enabled.
  AppActionHandlerMap actions = pagingActions_;
  if (zoomIn_->enabled()) actions[AppAction::webZoomIn] = [this] { stepWebZoom(zoomTarget_, true); };
  if (zoomOut_->enabled()) {
    actions[AppAction::webZoomOut] = [this] { stepWebZoom(zoomTarget_, false); };
  }
  setActions(std::move(actions));
}

// ---- WebViewNavigationPopoverBody ----------------------------------------------------------------

WebViewNavigationPopoverBody::WebViewNavigationPopoverBody(
    WebViewNavigationController& controller, ZoomTarget& zoomTarget,
    const KeyboardShortcutsController* shortcuts)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("web-navigation-popover-body");
  bottomBar_ = Gtk::make_managed<WebViewNavigationBottomBar>(controller, zoomTarget, shortcuts);
  // The tab gets the same focus request that the webSearchField action below triggers; that is how
  // the shortcut reaches the field.
  searchTab_ = Gtk::make_managed<WebSearchTab>(controller, focusRequest_);
  auto* icon = Gtk::make_managed<MaterialIcon>("search");
  icon->get_accessible()->set_name("Search");
  scaffold_ = Gtk::make_managed<NavigationPopoverScaffold>(
      std::vector<NavigationPopoverTab>{{icon, "Search", searchTab_}}, *bottomBar_, 0,
      [](int) {});
  pack_start(*scaffold_, Gtk::PACK_EXPAND_WIDGET);
  scaffold_->show();

  AppActionHandlerMap actions;
  actions[AppAction::webViewNavigation] = [this] { close(); };
  actions[AppAction::webSearchField] = [this] { focusRequest_.request(); };
  actions_ = std::make_unique<AppActionHandlers>(*this, std::move(actions));
}

// Moving the owners into the idle callback keeps the controller and the zoom target alive through
// the base class's destructor, while the bar still has listeners to disconnect from them. Without
// a holdOwners() call the vector is empty and nothing is scheduled.
WebViewNavigationPopoverBody::~WebViewNavigationPopoverBody() {
  // The tab and the bar are destroyed after this body's own members: what they show goes once
  // they are gone.
  if (!owners_.empty()) Glib::signal_idle().connect_once([owners = std::move(owners_)] {});
}

void WebViewNavigationPopoverBody::close() {
  RouteOverlay::closeRouteOf(*this);
}

}  // namespace vv
