/*
 * Builds the column of buttons for the destinations from visibleCount on and picks the one that
 * takes the first focus. The constructor works from the list as it stands, so changed destinations
 * need a new menu. Numbers remain destination indices throughout: in widget names, in the callback
 * and in item(), which subtracts firstIndex_ to reach its own vector. on_focus uses the picked
 * button once and then leaves focus movement to Gtk::Box.
 */
#include "app/widgets/overflow_rail/overflow_rail_menu.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/label.h>
#include <gtkmm/separator.h>

#include <string>

#include "app/theme/css/css_classes.h"
#include "app/widgets/overflow_rail/overflow_navigation_rail.h"
#include "app/widgets/overflow_rail/rail_layout.h"

namespace vv {
namespace {

// The selected item in the secondary-container colours of the scheme.
Glib::RefPtr<Gtk::CssProvider> selectedItemStyle() {
  // Created with the first item and shared by the later ones, so the CSS is parsed once.
  static Glib::RefPtr<Gtk::CssProvider> provider = [] {
    auto p = Gtk::CssProvider::create();
    p->load_from_data(
        "button.selected { background-color: @secondary_container;"
        " color: @on_secondary_container; }"
        "button.selected:hover { background-color: shade(@secondary_container, 0.96); }");
    return p;
  }();
  return provider;
}

}  // namespace

OverflowRailMenu::OverflowRailMenu(
    const std::vector<OverflowNavigationRailDestination>& destinations, int visibleCount,
    std::optional<int> selectedIndex, bool openedByKeyboard, std::function<void(int)> onActivated)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), firstIndex_(visibleCount) {
  get_style_context()->add_class(css::kMenuSurface);
  set_name("overflow-navigation-rail-menu");
  const int focusTarget = menuFocusTarget(selectedIndex, visibleCount);
  for (int i = visibleCount; i < static_cast<int>(destinations.size()); ++i) {
    const OverflowNavigationRailDestination& destination = destinations[i];
    // With visibleCount 3, destination 3 gets no divider even if it starts a group, as nothing
    // stands above it; destination 5 would get one.
    if (i > visibleCount && destination.startsGroup) {
      auto* divider = Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL);
      divider->get_style_context()->add_class(css::kDivider);
      divider->set_margin_top(4);
      divider->set_margin_bottom(4);
      pack_start(*divider, Gtk::PACK_SHRINK);
      ++dividers_;
    }
    auto* button = Gtk::make_managed<Gtk::Button>();
    button->set_name(std::string(OverflowNavigationRail::kMenuItemKeyPrefix) + std::to_string(i));
    // A provider added to a style context styles that widget alone, so each button needs it. The +
    // 1 ranks it above providers added at application priority.
    button->get_style_context()->add_provider(selectedItemStyle(),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
    if (selectedIndex == i) button->get_style_context()->add_class(css::kSelected);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    if (destination.icon) {
      if (Gtk::Widget* icon = destination.icon()) row->pack_start(*icon, Gtk::PACK_SHRINK);
    }
    auto* label = Gtk::make_managed<Gtk::Label>(destination.label);
    label->set_xalign(0);
    row->pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
    button->add(*row);
    // The callback and the index are captured by copy, because the constructor's arguments are
    // gone when the click comes.
    button->signal_clicked().connect([onActivated, i] { onActivated(i); });
    pack_start(*button, Gtk::PACK_SHRINK);
    items_.push_back(button);
    if (i == focusTarget && openedByKeyboard) autofocus_ = button;
  }
  show_all();
}

Gtk::Button* OverflowRailMenu::item(int index) const {
  const int offset = index - firstIndex_;
  if (offset < 0 || offset >= static_cast<int>(items_.size())) return nullptr;
  return items_[offset];
}

bool OverflowRailMenu::on_focus(Gtk::DirectionType direction) {
  // Only the first request is special; later ones, such as Tab, move through the items as in an
  // ordinary box.
  if (initialFocusDone_) return Gtk::Box::on_focus(direction);
  initialFocusDone_ = true;
  if (autofocus_ == nullptr) return false;  // the route keeps the focus itself
  autofocus_->grab_focus();
  return true;
}

}  // namespace vv
