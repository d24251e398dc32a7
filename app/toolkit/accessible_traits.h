#pragma once
// What the toolkit's accessibles cannot say of our own controls: that the current destination is
// selected, that a button stands for the chosen option (checked), that a section is expanded, and
// a press for screen readers on a focusable box that acts as a button.
//
// The widget's class must be a type of its own (a type name passed to Glib::ObjectBase in its
// constructor); install the traits there, before anything asks for its accessible:
//
//   RailEntry::RailEntry(...) : Glib::ObjectBase("VvRailEntry") {
//     installAccessibleTraits(*this);
//     setAccessibleRole(*this, ATK_ROLE_PUSH_BUTTON);
//     setAccessiblePress(*this, [this] { activate(); });
//   }
//
// UI thread only.

#include <atk/atk.h>
#include <gtkmm/button.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/widget.h>

#include <functional>
#include <string>

namespace vv {

// Gives the accessible of `widget`'s class the traits below; the toolkit's own accessible type for
// the class stays underneath and answers everything else.
void installAccessibleTraits(Gtk::Widget& widget);

// Adds (`on`) or removes a state on top of the toolkit's; screen readers hear of the change.
void setAccessibleState(Gtk::Widget& widget, AtkStateType state, bool on);
// The role, for a widget whose toolkit role says too little. Any widget.
void setAccessibleRole(Gtk::Widget& widget, AtkRole role);
// How the widget's value reads ("150%"), for a widget whose toolkit accessible has a value (a
// scale); screen readers hear of a change.
void setAccessibleValueText(Gtk::Widget& widget, std::string text);
// The value's text as screen readers read it (the toolkit's when none is set), for tests.
std::string accessibleValueText(Gtk::Widget& widget);

// The action "press" for a widget without one of its own.
void setAccessiblePress(Gtk::Widget& widget, std::function<void()> press);

// A button that shows or hides a section (a heading's bar, an outline entry): screen readers hear
// whether the section is expanded.
class ExpanderButton : public Gtk::Button {
 public:
  ExpanderButton();
  void setExpanded(bool expanded);
};

// One of a row of joined buttons of which one is chosen (the page layouts, the support types): a
// toggle button to screen readers, checked while chosen.
class SegmentButton : public Gtk::Button {
 public:
  SegmentButton();
  void setChosen(bool chosen);
};

// Names a scrolled area and its scroll bars after what scrolls in it ("Settings"): the area takes
// the keyboard when nothing inside it can.
void nameScrollArea(Gtk::ScrolledWindow& area, const std::string& name);

}  // namespace vv
