#pragma once
// What a custom-drawn widget shows, told to screen readers. A widget that paints text, images or
// progress with cairo has nothing a screen reader could read; its face here gives it a role, a
// name, a text (read through ATK's text interface), a value (a range with its text), and parts:
// the things it draws, each with a role, a name, a text and a place inside the widget.
//
// The widget's class must be a type of its own, so that only its instances answer this way: pass
// a type name to Glib::ObjectBase in its constructor, then install the accessible there.
//
//   HomePage::HomePage() : Glib::ObjectBase("VvHomePage") {
//     installDrawnAccessible(*this);
//     setDrawnAccessibleFace(*this, {...});
//   }
//
// Only widgets whose toolkit accessible is the plain widget accessible (drawing areas, plain
// widgets; not containers). UI thread only.

#include <atk/atk.h>
#include <gtkmm/widget.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/geometry.h"

namespace vv {

struct DrawnAccessibleValue {
  double current = 0;
  double minimum = 0;
  double maximum = 1;
  std::string text;  // how the value reads ("40 %"); empty: the number
  bool operator==(const DrawnAccessibleValue&) const = default;
};

struct DrawnAccessiblePart {
  AtkRole role = ATK_ROLE_LABEL;
  std::string name;
  std::string text;  // empty: the name, for text roles
  Rect bounds;       // in the widget's coordinates
  bool operator==(const DrawnAccessiblePart&) const = default;
};

struct DrawnAccessibleFace {
  AtkRole role = ATK_ROLE_PANEL;
  std::string name;
  std::string description;
  std::string text;
  std::optional<DrawnAccessibleValue> value;
  std::vector<DrawnAccessiblePart> parts;
  bool operator==(const DrawnAccessibleFace&) const = default;
};

// Makes the accessible of `widget`'s class (and so of all its instances) the drawn accessible.
void installDrawnAccessible(Gtk::Widget& widget);

// Tells screen readers what `widget` shows now; they hear of the changes (name, value, text,
// parts) that matter to them.
void setDrawnAccessibleFace(Gtk::Widget& widget, DrawnAccessibleFace face);

// For a face that costs work to tell (a page's text): `source` is asked only once a screen reader
// has asked for the widget's accessible, and again on each refresh from then on.
void setDrawnAccessibleSource(Gtk::Widget& widget, std::function<DrawnAccessibleFace()> source);
void refreshDrawnAccessible(Gtk::Widget& widget);

}  // namespace vv
