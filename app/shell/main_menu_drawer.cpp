/*
 * Builds the whole menu once, in the constructor: a fixed header over a scroller whose list holds
 * the page entries, their dividers and the quit button. An entry's position in entries_ equals its
 * destination index, and clicks, selection and focus all rely on that. A click only emits a signal
 * and leaves the highlight as it is; the highlight moves when setSelectedIndex is called from
 * outside.
 */
#include "app/shell/main_menu_drawer.h"

#include <gtkmm/separator.h>

#include "app/navigation/app_destination.h"
#include "app/theme/css/css_classes.h"
#include "app/toolkit/accessible_traits.h"
#include "app/widgets/todo_drawer_destination/todo_drawer_destination.h"

namespace vv {
namespace {

constexpr int kDividerInset = 28;

// The quit entry is shown when its destination is visible or on a desktop platform; this
// program only runs on Linux.
bool isDestinationVisible(const AppDestination& destination) {
  // Since this constant is true, the result is true for every destination and the visible flag
  // alone cannot hide the quit entry.
  constexpr bool kDesktopPlatform = true;
  return destination.visible || kDesktopPlatform;
}

}  // namespace

MainMenuDrawer::MainMenuDrawer()
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      list_(Gtk::ORIENTATION_VERTICAL),
      quitRow_(Gtk::ORIENTATION_HORIZONTAL, 12),
      quitIcon_(appDestinations()[kQuitDestinationIndex].icon.codePoint) {
  set_name("main-menu");
  get_style_context()->add_class(css::kNavigationDrawer);
  set_size_request(kWidth, -1);

  header_.set_text("Velvarine");
  header_.set_xalign(0);
  header_.get_style_context()->add_class("title-medium");
  header_.get_style_context()->add_class(css::kStrong);
  header_.set_margin_start(16);
  header_.set_margin_top(16);
  header_.set_margin_bottom(8);
  pack_start(header_, Gtk::PACK_SHRINK);

  // No horizontal scrolling, so the scroller takes its width from the entries; a vertical bar
  // appears only when the list is taller than the window allows.
  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  nameScrollArea(scroller_, "Main Menu");
  // Room for the focus ring of the first and last entries, which the scroller would cut.
  list_.set_margin_top(4);
  list_.set_margin_bottom(4);
  scroller_.add(list_);
  pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);

  const auto& destinations = appDestinations();
  for (int index = 0; index < kPageDestinationCount; ++index) {
    const AppDestination& destination = destinations[index];
    if (destination.startsGroup) addDivider();
    NavigationDrawerDestination* entry = nullptr;
    if (destination.underConstruction) {
      auto* todo = Gtk::make_managed<ToDoNavigationDrawerDestination>(
          destination.icon, destination.selectedIcon, destination.label, false);
      // The wrapper goes into the list, but the inner destination goes into entries_, so naming,
      // clicks and selection work alike for finished and unfinished pages.
      entry = &todo->destination();
      list_.pack_start(*todo, Gtk::PACK_SHRINK);
    } else {
      entry = Gtk::make_managed<NavigationDrawerDestination>(
          destination.icon, destination.selectedIcon, destination.label);
      list_.pack_start(*entry, Gtk::PACK_SHRINK);
    }
    entry->set_name("drawer-" + std::to_string(index));
    // The index is captured by value because the loop variable is gone when the click comes. An
    // insensitive entry reports nothing, even if its clicked signal is emitted.
    entry->signal_clicked().connect([this, entry, index] {
      if (entry->is_sensitive()) selectedSignal_.emit(index);
    });
    // A plain pointer that does not own: the entry is managed and lives as long as its container.
    entries_.push_back(entry);
  }

  const AppDestination& quit = destinations[kQuitDestinationIndex];
  if (isDestinationVisible(quit)) {
    if (quit.startsGroup) addDivider();
    quit_.set_name("drawer-quit");
    quit_.get_style_context()->add_class(css::kNavigationItem);
    quit_.set_relief(Gtk::RELIEF_NONE);
    quitIcon_.setCodePoint(quit.icon.codePoint);
    quitIcon_.setMirroredInRtl(quit.icon.mirrored);
    quitLabel_.set_text(quit.label);
    quitLabel_.set_xalign(0);
    quitLabel_.get_style_context()->add_class("label-large");
    quitRow_.pack_start(quitIcon_, Gtk::PACK_SHRINK);
    quitRow_.pack_start(quitLabel_, Gtk::PACK_EXPAND_WIDGET);
    quit_.add(quitRow_);
    quit_.signal_clicked().connect([this] { quitSignal_.emit(); });
    list_.pack_start(quit_, Gtk::PACK_SHRINK);
  }
  show_all_children();
}

void MainMenuDrawer::addDivider() {
  auto* divider = Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL);
  divider->get_style_context()->add_class(css::kDivider);
  divider->set_margin_start(kDividerInset);
  divider->set_margin_end(kDividerInset);
  divider->set_margin_top(8);
  divider->set_margin_bottom(8);
  list_.pack_start(*divider, Gtk::PACK_SHRINK);
}

// An index that matches no entry, such as -1, clears every highlight and is still stored.
void MainMenuDrawer::setSelectedIndex(int index) {
  selected_ = index;
  for (int i = 0; i < static_cast<int>(entries_.size()); ++i) entries_[i]->setSelected(i == index);
}

void MainMenuDrawer::focusSelected() {
  // Nothing is selected at first (-1), and setSelectedIndex stores its argument unchecked, so both
  // bounds are tested before indexing.
  if (selected_ >= 0 && selected_ < static_cast<int>(entries_.size())) {
    entries_[selected_]->grab_focus();
  }
}

}  // namespace vv
