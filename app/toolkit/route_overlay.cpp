/*
 * Keeps a stack of routes above the page and decides which of them holds the keyboard. Pushing
 * wraps the content in a RouteLayer, adds it as an overlay child and moves the focus into it;
 * closing takes the route off the stack first, then removes its layer, gives the focus back and
 * tells the listeners. The back of routes_ is the top route, and Escape, Tab and focus changes are
 * judged against it. The handlers on the window are connected anew when the overlay changes
 * windows.
 */
#include "app/toolkit/route_overlay.h"

#include <glibmm/main.h>

#include <algorithm>

#include "app/platform/gtk/widget_scope.h"
#include "app/toolkit/route_layer.h"

namespace vv {
namespace {

constexpr const char* kOverlayKey = "vv-route-overlay";
constexpr const char* kRouteKey = "vv-route";

// A non-null slot still has its address registered with GLib, which nulls it when the widget dies.
// The registration has to go before the slot's memory does, or GLib would later write into freed
// memory.
void clearWeak(GtkWidget*& slot) {
  if (slot != nullptr)
    g_object_remove_weak_pointer(G_OBJECT(slot), reinterpret_cast<gpointer*>(&slot));
  slot = nullptr;
}

}  // namespace

// ---- RouteOptions --------------------------------------------------------------------------

RouteOptions RouteOptions::dialog(bool dismissible) {
  RouteOptions options;
  options.barrier = RouteBarrier::scrim;
  options.dismissOnBarrierClick = dismissible;
  options.dismissOnEscape = dismissible;
  options.name = "dialog";
  return options;
}

RouteOptions RouteOptions::popover(const Rect& anchor) {
  RouteOptions options;
  options.barrier = RouteBarrier::transparent;
  // The anchor is captured by value: each later layout uses the rectangle given here, even if the
  // anchoring widget has since moved.
  options.placement = [anchor](const Rect& area, Size natural) {
    return anchoredPlacement(area, anchor, natural);
  };
  options.name = "popover";
  return options;
}

// ---- Route ---------------------------------------------------------------------------------

Route::Route(RouteOverlay& overlay, RouteOptions options, Gtk::Widget* content, RouteLayer* layer)
    : overlay_(overlay), options_(std::move(options)), content_(content), layer_(layer) {}

Route::~Route() {
  clearWeak(previousFocus_);
}

bool Route::isCurrent() const {
  return open_ && &overlay_.currentRoute() == this;
}

void Route::close() {
  if (!open_ || isBase()) return;
  overlay_.close(*this);
}

// ---- RouteOverlay --------------------------------------------------------------------------

RouteOverlay::RouteOverlay(Scheduler& scheduler)
    : messages_(scheduler), base_(new Route(*this, RouteOptions(), nullptr, nullptr)) {
  base_->options_.name = "page";
  set_name("route-overlay");
  publishScope(*this, kOverlayKey, this);
  publishScope<Route>(pageFrame_, kRouteKey, base_.get());
  pageFrame_.set_name("page-frame");
  add(pageFrame_);
  pageFrame_.show();
  add_overlay(messages_);
  floating_.set_name("floating-layer");
  // Added after the message host and so drawn above it; push() moves it back to the end after each
  // new layer.
  add_overlay(floating_);
  set_overlay_pass_through(floating_, true);
  floating_.show();
  // The window is unknown during construction, so its handlers are connected once the overlay is
  // put into one.
  signal_hierarchy_changed().connect([this](Gtk::Widget*) { watchToplevel(); });
}

RouteOverlay::~RouteOverlay() {
  keyConnection_.disconnect();
  focusConnection_.disconnect();
  // When the toolkit destroys the overlay first, its object is already gone.
  const bool alive = gobj() != nullptr;
  if (alive) publishScope<RouteOverlay>(*this, kOverlayKey, nullptr);
  for (auto& route : routes_) {
    // Others may still hold the route: with open_ false its close() returns before it touches the
    // overlay. closed_ is not emitted on this path.
    route->open_ = false;
    if (observer_.didRemove) observer_.didRemove(*route);  // gone with the overlay
    if (RouteLayer* layer = route->layer_) {
      layer->detach();
      if (alive) Gtk::Container::remove(*layer);
      delete layer;
    }
    route->layer_ = nullptr;
    route->content_ = nullptr;
    clearWeak(route->previousFocus_);
  }
  for (RouteLayer* layer : exiting_) {
    if (alive) Gtk::Container::remove(*layer);
    delete layer;
  }
}

void RouteOverlay::setPage(Gtk::Widget& page) {
  for (Gtk::Widget* child : pageFrame_.get_children()) pageFrame_.remove(*child);
  page.set_hexpand(true);
  page.set_vexpand(true);
  pageFrame_.pack_start(page, Gtk::PACK_EXPAND_WIDGET);
  page.show();
}

std::shared_ptr<Route> RouteOverlay::push(Gtk::Widget& content, RouteOptions options) {
  std::shared_ptr<Route> route(new Route(*this, options, &content, nullptr));
  auto layer = std::make_unique<RouteLayer>(*route, content, options);
  route->layer_ = layer.get();
  publishScope<Route>(*layer, kRouteKey, route.get());
  // Noted before the layer is added, because content may take the focus while it is being mapped.
  if (toplevel_ != nullptr) {
    if (GtkWidget* focus = gtk_window_get_focus(toplevel_->gobj())) {
      route->previousFocus_ = focus;
      g_object_add_weak_pointer(G_OBJECT(focus),
                                reinterpret_cast<gpointer*>(&route->previousFocus_));
    }
  }
  // On the stack before the layer is shown: if the content grabs the focus as it appears,
  // onToplevelSetFocus() must already judge it against this route, or it would pull the focus back
  // to the one below.
  routes_.push_back(route);
  add_overlay(*layer.release());  // owned by the route from here; freed in close()
  route->layer_->show();
  reorder_overlay(floating_, -1);
  focusInto(*route);
  if (observer_.didPush) observer_.didPush(*route);
  routesChanged_.emit();
  return route;
}

Route& RouteOverlay::currentRoute() {
  return routes_.empty() ? *base_ : *routes_.back();
}

const Route& RouteOverlay::currentRoute() const {
  return routes_.empty() ? *base_ : *routes_.back();
}

void RouteOverlay::close(Route& route) {
  auto it = std::find_if(routes_.begin(), routes_.end(),
                         [&](const std::shared_ptr<Route>& r) { return r.get() == &route; });
  if (it == routes_.end()) return;
  // Erasing may drop the last other reference, and the route is still used down to closed_.
  std::shared_ptr<Route> keep = *it;
  // Read before the erase invalidates the iterator. With A and B open, closing A gives false here
  // and leaves the focus in B.
  const bool wasCurrent = (it + 1 == routes_.end());
  routes_.erase(it);
  route.open_ = false;

  // The layer may hold the widget whose handler is closing the route: take it off screen now and
  // free it once the handler has returned.
  RouteLayer* layer = route.layer_;
  route.layer_ = nullptr;
  route.content_ = nullptr;
  layer->detach();
  if (route.options_.exitTransition) {
    // Clicks reach the page again at once; the content plays its exit on top.
    layer->barrier().hide();
    set_overlay_pass_through(*layer, true);
    // Listed before the transition starts, so a callback that runs at once still finds its layer.
    exiting_.push_back(layer);
    std::weak_ptr<bool> alive = alive_;
    // The route outlives its exit: handlers inside still ask it whether it is current.
    route.options_.exitTransition([this, alive, layer, keep] {
      if (!alive.lock()) return;
      // Once only: the layer is freed after its first removal.
      const auto it = std::find(exiting_.begin(), exiting_.end(), layer);
      if (it == exiting_.end()) return;
      exiting_.erase(it);
      removeLayer(layer);
    });
  } else {
    removeLayer(layer);
  }

  // The route is already off the stack, so the focus handler does not drag the focus back into it.
  // A previous widget that is gone or unmapped is passed over for the next open route.
  if (wasCurrent) {
    if (route.previousFocus_ != nullptr && gtk_widget_get_mapped(route.previousFocus_)) {
      gtk_widget_grab_focus(route.previousFocus_);
    } else if (!routes_.empty()) {
      focusInto(*routes_.back());
    }
  }
  clearWeak(route.previousFocus_);
  if (observer_.didRemove) observer_.didRemove(route);
  routesChanged_.emit();
  route.closed_.emit();
}

void RouteOverlay::removeLayer(RouteLayer* layer) {
  // The layer is not a managed widget, so it outlives its removal until the idle callback deletes
  // it.
  Gtk::Container::remove(*layer);
  Glib::signal_idle().connect_once([layer] { delete layer; });
}

void RouteOverlay::focusInto(Route& route) {
  if (route.layer_ == nullptr) return;
  // Content that took the focus itself as it was mapped keeps it.
  if (toplevel_ != nullptr && route.content_ != nullptr) {
    Gtk::Widget* focus = toplevel_->get_focus();
    if (focus != nullptr && isInside(*focus, *route.content_)) return;
  }
  // False means that nothing in the content took the focus; the layer itself is tried then.
  if (route.content_ != nullptr && route.content_->child_focus(Gtk::DIR_TAB_FORWARD)) return;
  route.layer_->grab_focus();
}

bool RouteOverlay::on_focus(Gtk::DirectionType direction) {
  if (routes_.empty() || routes_.back()->layer_ == nullptr)
    return Gtk::Overlay::on_focus(direction);
  routes_.back()->layer_->child_focus(direction);
  // True even when nothing inside took the focus, so that Tab does not go on to the page.
  return true;
}

void RouteOverlay::watchToplevel() {
  auto* toplevel = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (toplevel == toplevel_) return;
  keyConnection_.disconnect();
  focusConnection_.disconnect();
  toplevel_ = toplevel;
  if (toplevel_ == nullptr) return;
  // After the default handler: only an Escape that no focused widget took closes the route.
  keyConnection_ = toplevel_->signal_key_press_event().connect(
      sigc::mem_fun(*this, &RouteOverlay::onToplevelKeyPress), true);
  focusConnection_ = toplevel_->signal_set_focus().connect(
      sigc::mem_fun(*this, &RouteOverlay::onToplevelSetFocus), true);
}

bool RouteOverlay::onToplevelKeyPress(GdkEventKey* event) {
  if (event->keyval != GDK_KEY_Escape || routes_.empty()) return false;
  Route& top = *routes_.back();
  // A top route that refuses Escape also shields those below it.
  if (!top.options_.dismissOnEscape) return false;
  top.close();
  return true;
}

void RouteOverlay::onToplevelSetFocus(Gtk::Widget* focus) {
  // Keyboard focus stays inside the top route while one is open.
  if (routes_.empty() || focus == nullptr) return;
  Route& top = *routes_.back();
  if (top.layer_ == nullptr || isInside(*focus, *top.layer_)) return;
  // Moving the focus calls this handler again; it stops once the focus is inside the layer.
  focusInto(top);
}

RouteOverlay* RouteOverlay::maybeOf(const Gtk::Widget& widget) {
  return findScope<RouteOverlay>(widget, kOverlayKey);
}

Route* RouteOverlay::routeOf(const Gtk::Widget& widget) {
  return findScope<Route>(widget, kRouteKey);
}

bool RouteOverlay::closeRouteOf(const Gtk::Widget& widget) {
  Route* route = routeOf(widget);
  if (route == nullptr || route->isBase()) return false;
  route->close();
  return true;
}

}  // namespace vv
