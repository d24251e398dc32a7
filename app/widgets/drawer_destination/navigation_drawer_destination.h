#pragma once
// One destination of a navigation drawer: a stadium-shaped row with an icon and a label, 56 high.
// The selected destination shows its selected (filled) icon on the secondary container; a
// disabled one is greyed out and takes no clicks. UI thread only.

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <string>

#include "app/navigation/icon_glyph.h"
#include "app/widgets/icon/material_icon.h"

namespace vv {

class NavigationDrawerDestination : public Gtk::Button {
 public:
  NavigationDrawerDestination(IconGlyph icon, IconGlyph selectedIcon, std::string label,
                              bool enabled = true);

  void setSelected(bool selected);
  bool selected() const { return selected_; }
  const Gtk::Label& labelWidget() const { return label_; }
  const MaterialIcon& iconWidget() const { return icon_; }

 private:
  void showIcon(const IconGlyph& glyph);

  IconGlyph iconGlyph_;
  IconGlyph selectedIcon_;
  bool selected_ = false;
  Gtk::Box row_;
  MaterialIcon icon_;
  Gtk::Label label_;
};

}  // namespace vv
