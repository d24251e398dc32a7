/*
 * Keeps a handler state in step with its owner widget: a move in the hierarchy repeats the whole
 * lookup, while map and unmap change only the visibility.
 */
#include "app/toolkit/app_action_handlers.h"

#include "app/shortcuts/gtk/app_action_dispatcher.h"
#include "app/toolkit/route_overlay.h"

namespace vv {

AppActionHandlers::AppActionHandlers(Gtk::Widget& owner, AppActionHandlerMap handlers,
                                     bool enabled, bool activeWhenHidden)
    : owner_(owner), state_(std::move(handlers), enabled, activeWhenHidden) {
  connections_.push_back(owner_.signal_hierarchy_changed().connect([this](Gtk::Widget*) {
    resolve();
  }));
  connections_.push_back(owner_.signal_map().connect([this] { state_.setVisible(true); }));
  connections_.push_back(owner_.signal_unmap().connect([this] { state_.setVisible(false); }));
  resolve();
}

// Signals are cut first, so none can attach the state again.
AppActionHandlers::~AppActionHandlers() {
  for (auto& connection : connections_) connection.disconnect();
  state_.attachTo(nullptr);
}

// Route and visibility are set before attaching, so the dispatcher meets handlers that are up to
// date.
void AppActionHandlers::resolve() {
  AppActionDispatcher* dispatcher = AppActionDispatcher::maybeOf(owner_);
  state_.setRoute(RouteOverlay::routeOf(owner_));
  state_.setVisible(owner_.get_mapped());
  state_.attachTo(dispatcher != nullptr ? &dispatcher->state() : nullptr);
}

}  // namespace vv
