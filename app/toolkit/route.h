#pragma once
// One route of the window's route stack (see route_overlay.h): the page frame at the bottom, and
// dialogs, popovers and menus drawn inside the window above it. The topmost open route is the
// current one; action handlers inside any other route do not answer.

#include <gtkmm/widget.h>
#include <sigc++/sigc++.h>

#include <functional>
#include <string>

#include "app/shortcuts/app_action_route.h"
#include "app/toolkit/route_placement.h"

namespace vv {

class RouteLayer;
class RouteOverlay;

enum class RouteBarrier {
  scrim,        // modal: the page below is dimmed (dialogs)
  transparent,  // transient: nothing is drawn, a click outside still lands on it (popovers, menus)
};

struct RouteOptions {
  RouteBarrier barrier = RouteBarrier::scrim;
  bool dismissOnBarrierClick = true;
  bool dismissOnEscape = true;
  RoutePlacement placement;  // none: centred
  std::string name;          // for diagnostics and tests
  // Runs when the route has closed, with its content still on screen but taking no input; the
  // content is removed once `finished` is called (none: at once).
  std::function<void(std::function<void()> finished)> exitTransition;

  static RouteOptions dialog(bool dismissible = true);
  // Anchored below `anchor` (window coordinates); closes on a click outside.
  static RouteOptions popover(const Rect& anchor);
};

class Route : public AppActionRoute {
 public:
  Route(const Route&) = delete;
  Route& operator=(const Route&) = delete;
  ~Route() override;

  // Topmost open route of its overlay.
  bool isCurrent() const override;
  bool isOpen() const { return open_; }
  bool isBase() const { return layer_ == nullptr; }
  const RouteOptions& options() const { return options_; }
  // The content widget while open; null for the base route and once closed.
  Gtk::Widget* content() const { return content_; }

  // Takes the route off the stack and gives the focus back to where it was when the route opened.
  // Safe from a handler of a widget inside the route. The base route never closes.
  void close();
  // Emitted once, after the route left the stack.
  sigc::signal<void()>& signalClosed() { return closed_; }

 private:
  friend class RouteOverlay;
  Route(RouteOverlay& overlay, RouteOptions options, Gtk::Widget* content, RouteLayer* layer);

  RouteOverlay& overlay_;
  RouteOptions options_;
  Gtk::Widget* content_;
  RouteLayer* layer_;
  bool open_ = true;
  GtkWidget* previousFocus_ = nullptr;  // weak
  sigc::signal<void()> closed_;
};

}  // namespace vv
