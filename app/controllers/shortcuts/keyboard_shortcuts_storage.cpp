// The stored form of the overrides and the update notices of KeyboardShortcutsController.

#include <algorithm>
#include <exception>

#include "app/controllers/shortcuts/keyboard_shortcuts_controller.h"
#include "app/models/preference_keys.h"
#include "app/platform/bounded_json.h"
#include "app/services/log/app_log_service.h"
#include "base/error_text.h"

namespace vv {

using json = nlohmann::ordered_json;

// Salvages what it can, so damage costs only the part it touches: absent or unparsable text gives
// an empty result, an unknown id or a non-array value drops that action, and an unreadable element
// drops that one shortcut.
ShortcutOverrides KeyboardShortcutsController::readInitialOverrides(const PreferencesStore& store) {
  ShortcutOverrides result;
  const auto text = store.getString(PreferenceKeys::keyboardShortcuts);
  if (!text) return result;
  // Stored as {id: [shortcut objects]}: three levels; anything nested deeper is damaged.
  constexpr int kMaxStoredDepth = 8;
  const auto parsed = parseBoundedJson<json>(*text, kMaxStoredDepth);
  if (!parsed || !parsed->is_object()) return result;
  for (const auto& [name, value] : parsed->items()) {
    const auto action = AppAction::fromId(name);
    if (!action || !value.is_array()) continue;
    std::vector<AppShortcut> shortcuts;
    for (const auto& element : value) {
      if (auto shortcut = AppShortcut::fromJson(element)) shortcuts.push_back(*shortcut);
    }
    // May yield no list at all; the action then stays without an override, which _updateNotices()
    // treats as still using its factory shortcuts.
    auto sanitized = _sanitized(*action, shortcuts);
    if (!sanitized) continue;
    result.set(*action, std::move(*sanitized));
  }
  return result;
}

Future<Unit> KeyboardShortcutsController::_save() {
  // Having no overrides is stored as an absent key, which readInitialOverrides() turns back into
  // an empty result.
  if (overrides_.empty()) return store_.remove(PreferenceKeys::keyboardShortcuts);
  json object = json::object();
  for (const auto& [action, shortcuts] : overrides_) {
    json list = json::array();
    for (const auto& shortcut : shortcuts) list.push_back(shortcut.toJson());
    // ordered_json keeps insertion order, so the actions are written in the order of the
    // overrides. An empty list is written as [], which is not the same as leaving the action out.
    object[action.id()] = std::move(list);
  }
  return store_.setString(PreferenceKeys::keyboardShortcuts, object.dump());
}

std::vector<ShortcutUpdateNotice> KeyboardShortcutsController::_updateNotices() const {
  std::vector<ShortcutUpdateNotice> notices;
  for (AppAction action : AppAction::values()) {
    // An override hides the factory list even when it is empty, so each action is checked on one
    // side only: its own shortcuts against locked owners, or its factory shortcuts against
    // customized ones.
    if (const auto* override = overrides_.find(action)) {
      for (const auto& shortcut : *override) {
        if (auto owner = _lockedOwner(action, shortcut)) {
          notices.emplace_back(shortcut, *owner, action, /*blocked=*/true);
        }
      }
    } else {
      for (const auto& shortcut : action.factoryShortcuts()) {
        if (auto owner = _customizedOwner(action, shortcut)) {
          notices.emplace_back(shortcut, *owner, action, /*blocked=*/false);
        }
      }
    }
  }
  return notices;
}

std::vector<ShortcutUpdateNotice> KeyboardShortcutsController::takeNewUpdateNotices() {
  const auto notices = _updateNotices();
  std::vector<std::string> ids;
  ids.reserve(notices.size());
  for (const auto& notice : notices) ids.push_back(notice.id());

  const auto seen = store_.getStringList(PreferenceKeys::keyboardShortcutsNotified)
                        .value_or(std::vector<std::string>{});
  // The stored list is replaced, not extended. With a and b stored and only b still current, [b]
  // is written, so a counts as new if it ever returns.
  if (ids != seen) {
    store_.setStringList(PreferenceKeys::keyboardShortcutsNotified, ids)
        .then({}, [](std::exception_ptr error) {
          AppLogService::instance().log(
              "KeyboardShortcutsController: storing the seen shortcut notices failed: " +
              errorText(error));
        });
  }
  std::vector<ShortcutUpdateNotice> fresh;
  for (size_t i = 0; i < notices.size(); ++i) {
    // Compares with the list read before the write above; ids[i] belongs to notices[i].
    if (std::find(seen.begin(), seen.end(), ids[i]) == seen.end()) fresh.push_back(notices[i]);
  }
  return fresh;
}

}  // namespace vv
