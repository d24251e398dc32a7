#pragma once
// The lookups of the shortcuts controller, computed together from the overrides (private to the
// controller; rebuilt after every change).

#include <array>
#include <unordered_map>
#include <vector>

#include "app/shortcuts/app_action.h"
#include "app/shortcuts/app_shortcut.h"

namespace vv {

struct ShortcutIndex {
  // Per action (by catalogue index): its changeable shortcuts as they work now.
  std::array<std::vector<AppShortcut>, AppAction::count> effective;
  // Per action: the effective shortcuts followed by the built-in ones.
  std::array<std::vector<AppShortcut>, AppAction::count> all;
  // Every action that has the shortcut among its all-shortcuts, in catalogue order.
  std::unordered_map<AppShortcut, std::vector<AppAction>> actionsByShortcut;
  // As above without the actions for which it is a viewer shortcut, the most specific section
  // first (dispatch rank, highest first; catalogue order among equals).
  std::unordered_map<AppShortcut, std::vector<AppAction>> dispatchByShortcut;
};

}  // namespace vv
