#pragma once
// What the dispatcher asks of the shortcut settings: which actions a pressed shortcut triggers.

#include <vector>

#include "app/shortcuts/app_action.h"
#include "app/shortcuts/app_shortcut.h"

namespace vv {

class ShortcutLookup {
 public:
  virtual ~ShortcutLookup() = default;
  // The actions `shortcut` dispatches, in dispatch order.
  virtual std::vector<AppAction> actionsDispatchedBy(const AppShortcut& shortcut) const = 0;
};

}  // namespace vv
