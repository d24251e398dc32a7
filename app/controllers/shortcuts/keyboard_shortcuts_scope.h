#pragma once
// Makes the one shortcuts controller reachable from the views below the application root. The
// root installs a scope; a view's context carries the nearest scope above it (null when there is
// none). Views that read the controller also listen to it and rebuild when it notifies.

#include <string>

#include "app/controllers/shortcuts/keyboard_shortcuts_controller.h"

namespace vv {

class KeyboardShortcutsScope {
 public:
  // The scope does not own the controller; the application root does, and outlives the scope.
  explicit KeyboardShortcutsScope(KeyboardShortcutsController& controller)
      : controller_(controller) {}

  KeyboardShortcutsController& controller() const { return controller_; }

  // The controller of `scope`, or null without a scope.
  static KeyboardShortcutsController* maybeOf(const KeyboardShortcutsScope* scope);
  // The controller of `scope`; without a scope a programming error (std::logic_error).
  static KeyboardShortcutsController& of(const KeyboardShortcutsScope* scope);
  // The controller's hint; `label` unchanged without a scope.
  static std::string hintFor(const KeyboardShortcutsScope* scope, AppAction action,
                             const std::string& label);

 private:
  KeyboardShortcutsController& controller_;
};

}  // namespace vv
