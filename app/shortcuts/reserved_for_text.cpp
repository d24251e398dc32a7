/*
 * Decides from the key and modifiers alone whether a focused text field keeps a combination; the
 * rules run in order and the first match wins.
 */
#include "app/shortcuts/reserved_for_text.h"

#include <array>
#include <cstdint>

namespace vv {
namespace {

namespace k = LogicalKeys;

constexpr std::array<LogicalKey, 10> kTextEditingKeys{
    k::arrowLeft, k::arrowRight, k::arrowUp,  k::arrowDown, k::home,
    k::end,       k::pageUp,     k::pageDown, k::backspace, k::del};

// Lower case, since a key's id is its unshifted character; Ctrl+Shift+Z therefore matches z as
// well.
constexpr std::array<LogicalKey, 6> kClipboardKeys{k::character('a'), k::character('c'),
                                                   k::character('v'), k::character('x'),
                                                   k::character('y'), k::character('z')};

template <size_t N>
bool isOneOf(LogicalKey key, const std::array<LogicalKey, N>& keys) {
  for (const auto& candidate : keys) {
    if (candidate == key) return true;
  }
  return false;
}

}  // namespace

bool isReservedForText(const AppShortcut& shortcut) {
  if (isOneOf(shortcut.key(), kTextEditingKeys)) return true;
  // The key is not examined here, so F5 or Escape without modifiers counts as reserved too.
  if (!shortcut.control() && !shortcut.alt() && !shortcut.meta()) return true;
  if (shortcut.control() && shortcut.alt()) return true;
  return shortcut.control() && !shortcut.alt() && isOneOf(shortcut.key(), kClipboardKeys);
}

}  // namespace vv
