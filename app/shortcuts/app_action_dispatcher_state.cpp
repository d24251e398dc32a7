/*
 * Keeps a list of registered handler sets and offers each key press to them. A press is looked up
 * as a shortcut, and the resulting actions are tried in order, each against the handler sets from
 * newest to oldest. The first callback found ends the search.
 */
#include "app/shortcuts/app_action_dispatcher_state.h"

#include <algorithm>
#include <exception>

#include "app/platform/uncaught_errors.h"
#include "app/shortcuts/reserved_for_text.h"

namespace vv {

AppActionDispatcherState::AppActionDispatcherState(const ShortcutLookup& controller)
    : _controller(controller) {}

AppActionDispatcherState::~AppActionDispatcherState() {
  // Clears the back pointers directly: going through `attachTo(nullptr)` would erase from
  // `handlers_` while this loop walks it.
  for (auto* handlers : handlers_) handlers->dispatcher_ = nullptr;
}

void AppActionDispatcherState::registerHandlers(AppActionHandlersState* handlers) {
  handlers_.push_back(handlers);
}

void AppActionDispatcherState::unregisterHandlers(AppActionHandlersState* handlers) {
  handlers_.erase(std::remove(handlers_.begin(), handlers_.end(), handlers), handlers_.end());
}

bool AppActionDispatcherState::handleKeyEvent(const KeyEvent& event, bool textFieldHasFocus) {
  if (event.type == KeyEventType::up) return false;
  const AppShortcut shortcut(event.key, event.modifiers);
  const auto actions = _controller.actionsDispatchedBy(shortcut);
  if (actions.empty()) return false;
  if (textFieldHasFocus && isReservedForText(shortcut)) return false;

  for (AppAction action : actions) {
    // The most recently registered handlers are the innermost ones.
    for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
      // This is a copy of the callback, so a handler may replace its own map or unregister while
      // it runs. The iterator is not used again after the call, because the method returns.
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
  // Reached when none of the actions has an active callback; the key then goes on as unhandled.
  return false;
}

}  // namespace vv
