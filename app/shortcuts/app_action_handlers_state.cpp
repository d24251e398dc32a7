/*
 * Holds one set of callbacks, keeps its registration with at most one dispatcher, and decides on
 * each request whether it may answer. Both sides store plain pointers to each other, so attaching,
 * detaching and destruction must update the two together.
 */
#include "app/shortcuts/app_action_handlers_state.h"

#include "app/shortcuts/app_action_dispatcher_state.h"

namespace vv {

AppActionHandlersState::AppActionHandlersState(AppActionHandlerMap handlers, bool enabled,
                                               bool activeWhenHidden)
    : handlers_(std::move(handlers)), enabled_(enabled), activeWhenHidden_(activeWhenHidden) {}

AppActionHandlersState::~AppActionHandlersState() {
  attachTo(nullptr);
}

void AppActionHandlersState::attachTo(AppActionDispatcherState* dispatcher) {
  // Attaching again to the same dispatcher changes nothing, so the set keeps its place in the
  // order.
  if (dispatcher == dispatcher_) return;
  if (dispatcher_ != nullptr) dispatcher_->unregisterHandlers(this);
  dispatcher_ = dispatcher;
  if (dispatcher_ != nullptr) dispatcher_->registerHandlers(this);
}

std::optional<AppActionCallback> AppActionHandlersState::_callbackFor(AppAction action) const {
  if (!enabled_) return std::nullopt;
  if (route_ != nullptr && !route_->isCurrent()) return std::nullopt;
  if (!visible_ && !activeWhenHidden_) return std::nullopt;
  auto it = handlers_.find(action);
  // An empty std::function counts as no handler; calling it would throw, and returning it would
  // stop the search for an older one.
  if (it == handlers_.end() || !it->second) return std::nullopt;
  return it->second;
}

}  // namespace vv
