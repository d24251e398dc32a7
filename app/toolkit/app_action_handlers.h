#pragma once
// The actions one part of the screen carries out: a view keeps an AppActionHandlers for its root
// widget, and the handlers answer the nearest AppActionDispatcher above that widget while the
// widget is mapped (shown on screen), or also while hidden when `activeWhenHidden` is set, and
// only while the widget's route is the current one. Registration follows the widget: it is made
// when the widget comes under a dispatcher and moved when it comes under another one; the most
// recently registered handlers win.
//
//   class SettingsPage : public Gtk::Box {
//     AppActionHandlers handlers_{*this, {{AppAction::resetAllSettings, [this] { reset(); }}}};
//   };
//
// UI thread only.

#include <gtkmm/widget.h>
#include <sigc++/sigc++.h>

#include <vector>

#include "app/shortcuts/app_action_handlers_state.h"

namespace vv {

class AppActionHandlers : public sigc::trackable {
 public:
  explicit AppActionHandlers(Gtk::Widget& owner, AppActionHandlerMap handlers = {},
                             bool enabled = true, bool activeWhenHidden = false);
  ~AppActionHandlers();
  AppActionHandlers(const AppActionHandlers&) = delete;
  AppActionHandlers& operator=(const AppActionHandlers&) = delete;

  void setHandlers(AppActionHandlerMap handlers) { state_.setHandlers(std::move(handlers)); }
  void setEnabled(bool enabled) { state_.setEnabled(enabled); }
  void setActiveWhenHidden(bool activeWhenHidden) {
    state_.setActiveWhenHidden(activeWhenHidden);
  }
  AppActionHandlersState& state() { return state_; }

 private:
  // Looks the dispatcher, the route and the visibility up again.
  void resolve();

  Gtk::Widget& owner_;
  AppActionHandlersState state_;
  std::vector<sigc::connection> connections_;
};

}  // namespace vv
