#pragma once
// The content of the main menu: the header "Velvarine", the ten page destinations in order with
// inset dividers above each group, tool pages that are not finished as disabled "TO DO" entries,
// the current root selected, and the "Quit Application" entry (shown on desktop platforms even
// though its destination is not visible). Choosing an entry is reported; the shell navigates and
// closes the menu. UI thread only.

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <vector>

#include "app/widgets/drawer_destination/navigation_drawer_destination.h"
#include "app/widgets/icon/material_icon.h"

namespace vv {

class MainMenuDrawer : public Gtk::Box {
 public:
  static constexpr int kWidth = 320;

  MainMenuDrawer();

  void setSelectedIndex(int index);
  int selectedIndex() const { return selected_; }
  // The entry of page destination `index` (0-9).
  NavigationDrawerDestination& entry(int index) { return *entries_.at(index); }
  Gtk::Button& quitEntry() { return quit_; }
  // Gives the keyboard focus to the selected entry.
  void focusSelected();

  // A page destination was chosen (0-9).
  sigc::signal<void(int)>& signalSelected() { return selectedSignal_; }
  sigc::signal<void()>& signalQuit() { return quitSignal_; }

 private:
  void addDivider();

  Gtk::Label header_;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box list_;
  std::vector<NavigationDrawerDestination*> entries_;
  Gtk::Button quit_;
  Gtk::Box quitRow_;
  MaterialIcon quitIcon_;
  Gtk::Label quitLabel_;
  int selected_ = -1;
  sigc::signal<void(int)> selectedSignal_;
  sigc::signal<void()> quitSignal_;
};

}  // namespace vv
