/*
 * Hands views the shared shortcuts controller through a scope pointer that may be null, and each
 * static function treats null differently: maybeOf passes it on, of throws, and hintFor falls back
 * to the plain label.
 */
#include "app/controllers/shortcuts/keyboard_shortcuts_scope.h"

#include <stdexcept>

namespace vv {

KeyboardShortcutsController* KeyboardShortcutsScope::maybeOf(const KeyboardShortcutsScope* scope) {
  // The pointer is borrowed; the caller must not delete it.
  return scope != nullptr ? &scope->controller_ : nullptr;
}

KeyboardShortcutsController& KeyboardShortcutsScope::of(const KeyboardShortcutsScope* scope) {
  if (scope == nullptr) {
    throw std::logic_error(
        "KeyboardShortcutsScope.of() called with a context that does not contain a "
        "KeyboardShortcutsScope.\n"
        "The requesting view must lie below the KeyboardShortcutsScope that the application root "
        "installs at start-up.");
  }
  return scope->controller_;
}

std::string KeyboardShortcutsScope::hintFor(const KeyboardShortcutsScope* scope, AppAction action,
                                            const std::string& label) {
  return scope != nullptr ? scope->controller_.hintFor(action, label) : label;
}

}  // namespace vv
