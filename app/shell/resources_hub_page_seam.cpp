#include "app/shell/resources_hub_page_seam.h"

#include "app/navigation/app_destination.h"
#include "app/pages/page_builder.h"

namespace vv {

Gtk::Widget* defaultResourcesHubPageBuilder(const ResourcesHubPageInputs&) {
  // Until the resources hub page exists, the page builder's stand-in for destination 8.
  return buildPageForDestination(kResourcesDestinationIndex);
}

}  // namespace vv
