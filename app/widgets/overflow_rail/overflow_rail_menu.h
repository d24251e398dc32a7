#pragma once
// The menu of the rail's "More" entry: one item per hidden destination (leading icon and label),
// a divider above each one that starts a group (not above the first), the selected destination in
// the secondary-container colours. Opened from the keyboard, the focus goes to the selected
// hidden item, else the first; opened with the pointer, no item takes the focus. UI thread only.

#include <gtkmm/box.h>
#include <gtkmm/button.h>

#include <functional>
#include <optional>
#include <vector>

#include "app/widgets/overflow_rail/overflow_navigation_rail_destination.h"

namespace vv {

class OverflowRailMenu : public Gtk::Box {
 public:
  OverflowRailMenu(const std::vector<OverflowNavigationRailDestination>& destinations,
                   int visibleCount, std::optional<int> selectedIndex, bool openedByKeyboard,
                   std::function<void(int)> onActivated);

  // The item of destination `index`, or null when it is not in the menu.
  Gtk::Button* item(int index) const;
  int firstIndex() const { return firstIndex_; }
  int dividerCount() const { return dividers_; }
  // The item focused on opening, or null.
  Gtk::Button* autofocusItem() const { return autofocus_; }

 protected:
  bool on_focus(Gtk::DirectionType direction) override;

 private:
  int firstIndex_;
  std::vector<Gtk::Button*> items_;  // managed
  Gtk::Button* autofocus_ = nullptr;
  int dividers_ = 0;
  bool initialFocusDone_ = false;
};

}  // namespace vv
