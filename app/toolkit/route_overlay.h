#pragma once
// The root overlay of the window: the page frame at the bottom, the message host above it, a
// stack of routes (dialogs, popovers, menus) drawn inside the window above both, and a layer for
// tooltips on top.
//
// Each route lies on a barrier that takes every click outside the route's content: a scrim for
// modal dialogs, an invisible one for popovers and menus. A click on the barrier and an Escape
// that no widget handled close the top route when its options allow it. Opening a route moves the
// keyboard focus into it and keeps it there; closing it gives the focus back.
//
//   auto* body = Gtk::make_managed<MyDialogBody>();
//   auto route = RouteOverlay::maybeOf(anchorWidget)->push(*body, RouteOptions::dialog());
//   route->signalClosed().connect(...);
//
// UI thread only.

#include <gtkmm/box.h>
#include <gtkmm/fixed.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <functional>
#include <memory>
#include <vector>

#include "app/toolkit/message_host.h"
#include "app/toolkit/route.h"
#include "base/scheduler.h"

namespace vv {

class RouteOverlay : public Gtk::Overlay {
 public:
  explicit RouteOverlay(Scheduler& scheduler = Scheduler::instance());
  ~RouteOverlay() override;

  // The page frame, the base route's content. Not owned; replaces the previous page.
  void setPage(Gtk::Widget& page);

  // Opens `content` above every other route. The route owns the content from now on (pass a
  // managed widget); it is destroyed once the route has closed.
  std::shared_ptr<Route> push(Gtk::Widget& content, RouteOptions options = {});

  Route& baseRoute() { return *base_; }
  // The topmost open route (the base route when nothing is open above it).
  Route& currentRoute();
  const Route& currentRoute() const;
  // Open routes above the base route.
  size_t depth() const { return routes_.size(); }

  MessageHost& messages() { return messages_; }
  // A layer above every route that takes no input, for tooltips: place children with `move`.
  Gtk::Fixed& floatingLayer() { return floating_; }

  // Emitted after a route opened or closed.
  sigc::signal<void()>& signalRoutesChanged() { return routesChanged_; }

  // Told of every route opened above the page and of its removal (the application root covers
  // native web views with it while any is open).
  struct RouteObserver {
    std::function<void(const Route&)> didPush;
    std::function<void(const Route&)> didRemove;
  };
  void setRouteObserver(RouteObserver observer) { observer_ = std::move(observer); }

  // The nearest overlay above `widget`, or null.
  static RouteOverlay* maybeOf(const Gtk::Widget& widget);
  // The route containing `widget` (the base route for the page frame), or null outside any.
  static Route* routeOf(const Gtk::Widget& widget);
  // Closes the route above the page that holds `widget` (a popover putting itself away); false
  // when `widget` is in none.
  static bool closeRouteOf(const Gtk::Widget& widget);

 protected:
  // While a route is open the keyboard focus travels only inside the top route.
  bool on_focus(Gtk::DirectionType direction) override;

 private:
  friend class Route;
  void close(Route& route);
  void watchToplevel();
  bool onToplevelKeyPress(GdkEventKey* event);
  void onToplevelSetFocus(Gtk::Widget* focus);
  void focusInto(Route& route);
  void removeLayer(RouteLayer* layer);

  Gtk::Box pageFrame_;
  MessageHost messages_;
  Gtk::Fixed floating_;
  std::unique_ptr<Route> base_;
  std::vector<std::shared_ptr<Route>> routes_;
  // Layers of closed routes still playing their exit transition.
  std::vector<RouteLayer*> exiting_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  Gtk::Window* toplevel_ = nullptr;
  sigc::connection keyConnection_;
  sigc::connection focusConnection_;
  sigc::signal<void()> routesChanged_;
  RouteObserver observer_;
};

}  // namespace vv
