#pragma once
// The rules of the resources menu (GTK-free): which entries it shows, where groups start, and
// which entry counts as selected.

#include <optional>
#include <vector>

namespace vv {

// The resources entries shown in the menu, in order: all ten, without "Open Logs Folder" (8)
// unless the setting shows it.
std::vector<int> resourcesMenuEntries(bool showOpenLogsFolder);

// Whether entry `index` starts a group, given the entry shown before it (none for the first):
// a group boundary (2, 5, 6 or 8) lies after the previous entry and at or below `index`.
bool resourcesMenuStartsGroup(std::optional<int> previousShown, int index);

// The selected entry counts as shown: 8, an action, counts as 0.
int effectiveResourcesSelection(int selectedSubDestinationIndex);

}  // namespace vv
