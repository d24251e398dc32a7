/*
 * Turns a key combination into display text, a hash and JSON, and creates one from JSON or a key
 * event. Labels join the modifier names with a key label taken from a table first and from the key
 * itself otherwise. The two creating functions return nothing for input they can't use instead of
 * throwing.
 */
#include "app/shortcuts/app_shortcut.h"

#include <glib.h>

#include <array>
#include <vector>

namespace vv {
namespace {

struct SpecialKeyLabel {
  LogicalKey key;
  const char* label;
};

// Keys whose toolkit label is a name rather than what users expect to read on a chip.
constexpr std::array<SpecialKeyLabel, 14> kSpecialKeyLabels{{
    {LogicalKeys::arrowLeft, "←"},
    {LogicalKeys::arrowRight, "→"},
    {LogicalKeys::arrowUp, "↑"},
    {LogicalKeys::arrowDown, "↓"},
    {LogicalKeys::space, "Space"},
    {LogicalKeys::escape, "Esc"},
    {LogicalKeys::enter, "Enter"},
    {LogicalKeys::tab, "Tab"},
    {LogicalKeys::backspace, "Backspace"},
    {LogicalKeys::del, "Delete"},
    {LogicalKeys::pageUp, "Page Up"},
    {LogicalKeys::pageDown, "Page Down"},
    {LogicalKeys::home, "Home"},
    {LogicalKeys::end, "End"},
}};

// Lists the sided and the unsided variants, since a key event may carry either. Caps Lock and Fn
// are included although they have no flag in a shortcut.
constexpr std::array<LogicalKey, 14> kModifierKeys{{
    LogicalKeys::shift,
    LogicalKeys::shiftLeft,
    LogicalKeys::shiftRight,
    LogicalKeys::control,
    LogicalKeys::controlLeft,
    LogicalKeys::controlRight,
    LogicalKeys::alt,
    LogicalKeys::altLeft,
    LogicalKeys::altRight,
    LogicalKeys::meta,
    LogicalKeys::metaLeft,
    LogicalKeys::metaRight,
    LogicalKeys::capsLock,
    LogicalKeys::fn,
}};

// GLib returns a newly allocated string, which must be released with `g_free` once copied. The
// mapping handles UTF-8 and may change the length, as when "ß" becomes "SS".
std::string upperCase(const std::string& text) {
  gchar* upper = g_utf8_strup(text.c_str(), static_cast<gssize>(text.size()));
  std::string result(upper);
  g_free(upper);
  return result;
}

}  // namespace

// Folds the flags in one by one, so their position counts: from key hash h, Shift alone gives
// h·31⁴ + 1 and Meta alone h·31⁴ + 29791. It uses the same key and flags as the equality operator,
// so equal shortcuts hash equally.
size_t AppShortcut::hash() const {
  size_t h = std::hash<LogicalKey>()(key_);
  auto mix = [&h](bool flag) { h = h * 31 + (flag ? 1 : 0); };
  mix(modifiers_.meta);
  mix(modifiers_.control);
  mix(modifiers_.alt);
  mix(modifiers_.shift);
  return h;
}

std::string AppShortcut::_keyLabel(LogicalKey key) {
  for (const auto& special : kSpecialKeyLabels) {
    if (special.key == key) return special.label;
  }
  std::string label = upperCase(key.keyLabel());
  // A key without a label shows as "?", so a chip is not left with modifiers alone.
  return label.empty() ? "?" : label;
}

bool AppShortcut::isModifierKey(LogicalKey key) {
  for (const auto& modifier : kModifierKeys) {
    if (modifier == key) return true;
  }
  return false;
}

// The two styles differ in order as well as in symbols. Meta, Shift and K give "⇧⌘K" on macOS,
// where Meta comes last, and "Super+Shift+K" on Linux, where it comes before Alt and Shift.
std::string AppShortcut::label(std::optional<TargetPlatform> platform) const {
  const TargetPlatform target = platform.value_or(TargetPlatform::linux_);
  if (target == TargetPlatform::macOS || target == TargetPlatform::iOS) {
    std::string text;
    if (control()) text += "⌃";
    if (alt()) text += "⌥";
    if (shift()) text += "⇧";
    if (meta()) text += "⌘";
    return text + _keyLabel(key_);
  }
  std::vector<std::string> parts;
  if (control()) parts.push_back("Ctrl");
  if (meta()) parts.push_back(target == TargetPlatform::windows ? "Win" : "Super");
  if (alt()) parts.push_back("Alt");
  if (shift()) parts.push_back("Shift");
  parts.push_back(_keyLabel(key_));
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += "+";
    text += parts[i];
  }
  return text;
}

// The platform is fixed, so the text is the same wherever it is produced.
std::string AppShortcut::toString() const {
  return "AppShortcut(" + label(TargetPlatform::macOS) + ")";
}

// The ordered JSON type keeps insertion order, so these statements set the member order.
nlohmann::ordered_json AppShortcut::toJson() const {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["key"] = key_.keyId();
  if (meta()) json["meta"] = true;
  if (control()) json["control"] = true;
  if (alt()) json["alt"] = true;
  if (shift()) json["shift"] = true;
  return json;
}

std::optional<AppShortcut> AppShortcut::fromJson(const nlohmann::ordered_json& json) {
  if (!json.is_object()) return std::nullopt;
  auto key = json.find("key");
  // The type check comes before `get` below, so a string, a fraction or a missing key rejects the
  // entry.
  if (key == json.end() || !key->is_number_integer()) return std::nullopt;
  // A missing or non-boolean flag reads as false and does not reject the entry: `"shift": 1`
  // leaves Shift unset.
  auto flag = [&json](const char* name) {
    auto member = json.find(name);
    return member != json.end() && member->is_boolean() && member->get<bool>();
  };
  return AppShortcut(LogicalKey::findKeyByKeyId(key->get<LogicalKey::Id>()),
                     {.meta = flag("meta"),
                      .control = flag("control"),
                      .alt = flag("alt"),
                      .shift = flag("shift")});
}

std::optional<AppShortcut> AppShortcut::fromKeyEvent(const KeyEvent& event) {
  // Repeats and releases are dropped too. Pressing Ctrl and then K yields nothing for Ctrl and one
  // shortcut for K, with Ctrl among its modifiers.
  if (event.type != KeyEventType::down || isModifierKey(event.key)) return std::nullopt;
  return AppShortcut(event.key, event.modifiers);
}

}  // namespace vv
