#include "app/widgets/typing_panel/typing_panel_field.h"

#include <glibmm/main.h>

namespace vv {

TypingPanelField::TypingPanelField(Gtk::Widget& field, Gtk::Widget& focusWidget)
    : focusWidget_(focusWidget) {
  pack_start(field, true, true);
  connections_.push_back(focusWidget_.signal_focus_in_event().connect([this](GdkEventFocus*) {
    scheduleCheck();
    return false;
  }));
  connections_.push_back(focusWidget_.signal_focus_out_event().connect([this](GdkEventFocus*) {
    scheduleCheck();
    return false;
  }));
  connections_.push_back(
      signal_size_allocate().connect([this](Gtk::Allocation&) { scheduleCheck(); }));
}

TypingPanelField::~TypingPanelField() {
  for (auto& connection : connections_) connection.disconnect();
  pendingCheck_.disconnect();
}

void TypingPanelField::scheduleCheck() {
  if (checkScheduled_) return;
  checkScheduled_ = true;
  // After the frame, when the field's place on screen is known.
  pendingCheck_ = Glib::signal_idle().connect(
      [this] {
        checkScheduled_ = false;
        check();
        return false;
      },
      Glib::PRIORITY_LOW);
}

void TypingPanelField::check() {
  ++checksRun_;
  TypingPanelCheck input;
  input.fieldHasFocus = focusWidget_.has_focus();
  input.keyboardHeight = keyboardHeight();
  input.lastKeyboardHeight = lastKeyboardHeight_;
  input.panelShown = panelWanted_;
  if (Gtk::Widget* toplevel = get_toplevel(); toplevel != nullptr && toplevel->get_is_toplevel()) {
    int x = 0, y = 0;
    if (get_allocated_width() > 1 && translate_coordinates(*toplevel, 0, 0, x, y)) {
      input.fieldRect = Rect{double(x), double(y), double(get_allocated_width()),
                             double(get_allocated_height())};
    }
    input.screenHeight = toplevel->get_allocated_height();
  }
  lastKeyboardHeight_ = input.keyboardHeight;
  switch (decideTypingPanel(input).action) {
    case TypingPanelAction::show:
      panelWanted_ = true;
      break;
    case TypingPanelAction::hide:
      panelWanted_ = false;
      break;
    case TypingPanelAction::none:
      break;
  }
  // While wanted, every check schedules the next one (the keyboard may still be moving).
  if (panelWanted_) scheduleCheck();
}

}  // namespace vv
