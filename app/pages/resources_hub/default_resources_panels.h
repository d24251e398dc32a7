#pragma once
// The content views the program plugs into the resources hub where the root gives none: the
// download status icon and page of the two books.

#include "app/pages/resources_hub/resources_hub_page.h"

namespace vv {

// `dependencies` with every absent builder that has a default filled in.
ResourcesHubPageDependencies withDefaultResourcesPanels(ResourcesHubPageDependencies dependencies);

// `_defaultResourcesHubPageBuilder` bound to the root's services, with the defaults above where
// `dependencies` has none: the builder the shell calls.
ResourcesHubPageBuilder makeResourcesHubPageBuilder(ResourcesHubPageDependencies dependencies);

}  // namespace vv
