#pragma once
// The page of a tool that is not finished: its icon (96, primary colour), its title and "This
// page is under construction.", centred and scrollable. UI thread only.

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <string>

#include "app/navigation/icon_glyph.h"
#include "app/widgets/icon/material_icon.h"

namespace vv {

class PlaceholderPage : public Gtk::ScrolledWindow {
 public:
  static constexpr const char* kMessage = "This page is under construction.";

  PlaceholderPage(std::string title, IconGlyph icon);

  const Gtk::Label& titleLabel() const { return title_; }
  const Gtk::Label& messageLabel() const { return message_; }
  const MaterialIcon& icon() const { return icon_; }

 private:
  Gtk::Box column_;
  MaterialIcon icon_;
  Gtk::Label title_;
  Gtk::Label message_;
};

}  // namespace vv
