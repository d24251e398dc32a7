#pragma once
// One built-in shortcut specification of an action (an immutable constant of the catalogue).

#include "app/shortcuts/app_shortcut.h"
#include "app/shortcuts/logical_key.h"

namespace vv {

struct FactoryShortcut {
  // Built in: always belongs to the action, never removable, not among its changeable defaults,
  // and no action of an overlapping section may use it.
  bool locked = false;
  LogicalKey key{0};
  // The platform modifiers: on Linux primary is Ctrl and secondary is Alt.
  bool primary = false;
  bool secondary = false;
  bool alt = false;
  bool shift = false;
  // The viewer control handles the key itself; the dispatcher leaves it alone, but it is listed
  // and reserved like any other shortcut.
  bool viewer = false;

  // The shortcut this specification means on Linux.
  constexpr AppShortcut resolve() const {
    return AppShortcut(
        key, {.meta = false, .control = primary, .alt = alt || secondary, .shift = shift});
  }
};

}  // namespace vv
