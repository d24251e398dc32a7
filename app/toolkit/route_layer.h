#pragma once
// The widget of one open route: a barrier over the whole window with the route's content placed
// on it (see route_overlay.h). Internal to the route overlay.

#include <gtkmm/eventbox.h>
#include <gtkmm/overlay.h>

#include "app/toolkit/route.h"

namespace vv {

class RouteLayer : public Gtk::Overlay {
 public:
  RouteLayer(Route& route, Gtk::Widget& content, const RouteOptions& options);
  ~RouteLayer() override;

  Gtk::EventBox& barrier() { return barrier_; }
  // Forgets the route (it has closed); clicks then do nothing.
  void detach() { route_ = nullptr; }

 protected:
  // Tab and Shift+Tab go round the route's content and never leave it.
  bool on_focus(Gtk::DirectionType direction) override;

 private:
  bool onGetChildPosition(Gtk::Widget* widget, Gdk::Rectangle& allocation);
  bool onBarrierPress(GdkEventButton* event);

  Route* route_;
  Gtk::Widget& content_;
  Gtk::EventBox barrier_;
  RoutePlacement placement_;
};

}  // namespace vv
