#pragma once
// What the resources hub remembers for the run of the program, beyond the life of its page: the
// last selected resources entry and whether its menu is expanded. Not persisted. A run starts on
// the handbook (a page entry, as the shell turns it into a navigation location) with the menu
// expanded. UI thread only; GTK-free.

#include "app/navigation/resources_sub_destination.h"

namespace vv {

class ResourcesHubSessionState {
 public:
  static constexpr int kInitialSubDestinationIndex = kResourcesHandbookIndex;
  static constexpr bool kInitiallyExpanded = true;

  // The process-wide session.
  static ResourcesHubSessionState& instance();

  int lastSelectedSubDestinationIndex() const { return _lastSelectedSubDestinationIndex; }
  // Entry 8 is an action, never a page, and is not remembered; indexes outside 0-9 neither.
  void setLastSelectedSubDestinationIndex(int index);

  bool isSecondaryMenuExpanded() const { return _isSecondaryMenuExpanded; }
  void setSecondaryMenuExpanded(bool expanded) { _isSecondaryMenuExpanded = expanded; }

 private:
  int _lastSelectedSubDestinationIndex = kInitialSubDestinationIndex;
  bool _isSecondaryMenuExpanded = kInitiallyExpanded;
};

}  // namespace vv
