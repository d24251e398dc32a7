#pragma once
// One key combination: a logical key plus the meta, control, alt and shift flags. An immutable
// value with a display label and a stored form (the JSON object kept in the preferences).

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/shortcuts/key_event.h"
#include "app/shortcuts/logical_key.h"
#include "app/shortcuts/target_platform.h"

namespace vv {

class AppShortcut {
 public:
  // `meta` is Super on Linux and Command on Apple systems.
  constexpr explicit AppShortcut(LogicalKey key, KeyboardModifiers modifiers = {})
      : key_(key), modifiers_(modifiers) {}

  constexpr LogicalKey key() const { return key_; }
  constexpr bool meta() const { return modifiers_.meta; }
  constexpr bool control() const { return modifiers_.control; }
  constexpr bool alt() const { return modifiers_.alt; }
  constexpr bool shift() const { return modifiers_.shift; }

  // Same key id and the same four flags.
  bool operator==(const AppShortcut&) const = default;
  size_t hash() const;

  // "Ctrl+Super+Alt+Shift+K" style ("Win" for meta on Windows); "⌃⌥⇧⌘K" on macOS and iOS.
  // Linux when no platform is given.
  std::string label(std::optional<TargetPlatform> platform = std::nullopt) const;
  // Diagnostic text: "AppShortcut(" + the macOS-style label + ")".
  std::string toString() const;

  // Stored form: {"key": <id>, "meta": true, "control": true, "alt": true, "shift": true}, with
  // only the set flags present, in that member order.
  nlohmann::ordered_json toJson() const;
  // Accepts only an object whose "key" is an integer; a flag is set only by the boolean true.
  // Anything else yields nothing (callers skip the entry).
  static std::optional<AppShortcut> fromJson(const nlohmann::ordered_json& json);

  // Only a key-down of a key that is not itself a modifier yields a shortcut; its flags are the
  // keyboard's modifier state at the event.
  static std::optional<AppShortcut> fromKeyEvent(const KeyEvent& event);

 private:
  static std::string _keyLabel(LogicalKey key);
  static bool isModifierKey(LogicalKey key);

  LogicalKey key_;
  KeyboardModifiers modifiers_;
};

}  // namespace vv

template <>
struct std::hash<vv::AppShortcut> {
  size_t operator()(const vv::AppShortcut& shortcut) const noexcept { return shortcut.hash(); }
};
