#pragma once
// A tooltip that goes away on its own. Shows `message` below its widget once the pointer has
// rested on it for the theme's wait duration, like the toolkit's tooltip, and, when the theme's
// show duration is above 0, dismisses every open tooltip (wait + show) after the pointer entered.
// With the application theme (2 s, 5 s) a hovered tooltip goes away 7 s after the pointer came.
// Leaving, a click, a new entry and the end of the tooltip cancel its timers.
//
// The bubble is drawn in the floating layer of the root overlay (route_overlay.h) above every
// route; outside a root overlay nothing is shown. The widget must receive crossing events (a
// button, an event box). UI thread only.
//
//   AutoDismissTooltip tip_{button_, hints.hintFor(AppAction::back, "Back")};

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <sigc++/sigc++.h>

#include <string>

#include "app/theme/app_theme.h"
#include "base/scheduler.h"

namespace vv {

class AutoDismissTooltip : public sigc::trackable {
 public:
  // Where the bubble goes: below the widget (above when there is no room), or beside its end edge
  // (for entries stacked closely in a column, whose neighbours the bubble must not cover).
  enum class Side { below, end };

  AutoDismissTooltip(Gtk::Widget& child, std::string message, TooltipTheme theme = {},
                     Scheduler& scheduler = Scheduler::instance());
  ~AutoDismissTooltip();
  AutoDismissTooltip(const AutoDismissTooltip&) = delete;
  AutoDismissTooltip& operator=(const AutoDismissTooltip&) = delete;

  void setMessage(std::string message);
  void setSide(Side side) { side_ = side; }
  const std::string& message() const { return message_; }
  bool isShowing() const { return showing_; }
  // The bubble's text widget (for tests and accessibility).
  const Gtk::Label& bubbleLabel() const { return label_; }

  // Dismisses every tooltip on screen.
  static void dismissAll();

 private:
  void onEnter();
  void onLeave();
  void showBubble();
  void hideBubble();
  void cancelTimers();
  void tellScreenReaders();

  Gtk::Widget& child_;
  std::string message_;
  std::string namedAs_;  // the name the message gave the widget, if it did
  TooltipTheme theme_;
  Scheduler& scheduler_;
  TimerHandle waitTimer_;
  TimerHandle dismissTimer_;
  Gtk::Box bubble_;
  Gtk::Label label_;
  Side side_ = Side::below;
  bool showing_ = false;
  std::vector<sigc::connection> connections_;
};

}  // namespace vv
