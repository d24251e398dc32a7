#pragma once
// TypingPanelField: keeps a text field usable when an on-screen keyboard covers it. It wraps the
// field and, whenever the field's focus or size or the keyboard's area changes, checks after the
// frame whether the keyboard hides the field's bottom edge (typing_panel_rules.h). When it does, a
// floating copy of the field slides in just above the keyboard, sharing the field's text, with
// "Previous Field" and "Next Field" to move between the text fields in tab order; typing goes into
// the copy. When the field loses the focus or the keyboard stops growing, the copy slides out and
// the focus returns to the field.
//
// The keyboard's area comes from `KeyboardArea`. A GTK desktop has no on-screen keyboard and
// reports none, so there the check never finds the field covered and the field behaves as if it
// were not wrapped. UI thread only.

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <sigc++/sigc++.h>

#include <memory>
#include <vector>

#include "app/widgets/icon/material_icon.h"
#include "app/widgets/typing_panel/typing_panel_rules.h"
#include "base/change_notifier.h"

namespace vv {

class AutoDismissTooltip;

// The bottom inset an on-screen keyboard takes in the window, in logical pixels: 0 without one,
// as on every GTK desktop. A platform with such a keyboard (and tests) set it.
class KeyboardArea : public ValueNotifier<double> {
 public:
  static KeyboardArea& instance();
};

// The floating copy's panel: the copy between the two arrows, on a rounded surface.
class TypingPanel : public Gtk::Box {
 public:
  TypingPanel();
  ~TypingPanel() override;
  Gtk::Button& previousButton() { return previous_; }
  Gtk::Button& nextButton() { return next_; }
  // The copy of the field, null before one is set.
  Gtk::Widget* copy() const { return copy_; }
  void setCopy(Gtk::Widget* copy);
  void setArrowsShown(bool shown);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  void padContent();

  Gtk::Button previous_;
  Gtk::Button next_;
  MaterialIcon previousIcon_;
  MaterialIcon nextIcon_;
  Gtk::Widget* copy_ = nullptr;
  std::unique_ptr<AutoDismissTooltip> previousTip_;
  std::unique_ptr<AutoDismissTooltip> nextTip_;
};

class TypingPanelField : public Gtk::Box {
 public:
  static constexpr int kSlideMs = 150;

  // Shows `field` (managed by the caller or by this box once added); `focusWidget` is the text
  // entry or text view inside it whose focus counts. Both must outlive the wrapper.
  TypingPanelField(Gtk::Widget& field, Gtk::Widget& focusWidget);
  ~TypingPanelField() override;

  // The bottom inset an on-screen keyboard takes now.
  double keyboardHeight() const { return KeyboardArea::instance().value(); }
  // Whether the last check wanted the floating copy shown.
  bool panelWanted() const { return panelWanted_; }
  int checksRun() const { return checksRun_; }
  // The panel while it is on screen (also while sliding out), else null.
  TypingPanel* panel() const { return panel_; }
  // The text fields of the field's screen in tab order, as the last check found them.
  const std::vector<Gtk::Widget*>& fieldsInTabOrder() const { return fields_; }

  // The editable text fields (entries and text views) under `scope`, in reading order.
  static std::vector<Gtk::Widget*> _textFieldsInTabOrder(Gtk::Widget& scope);

 private:
  void scheduleCheck();
  void check();
  bool fieldHasFocus() const;
  void showPanel(const TypingPanelLayout& layout);
  void hidePanel();
  void placePanel();
  void slide(bool in);
  bool onSlideTick(const Glib::RefPtr<Gdk::FrameClock>& clock);
  bool onCopyKey(GdkEventKey* event);
  void moveTo(Gtk::Widget* target);
  std::vector<Gtk::Widget*> fieldsOfScreen();

  Gtk::Widget& focusWidget_;
  double lastKeyboardHeight_ = 0;
  bool panelWanted_ = false;
  bool checkScheduled_ = false;
  guint checkTick_ = 0;  // the next frame's check while the panel is wanted
  int checksRun_ = 0;
  TypingPanel* panel_ = nullptr;
  TypingPanelLayout layout_;
  std::vector<Gtk::Widget*> fields_;
  Gtk::Widget* previousField_ = nullptr;
  Gtk::Widget* nextField_ = nullptr;
  // The slide: 0 out of sight, 1 in place; where it goes and since when (µs).
  double slide_ = 0;
  double slideFrom_ = 0;
  double slideTo_ = 0;
  int64_t slideStart_ = 0;
  guint slideTick_ = 0;
  std::vector<sigc::connection> connections_;
  sigc::connection pendingCheck_;
  sigc::connection handOff_;
  sigc::connection keyboardConnection_;
};

}  // namespace vv
