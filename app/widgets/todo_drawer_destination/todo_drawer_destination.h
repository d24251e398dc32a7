#pragma once
// The main-menu entry of a tool page that is not finished: an ordinary drawer destination with a
// "TO DO" corner banner at its top end, clipped to the entry, drawn at 45 % opacity and not
// reacting to the pointer. The shell creates these entries disabled. UI thread only.

#include <gtkmm/drawingarea.h>
#include <gtkmm/overlay.h>

#include "app/widgets/drawer_destination/navigation_drawer_destination.h"

namespace vv {

class ToDoNavigationDrawerDestination : public Gtk::Overlay {
 public:
  ToDoNavigationDrawerDestination(IconGlyph icon, IconGlyph selectedIcon, std::string label,
                                  bool enabled = false);

  NavigationDrawerDestination& destination() { return destination_; }
  static constexpr const char* kBannerText = "TO DO";

 private:
  bool drawBanner(const Cairo::RefPtr<Cairo::Context>& cr);

  NavigationDrawerDestination destination_;
  Gtk::DrawingArea banner_;
};

}  // namespace vv
