/*
 * Turns a destination index into a page widget: the index gives a page kind, the kind picks the
 * widget, and the destination table supplies title and icon. Two kinds share a simple titled box.
 */
#include "app/pages/page_builder.h"

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include "app/navigation/app_destination.h"
#include "app/pages/home/home_page.h"
#include "app/pages/placeholder/placeholder_page.h"
#include "app/theme/css/css_classes.h"
#include "app/widgets/icon/material_icon.h"

namespace vv {
namespace {

// Stands in for a page whose view is still being built (the resources hub, Settings): the
// destination's icon and title, centred.
Gtk::Widget* destinationTitlePage(const AppDestination& destination) {
  // The widgets are managed, so each belongs to the container it is packed into; the caller has to
  // place the returned page in one.
  auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  page->get_style_context()->add_class(css::kPage);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  column->set_halign(Gtk::ALIGN_CENTER);
  column->set_valign(Gtk::ALIGN_CENTER);
  column->set_vexpand(true);
  auto* icon = Gtk::make_managed<MaterialIcon>(destination.icon.codePoint, 64);
  icon->get_style_context()->add_class(css::kPrimaryText);
  auto* title = Gtk::make_managed<Gtk::Label>(destination.title);
  title->get_style_context()->add_class("headline-medium");
  column->pack_start(*icon, Gtk::PACK_SHRINK);
  column->pack_start(*title, Gtk::PACK_SHRINK);
  page->pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
  page->show_all();
  return page;
}

}  // namespace

Gtk::Widget* buildPageForDestination(int index, const PageBuildInputs&) {
  // The index passes through this call before it subscripts appDestinations(), so a bad one has to
  // be rejected here.
  switch (pageKindForDestination(index)) {
    case DestinationPageKind::home:
      return Gtk::make_managed<HomePage>();
    case DestinationPageKind::placeholder: {
      const AppDestination& destination = appDestinations()[index];
      return Gtk::make_managed<PlaceholderPage>(destination.title, destination.selectedIcon);
    }
    case DestinationPageKind::resourcesHub:
    case DestinationPageKind::settings:
      return destinationTitlePage(appDestinations()[index]);
  }
  // Reached only when the kind matches no case above.
  return nullptr;
}

}  // namespace vv
