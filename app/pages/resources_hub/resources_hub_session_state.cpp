/*
 * Creates the process-wide session on first use and filters which entry index it remembers.
 */
#include "app/pages/resources_hub/resources_hub_session_state.h"

namespace vv {

ResourcesHubSessionState& ResourcesHubSessionState::instance() {
  static ResourcesHubSessionState session;
  return session;
}

void ResourcesHubSessionState::setLastSelectedSubDestinationIndex(int index) {
  // A refused index changes nothing: after 3, a call with 8 still leaves 3.
  if (index < 0 || index > kResourcesSupportIndex || index == kResourcesOpenLogsFolderIndex) return;
  _lastSelectedSubDestinationIndex = index;
}

}  // namespace vv
