#include "app/shortcuts/app_action_dispatcher_state.h"

#include <algorithm>
#include <exception>

#include "app/platform/uncaught_errors.h"
#include "app/shortcuts/reserved_for_text.h"

namespace vv {

AppActionDispatcherState::AppActionDispatcherState(const ShortcutLookup& controller)
    : _controller(controller) {}

AppActionDispatcherState::~AppActionDispatcherState() {
  for (auto* handlers : _handlers) handlers->_dispatcher = nullptr;
}

void AppActionDispatcherState::_register(AppActionHandlersState* handlers) {
  _handlers.push_back(handlers);
}

void AppActionDispatcherState::_unregister(AppActionHandlersState* handlers) {
  _handlers.erase(std::remove(_handlers.begin(), _handlers.end(), handlers), _handlers.end());
}

bool AppActionDispatcherState::handleKeyEvent(const KeyEvent& event, bool textFieldHasFocus) {
  if (event.type == KeyEventType::up) return false;
  const AppShortcut shortcut(event.key, event.modifiers);
  const auto actions = _controller.actionsDispatchedBy(shortcut);
  if (actions.empty()) return false;
  if (textFieldHasFocus && isReservedForText(shortcut)) return false;

  for (AppAction action : actions) {
    // The most recently registered handlers are the innermost ones.
    for (auto it = _handlers.rbegin(); it != _handlers.rend(); ++it) {
      auto callback = (*it)->_callbackFor(action);
      if (!callback) continue;
      if (event.type == KeyEventType::down || action.repeatable()) {
        try {
          (*callback)();
        } catch (...) {
          reportUncaughtError(std::current_exception());
        }
      }
      return true;
    }
  }
  return false;
}

}  // namespace vv
