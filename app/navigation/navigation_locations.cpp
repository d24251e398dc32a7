/*
 * Translates between history locations, root destinations and resources entries. Entries shown in
 * a web view go through one table, read forwards by index and backwards by search; the handbook,
 * manual and support entries go through matching switch cases. A change to either mapping
 * therefore has to keep both directions in step.
 */
#include "app/navigation/navigation_locations.h"

#include <array>
#include <string>

#include "app/navigation/argument_error.h"

namespace vv {
namespace {

// Web destination index of resources entries 0-5.
constexpr std::array<int, 6> kWebIndexOfEntry = {103, 100, 104, 101, 105, 102};

}  // namespace

int rootDestinationIndexForNavigationLocation(int location) {
  // The web locations and the three after them are contiguous, so one range test covers them all.
  // A location above its upper bound would fall through to 0, Home.
  if (location >= kFirstWebViewDestinationIndex && location <= kUserManualNavigationLocation)
    return 8;
  if (location >= 0 && location <= 9) return location;
  return 0;
}

int navigationLocationForResourcesSubDestination(int index) {
  switch (index) {
    case 6:
      return kHandbookNavigationLocation;
    case 7:
      return kUserManualNavigationLocation;
    case 9:
      return kSupportNavigationLocation;
    default:
      return webViewDestinationIndexForResourcesSubDestination(index);
  }
}

int webViewDestinationIndexForResourcesSubDestination(int index) {
  if (index < 0 || index >= static_cast<int>(kWebIndexOfEntry.size())) {
    throw ArgumentError("Resources sub-destination " + std::to_string(index) +
                        " is not backed by a webview.");
  }
  return kWebIndexOfEntry[index];
}

bool isWebViewBackedResourcesSubDestination(int index) {
  return index < 6 || index > 9;
}

std::optional<int> resourcesSubDestinationForNavigationLocation(int location) {
  switch (location) {
    case kHandbookNavigationLocation:
      return 6;
    case kUserManualNavigationLocation:
      return 7;
    case kSupportNavigationLocation:
      return 9;
    default:
      break;
  }
  // The table holds no value twice, so the first match is the only one: 104 sits at position 2 and
  // gives entry 2.
  for (int entry = 0; entry < static_cast<int>(kWebIndexOfEntry.size()); ++entry) {
    if (kWebIndexOfEntry[entry] == location) return entry;
  }
  return std::nullopt;
}

}  // namespace vv
