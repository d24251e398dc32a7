#pragma once
// The actions one part of the screen can carry out, registered with the nearest dispatcher. The
// view that wraps that part (AppActionHandlers) owns this state, keeps its configuration current
// and resolves its dependencies (dispatcher, route, visibility) whenever they change.

#include <functional>
#include <optional>
#include <unordered_map>

#include "app/shortcuts/app_action.h"
#include "app/shortcuts/app_action_route.h"

namespace vv {

class AppActionDispatcherState;

using AppActionCallback = std::function<void()>;
using AppActionHandlerMap = std::unordered_map<AppAction, AppActionCallback>;

class AppActionHandlersState {
 public:
  explicit AppActionHandlersState(AppActionHandlerMap handlers = {}, bool enabled = true,
                                  bool activeWhenHidden = false);
  // Leaves its dispatcher.
  ~AppActionHandlersState();
  AppActionHandlersState(const AppActionHandlersState&) = delete;
  AppActionHandlersState& operator=(const AppActionHandlersState&) = delete;

  void setHandlers(AppActionHandlerMap handlers) { handlers_ = std::move(handlers); }
  // When false the handlers never answer.
  void setEnabled(bool enabled) { enabled_ = enabled; }
  // When true the handlers answer even while the view is hidden (an inactive page of a stack).
  void setActiveWhenHidden(bool activeWhenHidden) { activeWhenHidden_ = activeWhenHidden; }

  // Registers with `dispatcher` (null: none). A different dispatcher than the current one moves
  // the registration: out of the old list, appended to the new one, so it becomes the most recent.
  // The dispatcher is not owned; it detaches its handlers when it goes away first.
  void attachTo(AppActionDispatcherState* dispatcher);
  AppActionDispatcherState* dispatcher() const { return dispatcher_; }
  // The route containing the view, or null when it is in none. Not owned; must stay valid while
  // set.
  void setRoute(const AppActionRoute* route) { route_ = route; }
  // From the nearest visibility scope; true when there is none. A new state starts visible.
  void setVisible(bool visible) { visible_ = visible; }

 private:
  friend class AppActionDispatcherState;

  // The callback for `action` when the handlers are enabled, in no route or in the current one,
  // and visible or active when hidden; otherwise none.
  std::optional<AppActionCallback> _callbackFor(AppAction action) const;

  AppActionHandlerMap handlers_;
  bool enabled_;
  bool activeWhenHidden_;
  AppActionDispatcherState* dispatcher_ = nullptr;
  const AppActionRoute* route_ = nullptr;
  bool visible_ = true;
};

}  // namespace vv
