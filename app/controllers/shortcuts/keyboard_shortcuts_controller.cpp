/*
 * Keeps a map of overrides, the shortcut lists the user has changed, and derives from it which
 * shortcuts work for which action. Lookups go through an index that builtIndex computes on demand
 * from the overrides and the action catalogue. New lists pass through _sanitized, edit overrides_,
 * then notifyChanged drops the index and _save follows. When two actions with overlapping sections
 * claim one shortcut, a built-in one beats an override and an override beats a factory default.
 */
#include "app/controllers/shortcuts/keyboard_shortcuts_controller.h"

#include <algorithm>

namespace vv {
namespace {

bool contains(const std::vector<AppShortcut>& list, const AppShortcut& shortcut) {
  return std::find(list.begin(), list.end(), shortcut) != list.end();
}

}  // namespace

KeyboardShortcutsController::KeyboardShortcutsController(const ShortcutOverrides& initialOverrides,
                                                         PreferencesStore& store)
    : store_(store) {
  for (const auto& [action, shortcuts] : initialOverrides) {
    auto sanitized = _sanitized(action, shortcuts);
    // A list equal to the factory one must not be stored, because isCustomized and
    // isAtFactoryDefaults judge by presence alone.
    if (!sanitized || *sanitized == action.factoryShortcuts()) continue;
    overrides_.set(action, std::move(*sanitized));
  }
}

// Null means the action takes no changes at all, while an empty list is a valid result. The first
// of several duplicates is kept, so [A, B, A] becomes [A, B].
std::optional<std::vector<AppShortcut>> KeyboardShortcutsController::_sanitized(
    AppAction action, const std::vector<AppShortcut>& shortcuts) {
  if (!action.customizable()) return std::nullopt;
  std::vector<AppShortcut> result;
  for (const auto& shortcut : shortcuts) {
    if (contains(action.lockedShortcuts(), shortcut) || contains(result, shortcut)) continue;
    result.push_back(shortcut);
  }
  return result;
}

std::optional<AppAction> KeyboardShortcutsController::_lockedOwner(
    AppAction action, const AppShortcut& shortcut) const {
  for (AppAction other : AppAction::values()) {
    // Sections that do not overlap may share a shortcut, so their actions are no owners here.
    if (other == action || !action.section().overlaps(other.section())) continue;
    if (contains(other.lockedShortcuts(), shortcut)) return other;
  }
  return std::nullopt;
}

std::optional<AppAction> KeyboardShortcutsController::_customizedOwner(
    AppAction action, const AppShortcut& shortcut) const {
  for (const auto& [other, shortcuts] : overrides_) {
    if (other == action || !action.section().overlaps(other.section())) continue;
    if (contains(shortcuts, shortcut)) return other;
  }
  return std::nullopt;
}

// Filters without touching overrides_, so a default hidden here works again once the override that
// claimed it lets go.
std::vector<AppShortcut> KeyboardShortcutsController::_computeShortcutsFor(AppAction action) const {
  std::vector<AppShortcut> result;
  if (const auto* override = overrides_.find(action)) {
    // A built-in shortcut of another action always wins.
    for (const auto& shortcut : *override) {
      if (!_lockedOwner(action, shortcut)) result.push_back(shortcut);
    }
  } else {
    // The user's explicit choice wins over a default.
    for (const auto& shortcut : action.factoryShortcuts()) {
      if (!_customizedOwner(action, shortcut)) result.push_back(shortcut);
    }
  }
  return result;
}

// The returned reference is valid only until notifyChanged resets the index, so the public lookups
// hand out copies.
const ShortcutIndex& KeyboardShortcutsController::builtIndex() const {
  if (_shortcutIndex) return *_shortcutIndex;
  ShortcutIndex index;
  for (AppAction action : AppAction::values()) {
    auto& effective = index.effective[action.index()];
    effective = _computeShortcutsFor(action);
    auto& all = index.all[action.index()];
    all = effective;
    // Built-in shortcuts go last, so hintFor shows a changeable one first when there is one.
    all.insert(all.end(), action.lockedShortcuts().begin(), action.lockedShortcuts().end());
    for (const auto& shortcut : all) {
      index.actionsByShortcut[shortcut].push_back(action);
      // Viewer shortcuts still count as conflicts through actionsByShortcut, but are left out of
      // dispatch.
      if (!contains(action.viewerShortcuts(), shortcut)) {
        index.dispatchByShortcut[shortcut].push_back(action);
      }
    }
  }
  for (auto& [shortcut, actions] : index.dispatchByShortcut) {
    // Stable sorting keeps catalogue order among equal ranks: A, B and C with ranks 1, 2 and 2 end
    // as B, C, A.
    std::stable_sort(actions.begin(), actions.end(), [](AppAction a, AppAction b) {
      return a.section().dispatchRank() > b.section().dispatchRank();
    });
  }
  _shortcutIndex = std::move(index);
  return *_shortcutIndex;
}

std::vector<AppShortcut> KeyboardShortcutsController::shortcutsFor(AppAction action) const {
  return builtIndex().effective[action.index()];
}

std::vector<AppShortcut> KeyboardShortcutsController::allShortcutsFor(AppAction action) const {
  return builtIndex().all[action.index()];
}

std::vector<AppAction> KeyboardShortcutsController::conflictsFor(
    AppAction action, const AppShortcut& shortcut) const {
  std::vector<AppAction> result;
  const auto& byShortcut = builtIndex().actionsByShortcut;
  auto it = byShortcut.find(shortcut);
  if (it == byShortcut.end()) return result;
  for (AppAction other : it->second) {
    if (other != action && action.section().overlaps(other.section())) result.push_back(other);
  }
  return result;
}

std::vector<AppShortcut> KeyboardShortcutsController::suppressedShortcutsFor(
    AppAction action) const {
  std::vector<AppShortcut> result;
  if (const auto* override = overrides_.find(action)) {
    for (const auto& shortcut : *override) {
      if (_lockedOwner(action, shortcut)) result.push_back(shortcut);
    }
  }
  return result;
}

std::vector<AppAction> KeyboardShortcutsController::actionsDispatchedBy(
    const AppShortcut& shortcut) const {
  const auto& dispatch = builtIndex().dispatchByShortcut;
  auto it = dispatch.find(shortcut);
  return it == dispatch.end() ? std::vector<AppAction>{} : it->second;
}

std::string KeyboardShortcutsController::hintFor(AppAction action, const std::string& label) const {
  const auto& all = builtIndex().all[action.index()];
  if (all.empty()) return label;
  return label + " (" + all.front().label(TargetPlatform::linux_) + ")";
}

Future<Unit> KeyboardShortcutsController::setShortcuts(AppAction action,
                                                       const std::vector<AppShortcut>& shortcuts) {
  auto sanitized = _sanitized(action, shortcuts);
  if (!sanitized) return readyUnit();
  const auto* override = overrides_.find(action);
  // Without an override the comparison uses the working list, not the factory list. If the factory
  // gives [A, B] and another override holds B, the working list is [A]; resetting to [A, B] then
  // counts as a change and takes B back.
  const std::vector<AppShortcut> current = override ? *override : shortcutsFor(action);
  if (*sanitized == current) return readyUnit();
  if (*sanitized == action.factoryShortcuts()) {
    overrides_.erase(action);
    _takeBackFactoryShortcuts(action);
  } else {
    overrides_.set(action, std::move(*sanitized));
  }
  notifyChanged();
  return _save();
}

// An action that returns to its defaults may find them held by overlapping overrides, which would
// still win in _computeShortcutsFor, so they are removed there.
void KeyboardShortcutsController::_takeBackFactoryShortcuts(AppAction action) {
  const auto& taken = action.factoryShortcuts();
  for (AppAction other : overrides_.actions()) {
    if (!action.section().overlaps(other.section())) continue;
    // An earlier step of the recursion may have removed this override already.
    const auto* override = overrides_.find(other);
    if (override == nullptr) continue;
    std::vector<AppShortcut> remaining;
    for (const auto& shortcut : *override) {
      if (!contains(taken, shortcut)) remaining.push_back(shortcut);
    }
    if (remaining.size() == override->size()) continue;
    if (remaining == other.factoryShortcuts()) {
      overrides_.erase(other);
      // This action is back on its defaults too and may need to reclaim them in turn. Each such
      // call follows an erased override, so the recursion ends.
      _takeBackFactoryShortcuts(other);
    } else {
      overrides_.set(other, std::move(remaining));
    }
  }
}

Future<Unit> KeyboardShortcutsController::resetAction(AppAction action) {
  return setShortcuts(action, action.factoryShortcuts());
}

Future<Unit> KeyboardShortcutsController::restoreOverrides(const ShortcutOverrides& overrides) {
  // Starts from nothing, so actions missing from the argument return to their defaults. No
  // shortcuts are taken back, unlike in setShortcuts.
  overrides_.clear();
  for (const auto& [action, shortcuts] : overrides) {
    auto sanitized = _sanitized(action, shortcuts);
    if (!sanitized || *sanitized == action.factoryShortcuts()) continue;
    overrides_.set(action, std::move(*sanitized));
  }
  notifyChanged();
  return _save();
}

Future<Unit> KeyboardShortcutsController::resetToFactoryDefaults() {
  if (overrides_.empty()) return readyUnit();
  return restoreOverrides({});
}

void KeyboardShortcutsController::notifyChanged() {
  // Must precede the notification: listeners run synchronously and would otherwise read the old
  // index.
  _shortcutIndex.reset();
  notifyListeners();
}

}  // namespace vv
