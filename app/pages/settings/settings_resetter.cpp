#include "app/pages/settings/settings_resetter.h"

#include <exception>
#include <memory>

namespace vv {
namespace {

// Runs `undo` only while `atDefaults` still holds.
SettingsResetter::UndoOperation guardedUndo(std::function<bool()> atDefaults,
                                            std::function<Future<Unit>()> undo) {
  return [atDefaults = std::move(atDefaults), undo = std::move(undo)] {
    if (!atDefaults()) return readyUnit();
    return undo();
  };
}

struct ResetAllRun {
  explicit ResetAllRun(SettingsResetter resetter) : resetter(resetter) {}
  SettingsResetter resetter;
  size_t next = 0;
  std::exception_ptr firstError;
  Promise<Unit> promise;
};

void resetFrom(const std::shared_ptr<ResetAllRun>& run) {
  while (run->next < kSettingsGroups.size()) {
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
  return {&_controllers.theme, &_controllers.pdfNavigation, &_controllers.webResources,
          &_controllers.resourcesMenu, &_controllers.keyboardShortcuts};
}

bool SettingsResetter::isAtFactoryDefaults(SettingsGroup group) const {
  switch (group) {
    case SettingsGroup::general:
      return _controllers.theme.mode() == ThemeMode::system;
    case SettingsGroup::pdfNavigation: {
      const auto& pdf = _controllers.pdfNavigation;
      return pdf.defaultTab() == PdfNavigationTabId::tableOfContent &&
             pdf.defaultPageDistribution() == PdfPageDistribution::verticalSingle &&
             pdf.pageNumberOverlayVisible();
    }
    case SettingsGroup::webResources:
      return !_controllers.webResources.playVideosInFullScreen();
    case SettingsGroup::resourcesMenu:
      return !_controllers.resourcesMenu.showOpenLogsFolder();
    case SettingsGroup::keyboard:
      return _controllers.keyboardShortcuts.isAtFactoryDefaults();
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
  const SettingsResetter self = *this;
  auto atDefaults = [self, group] { return self.isAtFactoryDefaults(group); };
  UndoOperation undo;
  switch (group) {
    case SettingsGroup::general: {
      const ThemeMode mode = _controllers.theme.mode();
      ThemeController& theme = _controllers.theme;
      undo = guardedUndo(atDefaults, [&theme, mode] {
        if (mode == ThemeMode::system) return readyUnit();
        return theme.setDarkMode(mode == ThemeMode::dark);
      });
      break;
    }
    case SettingsGroup::pdfNavigation: {
      PdfNavigationSettingsController& pdf = _controllers.pdfNavigation;
      const auto tab = pdf.defaultTab();
      const auto distribution = pdf.defaultPageDistribution();
      const bool overlay = pdf.pageNumberOverlayVisible();
      undo = guardedUndo(atDefaults, [&pdf, tab, distribution, overlay] {
        return pdf.restore(distribution, tab, overlay);
      });
      break;
    }
    case SettingsGroup::webResources: {
      WebResourcesSettingsController& web = _controllers.webResources;
      const bool value = web.playVideosInFullScreen();
      undo = guardedUndo(atDefaults, [&web, value] { return web.setPlayVideosInFullScreen(value); });
      break;
    }
    case SettingsGroup::resourcesMenu: {
      ResourcesMenuSettingsController& menu = _controllers.resourcesMenu;
      const bool value = menu.showOpenLogsFolder();
      undo = guardedUndo(atDefaults, [&menu, value] { return menu.setShowOpenLogsFolder(value); });
      break;
    }
    case SettingsGroup::keyboard: {
      KeyboardShortcutsController& shortcuts = _controllers.keyboardShortcuts;
      const ShortcutOverrides overrides = shortcuts.overrides();
      undo = guardedUndo(atDefaults, [&shortcuts, overrides] {
        return shortcuts.restoreOverrides(overrides);
      });
      break;
    }
  }
  return _resetGroup(group).chain(
      [undo](const Unit&) { return Future<UndoOperation>::ready(undo); });
}

Future<Unit> SettingsResetter::_resetGroup(SettingsGroup group) const {
  switch (group) {
    case SettingsGroup::general:
      return _controllers.theme.resetToFactoryDefaults();
    case SettingsGroup::pdfNavigation:
      return _controllers.pdfNavigation.resetToFactoryDefaults();
    case SettingsGroup::webResources:
      return _controllers.webResources.resetToFactoryDefaults();
    case SettingsGroup::resourcesMenu:
      return _controllers.resourcesMenu.resetToFactoryDefaults();
    case SettingsGroup::keyboard:
      return _controllers.keyboardShortcuts.resetToFactoryDefaults();
  }
  return readyUnit();
}

Future<Unit> SettingsResetter::resetAll() const {
  auto run = std::make_shared<ResetAllRun>(*this);
  auto result = run->promise.future();
  resetFrom(run);
  return result;
}

}  // namespace vv
