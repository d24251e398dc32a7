#pragma once
// The user's keyboard shortcut changes ("overrides") on top of the action catalogue: persistence,
// conflict rules, lookups in both directions, hints for tooltips and the notices shown after an
// upgrade changed defaults that collide with the user's changes.
//
// Invariants of the overrides: an action is present only when it is customizable and its list
// differs from its factory shortcuts; a list never holds one of the action's own built-in
// shortcuts nor a duplicate. An empty list is a valid override (every default removed).
//
// UI thread only. Every change notifies listeners once and then writes the store; the returned
// future completes when that write completes (a failed write fails it; the change stays).

#include <optional>
#include <string>
#include <vector>

#include "app/controllers/shortcuts/shortcut_index.h"
#include "app/controllers/shortcuts/shortcut_overrides.h"
#include "app/controllers/shortcuts/shortcut_update_notice.h"
#include "app/platform/preferences_store.h"
#include "app/shortcuts/app_action.h"
#include "app/shortcuts/app_shortcut.h"
#include "app/shortcuts/shortcut_lookup.h"
#include "base/change_notifier.h"
#include "base/future.h"

namespace vv {

class KeyboardShortcutsController : public ChangeNotifier, public ShortcutLookup {
 public:
  // Keeps the entries of customizable actions, sanitised; entries equal to an action's factory
  // shortcuts are no overrides and are left out. `store` must outlive the controller.
  KeyboardShortcutsController(const ShortcutOverrides& initialOverrides, PreferencesStore& store);

  // The stored overrides, read at start-up. Tolerant: a value that is not JSON, not an object,
  // unknown ids, non-array values and malformed shortcuts are skipped. Never writes.
  static ShortcutOverrides readInitialOverrides(const PreferencesStore& store);

  ShortcutOverrides overrides() const { return overrides_; }
  bool isAtFactoryDefaults() const { return overrides_.empty(); }
  bool isCustomized(AppAction action) const { return overrides_.contains(action); }

  // The action's changeable shortcuts as they work now.
  std::vector<AppShortcut> shortcutsFor(AppAction action) const;
  // shortcutsFor followed by the action's built-in shortcuts.
  std::vector<AppShortcut> allShortcutsFor(AppAction action) const;
  // The other actions (catalogue order) in overlapping sections whose all-shortcuts contain it.
  std::vector<AppAction> conflictsFor(AppAction action, const AppShortcut& shortcut) const;
  // The shortcuts of the action's override that another action has built in: stored, not working.
  std::vector<AppShortcut> suppressedShortcutsFor(AppAction action) const;
  // The actions a key press of `shortcut` may run, most specific section first.
  std::vector<AppAction> actionsDispatchedBy(const AppShortcut& shortcut) const override;
  // `label`, plus " (<Linux label of the first of allShortcutsFor>)" when the action has one.
  std::string hintFor(AppAction action, const std::string& label) const;

  // Does nothing for an action that is not customizable or when the list is unchanged. Giving an
  // action back exactly its factory shortcuts removes its override and takes those shortcuts back
  // from the overrides of overlapping actions.
  Future<Unit> setShortcuts(AppAction action, const std::vector<AppShortcut>& shortcuts);
  Future<Unit> resetAction(AppAction action);
  // Replaces every override (the settings reset's undo).
  Future<Unit> restoreOverrides(const ShortcutOverrides& overrides);
  // Removes every override; without overrides nothing happens (no notification, no write).
  Future<Unit> resetToFactoryDefaults();

  // The update notices not seen before, in catalogue order; records the current set as seen
  // (without waiting for that write).
  std::vector<ShortcutUpdateNotice> takeNewUpdateNotices();

 private:
  static std::optional<std::vector<AppShortcut>> _sanitized(
      AppAction action, const std::vector<AppShortcut>& shortcuts);
  std::optional<AppAction> _lockedOwner(AppAction action, const AppShortcut& shortcut) const;
  std::optional<AppAction> _customizedOwner(AppAction action, const AppShortcut& shortcut) const;
  std::vector<AppShortcut> _computeShortcutsFor(AppAction action) const;
  void _takeBackFactoryShortcuts(AppAction action);
  std::vector<ShortcutUpdateNotice> _updateNotices() const;
  const ShortcutIndex& builtIndex() const;
  void notifyChanged();
  Future<Unit> _save();

  PreferencesStore& store_;
  ShortcutOverrides overrides_;
  // Built on first use, dropped on every change.
  mutable std::optional<ShortcutIndex> _shortcutIndex;
};

}  // namespace vv
