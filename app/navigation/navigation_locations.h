#pragma once
// Navigation locations: the integers the navigation history records.
//   0-9      root destination of that index
//   100-105  web content with that web destination index (root 8)
//   106      handbook PDF (resources entry 6)
//   107      support (resources entry 9)
//   108      user's manual PDF (resources entry 7)
// Location 8 itself is the resources hub showing the entry it remembers.

#include <optional>

namespace vv {

inline constexpr int kFirstWebViewDestinationIndex = 100;
inline constexpr int kLastWebViewDestinationIndex = 105;
inline constexpr int kHandbookNavigationLocation = 106;
inline constexpr int kSupportNavigationLocation = 107;
inline constexpr int kUserManualNavigationLocation = 108;

// 8 for 100-108, the location itself for 0-9, 0 for anything else.
int rootDestinationIndexForNavigationLocation(int location);

// 6 -> 106, 7 -> 108, 9 -> 107, web entries -> their web destination index. Entry 8 (an action)
// has no location and fails like any other entry without a web view.
int navigationLocationForResourcesSubDestination(int index);

// 0 -> 103, 1 -> 100, 2 -> 104, 3 -> 101, 4 -> 105, 5 -> 102. Any other index throws
// ArgumentError "Resources sub-destination <index> is not backed by a webview.".
int webViewDestinationIndexForResourcesSubDestination(int index);

// False for 6, 7, 8 and 9, true for every other value.
bool isWebViewBackedResourcesSubDestination(int index);

// The resources entry a location shows, or none (also for 0-9).
std::optional<int> resourcesSubDestinationForNavigationLocation(int location);

}  // namespace vv
