#pragma once
// Transient messages ("snack bars") at the bottom of the window: one at a time, each with an
// optional action, shown for its duration; later ones wait in line. Lives in the root overlay
// (route_overlay.h): `RouteOverlay::maybeOf(widget)->messages().showMessage({...})`. UI thread only.

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/revealer.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "base/scheduler.h"

namespace vv {

struct TransientMessage {
  std::string text;
  std::string actionLabel;  // empty: no action button
  std::function<void()> onAction;
  Millis duration{4000};
};

class MessageHost : public Gtk::Revealer {
 public:
  explicit MessageHost(Scheduler& scheduler = Scheduler::instance());
  ~MessageHost() override;

  // Shows `message` now when nothing is shown, else after the messages before it.
  void showMessage(TransientMessage message);
  // Hides the message shown now; the next one in line follows.
  void hideCurrent();
  // Hides the current message and drops the ones waiting.
  void clear();

  bool isShowing() const { return current_.has_value(); }
  const std::optional<TransientMessage>& current() const { return current_; }
  size_t waiting() const { return queue_.size(); }
  // The action button of the current message (hidden without an action).
  Gtk::Button& actionButton() { return action_; }
  Gtk::Label& textLabel() { return text_; }

 private:
  void showNext();
  void onActionClicked();

  Scheduler& scheduler_;
  Gtk::Box bar_;
  Gtk::Label text_;
  Gtk::Button action_;
  std::optional<TransientMessage> current_;
  std::deque<TransientMessage> queue_;
  TimerHandle timer_;
};

}  // namespace vv
