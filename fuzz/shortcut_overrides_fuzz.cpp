// The stored shortcut overrides: `KeyboardShortcutsController::readInitialOverrides` on any
// stored text, the invariants of what it keeps, the controller's lookups over it, and the round
// trip through the text the controller stores.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/controllers/shortcuts/keyboard_shortcuts_controller.h"
#include "app/controllers/shortcuts/shortcut_overrides.h"
#include "app/models/preference_keys.h"
#include "app/platform/preferences_store.h"
#include "app/shortcuts/app_action.h"
#include "app/shortcuts/app_shortcut.h"
#include "fuzz/fuzz_support.h"

namespace {

using vv::AppAction;
using vv::AppShortcut;
using vv::KeyboardShortcutsController;
using vv::ShortcutOverrides;

// Counts by `==` alone, so the item type needs neither ordering nor hashing. The checks below use
// 0 for absent and 1 for present without a duplicate.
template <class List, class Item>
size_t countOf(const List& list, const Item& item) {
  return static_cast<size_t>(std::count(list.begin(), list.end(), item));
}

void checkShortcut(const AppShortcut& shortcut) {
  VV_FUZZ_CHECK(AppShortcut::fromJson(shortcut.toJson()) == shortcut);
  // Labels are asked for all three platforms, whichever one the fuzzer runs on.
  for (auto platform :
       {vv::TargetPlatform::linux_, vv::TargetPlatform::macOS, vv::TargetPlatform::windows}) {
    VV_FUZZ_CHECK(!shortcut.label(platform).empty());
  }
  VV_FUZZ_CHECK(!shortcut.toString().empty());
}

// What the reader keeps: customizable actions, each once, without their own built-in shortcuts
// and without duplicates.
void checkRead(const ShortcutOverrides& overrides) {
  // Filled in iteration order, so the last check compares the order of `actions()` as well as its
  // content.
  std::vector<AppAction> seen;
  for (const auto& [action, shortcuts] : overrides) {
    VV_FUZZ_CHECK(action.customizable());
    VV_FUZZ_CHECK(countOf(seen, action) == 0);
    seen.push_back(action);
    // Compares addresses: `find` must return the stored list itself, not a copy or another entry's
    // equal list.
    VV_FUZZ_CHECK(overrides.find(action) == &shortcuts);
    for (const auto& shortcut : shortcuts) {
      VV_FUZZ_CHECK(countOf(action.lockedShortcuts(), shortcut) == 0);
      // The shortcut counts itself, so 1 means unique and 2 would be a duplicate.
      VV_FUZZ_CHECK(countOf(shortcuts, shortcut) == 1);
      checkShortcut(shortcut);
    }
  }
  VV_FUZZ_CHECK(overrides.actions() == seen);
}

void checkLookups(const KeyboardShortcutsController& controller) {
  // A local copy, which keeps the pointers from `find` below valid for the whole loop.
  const ShortcutOverrides overrides = controller.overrides();
  for (AppAction action : AppAction::values()) {
    const auto effective = controller.shortcutsFor(action);
    const auto all = controller.allShortcutsFor(action);
    // The effective shortcuts must open the full list in the same order; `all` may go on with
    // more.
    VV_FUZZ_CHECK(std::equal(effective.begin(), effective.end(), all.begin()));
    // `rfind` with position 0 can match only at the start, so this is a prefix test: the hint may
    // add to the label but not change it.
    VV_FUZZ_CHECK(controller.hintFor(action, "Label").rfind("Label", 0) == 0);
    const auto* override = overrides.find(action);
    for (const auto& suppressed : controller.suppressedShortcutsFor(action)) {
      // An action without an override yields null here, so it may have no suppressed shortcuts.
      VV_FUZZ_CHECK(override && countOf(*override, suppressed) == 1);
      VV_FUZZ_CHECK(countOf(effective, suppressed) == 0);
    }
    for (const auto& shortcut : all) {
      VV_FUZZ_CHECK(countOf(controller.conflictsFor(action, shortcut), action) == 0);
      const auto dispatched = controller.actionsDispatchedBy(shortcut);
      // The action's viewer shortcuts are exempt; any other must dispatch the action exactly once.
      if (countOf(action.viewerShortcuts(), shortcut) == 0)
        VV_FUZZ_CHECK(countOf(dispatched, action) == 1);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vv::MemoryPreferencesStore store;
  store.setString(vv::PreferenceKeys::keyboardShortcuts, std::string(vv::fuzz::asText(data, size)));
  // Taken after the setup write, so only writes made by the reader can change it.
  const int writes = store.writeCount;
  const ShortcutOverrides read = KeyboardShortcutsController::readInitialOverrides(store);
  VV_FUZZ_CHECK(store.writeCount == writes);  // reading never writes
  checkRead(read);

  // The controller keeps what differs from the factory shortcuts, in the stored order.
  vv::MemoryPreferencesStore saved;
  KeyboardShortcutsController controller(read, saved);
  ShortcutOverrides expected;
  for (const auto& [action, shortcuts] : read) {
    // An override equal to the factory list is dropped, while an empty list survives if the action
    // has factory shortcuts.
    if (shortcuts != action.factoryShortcuts()) expected.set(action, shortcuts);
  }
  VV_FUZZ_CHECK(controller.overrides() == expected);
  VV_FUZZ_CHECK(controller.isAtFactoryDefaults() == expected.empty());
  checkLookups(controller);
  for (const auto& notice : controller.takeNewUpdateNotices()) VV_FUZZ_CHECK(!notice.id().empty());

  // What the controller stores reads back as the same overrides.
  controller.restoreOverrides(expected);
  // With no overrides the key must be absent, and the next check then needs a missing key to read
  // as no overrides.
  VV_FUZZ_CHECK(saved.containsKey(vv::PreferenceKeys::keyboardShortcuts) == !expected.empty());
  VV_FUZZ_CHECK(KeyboardShortcutsController::readInitialOverrides(saved) == expected);
  return 0;
}
