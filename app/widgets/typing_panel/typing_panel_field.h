#pragma once
// TypingPanelField: keeps a text field usable when an on-screen keyboard covers it. It wraps the
// field and, whenever the field's focus or size changes, checks after the frame whether the
// keyboard hides the field's bottom edge (typing_panel_rules.h).
//
// A GTK 3 desktop reports no bottom inset for an on-screen keyboard, so the check never finds the
// field covered and the field behaves as if it were not wrapped; the floating copy of the field
// that platforms with such insets show is therefore not built here. UI thread only.

#include <gtkmm/box.h>
#include <sigc++/sigc++.h>

#include <vector>

#include "app/widgets/typing_panel/typing_panel_rules.h"

namespace vv {

class TypingPanelField : public Gtk::Box {
 public:
  // Shows `field` (managed by the caller or by this box once added); `focusWidget` is the text
  // entry inside it whose focus counts. Both must outlive the wrapper.
  TypingPanelField(Gtk::Widget& field, Gtk::Widget& focusWidget);
  ~TypingPanelField() override;

  // The bottom inset an on-screen keyboard takes now: none on a GTK desktop.
  double keyboardHeight() const { return 0; }
  // Whether the last check wanted the floating copy shown.
  bool panelWanted() const { return panelWanted_; }
  int checksRun() const { return checksRun_; }

 private:
  void scheduleCheck();
  void check();

  Gtk::Widget& focusWidget_;
  double lastKeyboardHeight_ = 0;
  bool panelWanted_ = false;
  bool checkScheduled_ = false;
  int checksRun_ = 0;
  std::vector<sigc::connection> connections_;
  sigc::connection pendingCheck_;
};

}  // namespace vv
