/*
 * Keeps the overrides in a plain vector searched from the front, with at most one entry per action
 * because additions go through set(). Order is part of the value: erasing an action and setting it
 * again moves it to the end, and the result no longer equals the earlier map.
 */
#include "app/controllers/shortcuts/shortcut_overrides.h"

#include <algorithm>

namespace vv {

ShortcutOverrides::ShortcutOverrides(std::initializer_list<Entry> entries) {
  // Going through set() merges duplicates: A:x, B:y, A:z becomes A:z, B:y.
  for (const auto& [action, shortcuts] : entries) set(action, shortcuts);
}

const std::vector<AppShortcut>* ShortcutOverrides::find(AppAction action) const {
  for (const auto& entry : entries_) {
    if (entry.first == action) return &entry.second;
  }
  return nullptr;
}

void ShortcutOverrides::set(AppAction action, std::vector<AppShortcut> shortcuts) {
  for (auto& entry : entries_) {
    if (entry.first == action) {
      entry.second = std::move(shortcuts);
      return;
    }
  }
  entries_.emplace_back(action, std::move(shortcuts));
}

bool ShortcutOverrides::erase(AppAction action) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [action](const Entry& entry) { return entry.first == action; });
  if (it == entries_.end()) return false;
  entries_.erase(it);
  return true;
}

std::vector<AppAction> ShortcutOverrides::actions() const {
  std::vector<AppAction> result;
  result.reserve(entries_.size());
  for (const auto& entry : entries_) result.push_back(entry.first);
  return result;
}

}  // namespace vv
