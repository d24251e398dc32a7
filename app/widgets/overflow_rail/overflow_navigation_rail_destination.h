#pragma once
// One destination of the overflow navigation rail. Icons are factories because the same icon
// appears in the rail and in the "More" menu, and a widget has one parent.

#include <gtkmm/widget.h>

#include <functional>
#include <string>

namespace vv {

// A new managed icon widget.
using RailIconFactory = std::function<Gtk::Widget*()>;

struct OverflowNavigationRailDestination {
  RailIconFactory icon;          // not selected; also the menu item's leading icon
  RailIconFactory selectedIcon;  // selected; empty: `icon`
  // Names what the factories make: the rail builds the entry's icon again when it changes (a
  // book's download status coming or going), not at every update.
  std::string iconKey;
  std::string label;         // extended rail and menu item
  std::string tooltip;       // collapsed rail (the caller adds the shortcut hint)
  bool startsGroup = false;  // gap above in the rail, divider above in the menu
  // Told which widget takes the keyboard focus for this destination: its own rail entry while it
  // is shown, "More" while it is in the menu. Reported again only when that widget changes.
  std::function<void(Gtk::Widget&)> onFocusNodeResolved;
};

}  // namespace vv
