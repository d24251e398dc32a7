/*
 * Gives the controller tests short builders for shortcuts, and printers that GoogleTest uses when
 * a comparison fails. The printers stand in vv and not in vv::test because GoogleTest finds
 * PrintTo through the namespace of the printed type.
 */
#pragma once
// Short spellings of shortcuts for the controller tests.

#include <ostream>

#include "app/controllers/shortcuts/shortcut_overrides.h"
#include "app/shortcuts/app_shortcut.h"

namespace vv {

// Readable failure messages.
inline void PrintTo(const AppShortcut& shortcut, std::ostream* os) { *os << shortcut.label(); }
inline void PrintTo(const AppAction& action, std::ostream* os) { *os << action.id(); }
// Keeps the order of the overrides, which tests compare; one entry prints like { general.home: [
// Alt+O ] }.
inline void PrintTo(const ShortcutOverrides& overrides, std::ostream* os) {
  *os << "{";
  for (const auto& [action, shortcuts] : overrides) {
    *os << " " << action.id() << ": [";
    for (const auto& shortcut : shortcuts) *os << " " << shortcut.label();
    *os << " ]";
  }
  *os << " }";
}

}  // namespace vv

namespace vv::test {

inline AppShortcut ctrl(LogicalKey key) {
  return AppShortcut(key, {.control = true});
}
// Takes the character itself, so ctrl('q') is key 113 with control.
inline AppShortcut ctrl(char c) {
  return ctrl(LogicalKeys::character(c));
}
inline AppShortcut ctrlShift(LogicalKey key) {
  return AppShortcut(key, {.control = true, .shift = true});
}
inline AppShortcut ctrlShift(char c) {
  return ctrlShift(LogicalKeys::character(c));
}
inline AppShortcut alt(char c) {
  return AppShortcut(LogicalKeys::character(c), {.alt = true});
}
inline AppShortcut altShift(LogicalKey key) {
  return AppShortcut(key, {.alt = true, .shift = true});
}
inline AppShortcut plain(LogicalKey key) {
  return AppShortcut(key);
}

}  // namespace vv::test
