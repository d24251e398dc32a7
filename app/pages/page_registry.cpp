/*
 * Builds root pages from dependencies bound once in the constructor. Page kind selects the widget,
 * and only the resources hub also takes the caller's inputs.
 */
#include "app/pages/page_registry.h"

#include <stdexcept>

#include "app/navigation/app_destination.h"
#include "app/pages/home/home_page.h"
#include "app/pages/placeholder/placeholder_page.h"
#include "app/pages/resources_hub/resources_hub_page.h"
#include "app/pages/settings/settings_page.h"

namespace vv {

PageRegistry::PageRegistry(PageRegistryDependencies dependencies)
    : deps_(std::move(dependencies)) {
  // The default panels are filled in once, so each hub built later gets a copy of the same
  // completed set.
  deps_.resourcesHub =
      withDefaultResourcesPanels(std::move(deps_.resourcesHub), deps_.resourcesPanels);
}

Gtk::Widget* PageRegistry::build(int index, const PageInputs& inputs) const {
  switch (pageKindForDestination(index)) {
    case DestinationPageKind::home:
      return Gtk::make_managed<HomePage>();
    case DestinationPageKind::placeholder: {
      const AppDestination& destination = appDestinations()[index];
      return Gtk::make_managed<PlaceholderPage>(destination.title, destination.selectedIcon);
    }
    case DestinationPageKind::resourcesHub:
      return Gtk::make_managed<ResourcesHubPage>(inputs.resourcesHub, deps_.resourcesHub);
    case DestinationPageKind::settings:
      // Checked before the optional is dereferenced; a registry without settings can still build
      // the other pages.
      if (!deps_.settings) throw std::logic_error("The settings page needs its controllers");
      return Gtk::make_managed<SettingsPage>(*deps_.settings);
  }
  return nullptr;
}

PageBuilder PageRegistry::builder() const {
  // Captures the bare pointer, not a copy of the dependencies.
  return [this](int index, const PageInputs& inputs) { return build(index, inputs); };
}

}  // namespace vv
