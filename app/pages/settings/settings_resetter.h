#pragma once
// SettingsResetter: which settings groups are at their factory defaults, the reset of one group
// with an undo, and the reset of everything (GTK-free). It holds the five controllers that the
// application root owns; a copy is cheap and refers to the same controllers. UI thread only.

#include <array>
#include <functional>

#include "app/controllers/settings/pdf_navigation_settings_controller.h"
#include "app/controllers/settings/resources_menu_settings_controller.h"
#include "app/controllers/settings/theme_controller.h"
#include "app/controllers/settings/web_resources_settings_controller.h"
#include "app/controllers/shortcuts/keyboard_shortcuts_controller.h"
#include "app/pages/settings/settings_group.h"
#include "base/change_notifier.h"
#include "base/future.h"

namespace vv {

// The controllers behind the settings page. Not owned; they outlive every user.
struct SettingsControllers {
  ThemeController& theme;
  PdfNavigationSettingsController& pdfNavigation;
  WebResourcesSettingsController& webResources;
  ResourcesMenuSettingsController& resourcesMenu;
  KeyboardShortcutsController& keyboardShortcuts;
};

class SettingsResetter {
 public:
  // Puts the group's remembered values back, only while the group is still at its factory
  // defaults (a change made after the reset wins); completes when the store has written.
  using UndoOperation = std::function<Future<Unit>()>;

  explicit SettingsResetter(SettingsControllers controllers) : controllers_(controllers) {}

  const SettingsControllers& controllers() const { return controllers_; }
  // The five controllers, for views that follow the defaults state.
  std::array<ChangeNotifier*, 5> notifiers() const;

  bool isAtFactoryDefaults(SettingsGroup group) const;
  bool isEverythingAtFactoryDefaults() const;

  // Remembers the group's values, resets it and completes with the undo once the reset has been
  // written (a failed write fails the future; the values stay reset in memory).
  Future<UndoOperation> reset(SettingsGroup group) const;
  // Each group in page order that is not at its defaults, one after another, without an undo. A
  // failed write does not stop the others; the future fails with the first failure.
  Future<Unit> resetAll() const;

 private:
  Future<Unit> resetGroup(SettingsGroup group) const;

  SettingsControllers controllers_;
};

}  // namespace vv
