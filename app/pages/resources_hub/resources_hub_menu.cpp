/*
 * Pure functions on entry numbers that decide the resources menu's content, grouping and
 * selection.
 */
#include "app/pages/resources_hub/resources_hub_menu.h"

#include "app/navigation/resources_sub_destination.h"

namespace vv {

std::vector<int> resourcesMenuEntries(bool showOpenLogsFolder) {
  std::vector<int> entries;
  for (int index = 0; index <= kResourcesSupportIndex; ++index) {
    // Skipping leaves a gap in the numbers: 7 is followed by 9.
    if (index == kResourcesOpenLogsFolderIndex && !showOpenLogsFolder) continue;
    entries.push_back(index);
  }
  return entries;
}

bool resourcesMenuStartsGroup(std::optional<int> previousShown, int index) {
  if (!previousShown) return false;
  // With 8 hidden, 9 follows 7 and 7 < 8 <= 9 starts a group; with 8 shown, 9 follows 8 and starts
  // none.
  for (int boundary : {2, 5, 6, 8}) {
    if (*previousShown < boundary && boundary <= index) return true;
  }
  return false;
}

int effectiveResourcesSelection(int selectedSubDestinationIndex) {
  return selectedSubDestinationIndex == kResourcesOpenLogsFolderIndex ? 0
                                                                      : selectedSubDestinationIndex;
}

}  // namespace vv
