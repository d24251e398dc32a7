#include "app/shortcuts/app_action_handlers_state.h"

#include "app/shortcuts/app_action_dispatcher_state.h"

namespace vv {

AppActionHandlersState::AppActionHandlersState(AppActionHandlerMap handlers, bool enabled,
                                               bool activeWhenHidden)
    : _handlers(std::move(handlers)), _enabled(enabled), _activeWhenHidden(activeWhenHidden) {}

AppActionHandlersState::~AppActionHandlersState() {
  attachTo(nullptr);
}

void AppActionHandlersState::attachTo(AppActionDispatcherState* dispatcher) {
  if (dispatcher == _dispatcher) return;
  if (_dispatcher != nullptr) _dispatcher->_unregister(this);
  _dispatcher = dispatcher;
  if (_dispatcher != nullptr) _dispatcher->_register(this);
}

std::optional<AppActionCallback> AppActionHandlersState::_callbackFor(AppAction action) const {
  if (!_enabled) return std::nullopt;
  if (_route != nullptr && !_route->isCurrent()) return std::nullopt;
  if (!_visible && !_activeWhenHidden) return std::nullopt;
  auto it = _handlers.find(action);
  if (it == _handlers.end() || !it->second) return std::nullopt;
  return it->second;
}

}  // namespace vv
