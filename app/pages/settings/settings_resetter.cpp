/*
 * Decides which settings groups are at their defaults, resets them, and builds the undo for a
 * single reset. reset copies the group's current values into an undo closure before it calls
 * resetGroup, and hands the closure over when that future succeeds. resetAll works through the
 * groups in sequence: resetFrom starts one reset, whose completion calls resetFrom again, with the
 * progress kept in a shared ResetAllRun. The closures refer to the controllers, which must
 * therefore outlive them.
 */
#include "app/pages/settings/settings_resetter.h"

#include <exception>
#include <memory>

namespace vv {
namespace {

// Runs `undo` only while `atDefaults` still holds.
SettingsResetter::UndoOperation guardedUndo(std::function<bool()> atDefaults,
                                            std::function<Future<Unit>()> undo) {
  return [atDefaults = std::move(atDefaults), undo = std::move(undo)] {
    // If the user resets General and then turns dark mode on, the mode is no longer system, so a
    // late undo completes at once and changes nothing.
    if (!atDefaults()) return readyUnit();
    return undo();
  };
}

// Progress of one resetAll. The pending completion callback holds it through a shared_ptr, so it
// lives until the last step has run.
struct ResetAllRun {
  explicit ResetAllRun(SettingsResetter resetter) : resetter(resetter) {}
  SettingsResetter resetter;
  size_t next = 0;
  std::exception_ptr firstError;
  Promise<Unit> promise;
};

// Skips groups already at their defaults, starts one reset and returns; the completion comes back
// here for the rest. If only groups 1 and 4 differ, the first call stops at 1 with next at 2, the
// second at 4 with next at 5, and the third leaves the loop and settles the promise.
void resetFrom(const std::shared_ptr<ResetAllRun>& run) {
  while (run->next < kSettingsGroups.size()) {
    // next moves on before the reset starts, so a failed group is not tried again when the
    // callback re-enters.
    const SettingsGroup group = kSettingsGroups[run->next++];
    if (run->resetter.isAtFactoryDefaults(group)) continue;
    run->resetter.reset(group).whenDone([run](const Future<SettingsResetter::UndoOperation>& done) {
      if (done.hasError() && !run->firstError) run->firstError = done.error();
      resetFrom(run);
    });
    return;
  }
  if (run->firstError) {
    run->promise.reject(run->firstError);
  } else {
    run->promise.resolve(Unit{});
  }
}

}  // namespace

std::array<ChangeNotifier*, 5> SettingsResetter::notifiers() const {
  return {&controllers_.theme, &controllers_.pdfNavigation, &controllers_.webResources,
          &controllers_.resourcesMenu, &controllers_.keyboardShortcuts};
}

bool SettingsResetter::isAtFactoryDefaults(SettingsGroup group) const {
  // These values have to agree with what each controller's resetToFactoryDefaults sets. If one
  // differed, its group would still count as changed after a reset and guardedUndo would refuse to
  // restore it.
  switch (group) {
    case SettingsGroup::general:
      return controllers_.theme.mode() == ThemeMode::system;
    case SettingsGroup::pdfNavigation: {
      const auto& pdf = controllers_.pdfNavigation;
      return pdf.defaultTab() == PdfNavigationTabId::tableOfContent &&
             pdf.defaultPageDistribution() == PdfPageDistribution::verticalSingle &&
             pdf.pageNumberOverlayVisible();
    }
    case SettingsGroup::webResources:
      return !controllers_.webResources.playVideosInFullScreen();
    case SettingsGroup::resourcesMenu:
      return !controllers_.resourcesMenu.showOpenLogsFolder();
    case SettingsGroup::keyboard:
      return controllers_.keyboardShortcuts.isAtFactoryDefaults();
  }
  return true;
}

bool SettingsResetter::isEverythingAtFactoryDefaults() const {
  for (SettingsGroup group : kSettingsGroups) {
    if (!isAtFactoryDefaults(group)) return false;
  }
  return true;
}

Future<SettingsResetter::UndoOperation> SettingsResetter::reset(SettingsGroup group) const {
  // A copy instead of `this`, so the check inside the undo still works after this resetter is
  // gone.
  const SettingsResetter self = *this;
  auto atDefaults = [self, group] { return self.isAtFactoryDefaults(group); };
  UndoOperation undo;
  switch (group) {
    case SettingsGroup::general: {
      const ThemeMode mode = controllers_.theme.mode();
      ThemeController& theme = controllers_.theme;
      undo = guardedUndo(atDefaults, [&theme, mode] {
        // setDarkMode takes only dark or light and cannot express system, but a group that was
        // already on system has nothing to restore.
        if (mode == ThemeMode::system) return readyUnit();
        return theme.setDarkMode(mode == ThemeMode::dark);
      });
      break;
    }
    case SettingsGroup::pdfNavigation: {
      PdfNavigationSettingsController& pdf = controllers_.pdfNavigation;
      const auto tab = pdf.defaultTab();
      const auto distribution = pdf.defaultPageDistribution();
      const bool overlay = pdf.pageNumberOverlayVisible();
      undo = guardedUndo(atDefaults, [&pdf, tab, distribution, overlay] {
        return pdf.restore(distribution, tab, overlay);
      });
      break;
    }
    case SettingsGroup::webResources: {
      WebResourcesSettingsController& web = controllers_.webResources;
      const bool value = web.playVideosInFullScreen();
      undo = guardedUndo(atDefaults, [&web, value] { return web.setPlayVideosInFullScreen(value); });
      break;
    }
    case SettingsGroup::resourcesMenu: {
      ResourcesMenuSettingsController& menu = controllers_.resourcesMenu;
      const bool value = menu.showOpenLogsFolder();
      undo = guardedUndo(atDefaults, [&menu, value] { return menu.setShowOpenLogsFolder(value); });
      break;
    }
    case SettingsGroup::keyboard: {
      KeyboardShortcutsController& shortcuts = controllers_.keyboardShortcuts;
      const ShortcutOverrides overrides = shortcuts.overrides();
      undo = guardedUndo(atDefaults, [&shortcuts, overrides] {
        return shortcuts.restoreOverrides(overrides);
      });
      break;
    }
  }
  // Has to follow the switch: once the reset has begun, the controllers may already report the
  // defaults and the old values would be lost.
  return resetGroup(group).chain(
      [undo](const Unit&) { return Future<UndoOperation>::ready(undo); });
}

Future<Unit> SettingsResetter::resetGroup(SettingsGroup group) const {
  switch (group) {
    case SettingsGroup::general:
      return controllers_.theme.resetToFactoryDefaults();
    case SettingsGroup::pdfNavigation:
      return controllers_.pdfNavigation.resetToFactoryDefaults();
    case SettingsGroup::webResources:
      return controllers_.webResources.resetToFactoryDefaults();
    case SettingsGroup::resourcesMenu:
      return controllers_.resourcesMenu.resetToFactoryDefaults();
    case SettingsGroup::keyboard:
      return controllers_.keyboardShortcuts.resetToFactoryDefaults();
  }
  return readyUnit();
}

Future<Unit> SettingsResetter::resetAll() const {
  auto run = std::make_shared<ResetAllRun>(*this);
  auto result = run->promise.future();
  // With every group at its defaults this settles the promise before returning, so the caller gets
  // a completed future.
  resetFrom(run);
  return result;
}

}  // namespace vv
