#pragma once
// A collision between a changed default or built-in shortcut and the user's own shortcuts, found
// after an upgrade. An immutable value.

#include <cstddef>
#include <string>

#include "app/shortcuts/app_action.h"
#include "app/shortcuts/app_shortcut.h"

namespace vv {

class ShortcutUpdateNotice {
 public:
  // blocked true: the shortcut the user gave `action` is now built into `otherAction` and no longer
  // works for `action`. blocked false: `action` has the shortcut as a new default, but the user had
  // given it to `otherAction`, which keeps it.
  ShortcutUpdateNotice(AppShortcut shortcut, AppAction otherAction, AppAction action, bool blocked)
      : shortcut_(shortcut), otherAction_(otherAction), action_(action), blocked_(blocked) {}

  const AppShortcut& shortcut() const { return shortcut_; }
  AppAction otherAction() const { return otherAction_; }
  AppAction action() const { return action_; }
  bool blocked() const { return blocked_; }

  // "<action id>|<other action id>|<compact JSON of the shortcut's stored form>"; stored once the
  // notice has been shown.
  std::string id() const;

  // Equal ids and the same `blocked`.
  bool operator==(const ShortcutUpdateNotice& other) const;
  size_t hash() const;

 private:
  AppShortcut shortcut_;
  AppAction otherAction_;
  AppAction action_;
  bool blocked_;
};

}  // namespace vv

template <>
struct std::hash<vv::ShortcutUpdateNotice> {
  size_t operator()(const vv::ShortcutUpdateNotice& notice) const noexcept { return notice.hash(); }
};
