#pragma once
// Turns key presses into actions: looks up which actions a combination triggers and runs the
// handler that the most recently registered, currently active handlers provide for the first of
// them. The dispatcher view owns this state and feeds it every key event before the focus system
// sees it.

#include <vector>

#include "app/shortcuts/app_action_handlers_state.h"
#include "app/shortcuts/key_event.h"
#include "app/shortcuts/shortcut_lookup.h"

namespace vv {

class AppActionDispatcherState {
 public:
  // `controller` is not owned and must outlive the state.
  explicit AppActionDispatcherState(const ShortcutLookup& controller);
  // Detaches the handlers still registered.
  ~AppActionDispatcherState();
  AppActionDispatcherState(const AppActionDispatcherState&) = delete;
  AppActionDispatcherState& operator=(const AppActionDispatcherState&) = delete;

  // True when the event is handled and must go no further. `textFieldHasFocus`: the primary focus
  // lies inside an editable text, which keeps the combinations reserved for text. A repeat of an
  // action that is not repeatable is swallowed without running it. The callback runs
  // synchronously; an exception from it is reported as an uncaught error, never thrown.
  bool handleKeyEvent(const KeyEvent& event, bool textFieldHasFocus);

  // Registered handlers, oldest first.
  const std::vector<AppActionHandlersState*>& registeredHandlers() const { return handlers_; }

 private:
  friend class AppActionHandlersState;
  void registerHandlers(AppActionHandlersState* handlers);
  void unregisterHandlers(AppActionHandlersState* handlers);

  const ShortcutLookup& _controller;
  std::vector<AppActionHandlersState*> handlers_;
};

}  // namespace vv
