/*
 * Shows messages one at a time in a bar that slides up. showMessage queues and starts the line if
 * nothing is current; the timer, the action button and callers all end a message through
 * hideCurrent, which moves on to the next. When the queue is empty the bar slides out, and the
 * widget hides once that is done.
 */
#include "app/toolkit/message_host.h"

#include "app/theme/css/css_classes.h"

namespace vv {

MessageHost::MessageHost(Scheduler& scheduler)
    : scheduler_(scheduler), bar_(Gtk::ORIENTATION_HORIZONTAL, 8) {
  set_name("message-host");
  set_transition_type(Gtk::REVEALER_TRANSITION_TYPE_SLIDE_UP);
  set_transition_duration(150);
  set_halign(Gtk::ALIGN_CENTER);
  set_valign(Gtk::ALIGN_END);
  set_margin_bottom(16);
  set_margin_start(16);
  set_margin_end(16);

  bar_.get_style_context()->add_class(css::kSnackbar);
  text_.set_line_wrap(true);
  text_.set_max_width_chars(60);
  text_.set_xalign(0);
  text_.set_hexpand(true);
  text_.get_style_context()->add_class("body-medium");
  action_.get_style_context()->add_class(css::kText);
  action_.set_valign(Gtk::ALIGN_CENTER);
  action_.signal_clicked().connect(sigc::mem_fun(*this, &MessageHost::onActionClicked));
  bar_.pack_start(text_, Gtk::PACK_EXPAND_WIDGET);
  bar_.pack_end(action_, Gtk::PACK_SHRINK);
  add(bar_);
  bar_.show();
  text_.show();
  set_reveal_child(false);
  // Hidden between messages, so that the page beneath takes every click; shown, the bar takes its
  // own clicks and its action is on the keyboard's way.
  set_no_show_all(true);
  property_child_revealed().signal_changed().connect([this] {
    // Both are checked because a new message may have started while the bar was still sliding out.
    if (!get_reveal_child() && !get_child_revealed()) hide();
  });
}

MessageHost::~MessageHost() {
  timer_.cancel();
}

void MessageHost::showMessage(TransientMessage message) {
  queue_.push_back(std::move(message));
  if (!current_) showNext();
}

void MessageHost::hideCurrent() {
  if (!current_) return;
  // A timer left running from a message hidden early would cut the next one short.
  timer_.cancel();
  current_.reset();
  showNext();
}

void MessageHost::clear() {
  // Emptied first, or hideCurrent would bring up the next message.
  queue_.clear();
  hideCurrent();
}

void MessageHost::showNext() {
  if (queue_.empty()) {
    set_reveal_child(false);
    return;
  }
  current_ = std::move(queue_.front());
  queue_.pop_front();
  text_.set_text(current_->text);
  action_.set_label(current_->actionLabel);
  action_.set_visible(!current_->actionLabel.empty());
  show();
  set_reveal_child(true);
  // A duration of zero or less starts no timer, so the message stays until it is hidden.
  if (current_->duration.count() > 0) {
    timer_ = scheduler_.postDelayed(current_->duration, [this] { hideCurrent(); });
  }
}

void MessageHost::onActionClicked() {
  if (!current_) return;
  // Copied out because hideCurrent resets current_.
  auto onAction = current_->onAction;
  hideCurrent();
  if (onAction) onAction();
}

}  // namespace vv
