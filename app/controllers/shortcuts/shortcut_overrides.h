#pragma once
// The user's shortcut changes: an insertion-ordered map from action to its list of shortcuts.
// A plain value; the controller keeps its invariants (see keyboard_shortcuts_controller.h).

#include <initializer_list>
#include <utility>
#include <vector>

#include "app/shortcuts/app_action.h"
#include "app/shortcuts/app_shortcut.h"

namespace vv {

class ShortcutOverrides {
 public:
  using Entry = std::pair<AppAction, std::vector<AppShortcut>>;

  ShortcutOverrides() = default;
  // Later entries for an action already present replace its list in place.
  ShortcutOverrides(std::initializer_list<Entry> entries);

  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }
  bool contains(AppAction action) const { return find(action) != nullptr; }
  // The action's list, or null; valid until the next change.
  const std::vector<AppShortcut>* find(AppAction action) const;
  // Replaces the list of an action present (it keeps its place) or appends a new action.
  void set(AppAction action, std::vector<AppShortcut> shortcuts);
  bool erase(AppAction action);
  void clear() { entries_.clear(); }
  // The actions in insertion order.
  std::vector<AppAction> actions() const;

  std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
  std::vector<Entry>::const_iterator end() const { return entries_.end(); }

  bool operator==(const ShortcutOverrides&) const = default;

 private:
  std::vector<Entry> entries_;
};

}  // namespace vv
