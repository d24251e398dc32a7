#include "app/controllers/settings/pdf_navigation_settings_controller.h"

#include <string>

#include "app/models/preference_keys.h"

namespace vv {

PdfNavigationSettingsController::PdfNavigationSettingsController(
    PdfNavigationTabId defaultTab, PdfPageDistribution defaultPageDistribution,
    bool pageNumberOverlayVisible, DefaultTabApplier applyDefaultTab,
    DefaultPageDistributionApplier applyDefaultPageDistribution, PreferencesStore& store)
    : _defaultTab(defaultTab),
      _defaultPageDistribution(defaultPageDistribution),
      _pageNumberOverlayVisible(pageNumberOverlayVisible),
      _applyDefaultTab(std::move(applyDefaultTab)),
      _applyDefaultPageDistribution(std::move(applyDefaultPageDistribution)),
      _store(store) {}

PdfNavigationTabId PdfNavigationSettingsController::readInitialDefaultTab(
    const PreferencesStore& store) {
  const auto stored = store.getString(PreferenceKeys::pdfNavigationDefaultTab);
  if (!stored) return PdfNavigationTabId::tableOfContent;
  return pdfNavigationTabIdFromStored(std::string_view(*stored));
}

PdfPageDistribution PdfNavigationSettingsController::readInitialDefaultPageDistribution(
    const PreferencesStore& store) {
  const auto stored = store.getString(PreferenceKeys::pdfNavigationDefaultPageDistribution);
  if (!stored) return PdfPageDistribution::verticalSingle;
  return pdfPageDistributionFromStored(std::string_view(*stored));
}

bool PdfNavigationSettingsController::readInitialPageNumberOverlayVisible(
    const PreferencesStore& store) {
  return store.getBool(PreferenceKeys::pdfNavigationPageNumberOverlayVisible).value_or(true);
}

Future<Unit> PdfNavigationSettingsController::setDefaultTab(PdfNavigationTabId tab) {
  Future<Unit> write = readyUnit();
  if (tab != _defaultTab) {
    _defaultTab = tab;
    notifyListeners();
    write = _store.setString(PreferenceKeys::pdfNavigationDefaultTab,
                             std::string(pdfNavigationTabIdName(tab)));
  }
  return write.finally([apply = _applyDefaultTab, tab] {
    if (apply) apply(tab);
  });
}

Future<Unit> PdfNavigationSettingsController::setDefaultPageDistribution(
    PdfPageDistribution distribution) {
  Future<Unit> write = readyUnit();
  if (distribution != _defaultPageDistribution) {
    _defaultPageDistribution = distribution;
    notifyListeners();
    write = _store.setString(PreferenceKeys::pdfNavigationDefaultPageDistribution,
                             std::string(pdfPageDistributionName(distribution)));
  }
  return write.finally([apply = _applyDefaultPageDistribution, distribution] {
    if (apply) apply(distribution);
  });
}

Future<Unit> PdfNavigationSettingsController::setPageNumberOverlayVisible(bool visible) {
  if (visible == _pageNumberOverlayVisible) return readyUnit();
  _pageNumberOverlayVisible = visible;
  notifyListeners();
  return _store.setBool(PreferenceKeys::pdfNavigationPageNumberOverlayVisible, visible);
}

Future<Unit> PdfNavigationSettingsController::restore(PdfPageDistribution distribution,
                                                      PdfNavigationTabId tab, bool overlayVisible) {
  // Each step compares with the value current when it runs, not when restore was called. A step
  // that runs after the controller is gone does nothing.
  std::weak_ptr<bool> alive = _alive;
  return inSequence({
      [this, alive, tab] {
        if (alive.expired() || tab == _defaultTab) return readyUnit();
        return setDefaultTab(tab);
      },
      [this, alive, distribution] {
        if (alive.expired() || distribution == _defaultPageDistribution) return readyUnit();
        return setDefaultPageDistribution(distribution);
      },
      [this, alive, overlayVisible] {
        if (alive.expired()) return readyUnit();
        return setPageNumberOverlayVisible(overlayVisible);
      },
  });
}

Future<Unit> PdfNavigationSettingsController::resetToFactoryDefaults() {
  return restore(PdfPageDistribution::verticalSingle, PdfNavigationTabId::tableOfContent, true);
}

}  // namespace vv
