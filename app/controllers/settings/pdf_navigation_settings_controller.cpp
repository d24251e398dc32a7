/*
 * Holds three viewer preferences in memory and writes each change to the store under its own key.
 * The static readers give initial values from the store, falling back to a fixed default. Tab and
 * layout changes also go to the injected appliers once the write has finished, while restore
 * chains the setters so that their writes do not overlap.
 */
#include "app/controllers/settings/pdf_navigation_settings_controller.h"

#include <string>

#include "app/models/preference_keys.h"

namespace vv {

PdfNavigationSettingsController::PdfNavigationSettingsController(
    PdfNavigationTabId defaultTab, PdfPageDistribution defaultPageDistribution,
    bool pageNumberOverlayVisible, DefaultTabApplier applyDefaultTab,
    DefaultPageDistributionApplier applyDefaultPageDistribution, PreferencesStore& store)
    : defaultTab_(defaultTab),
      defaultPageDistribution_(defaultPageDistribution),
      pageNumberOverlayVisible_(pageNumberOverlayVisible),
      applyDefaultTab_(std::move(applyDefaultTab)),
      applyDefaultPageDistribution_(std::move(applyDefaultPageDistribution)),
      store_(store) {}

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
  // The write lambda runs before setAndWrite returns, so it can use this; the continuation may run
  // later and therefore carries its own copy of the applier.
  return setAndWrite(defaultTab_, tab,
                     [this, tab] {
                       return store_.setString(PreferenceKeys::pdfNavigationDefaultTab,
                                               std::string(pdfNavigationTabIdName(tab)));
                     })
      .finally([apply = applyDefaultTab_, tab] {
        // An empty applier is allowed and skipped; calling an empty std::function would throw.
        if (apply) apply(tab);
      });
}

Future<Unit> PdfNavigationSettingsController::setDefaultPageDistribution(
    PdfPageDistribution distribution) {
  return setAndWrite(defaultPageDistribution_, distribution,
                     [this, distribution] {
                       return store_.setString(PreferenceKeys::pdfNavigationDefaultPageDistribution,
                                               std::string(pdfPageDistributionName(distribution)));
                     })
      .finally([apply = applyDefaultPageDistribution_, distribution] {
        if (apply) apply(distribution);
      });
}

Future<Unit> PdfNavigationSettingsController::setPageNumberOverlayVisible(bool visible) {
  return setAndWrite(pageNumberOverlayVisible_, visible, [this, visible] {
    return store_.setBool(PreferenceKeys::pdfNavigationPageNumberOverlayVisible, visible);
  });
}

Future<Unit> PdfNavigationSettingsController::restore(PdfPageDistribution distribution,
                                                      PdfNavigationTabId tab, bool overlayVisible) {
  // Each step compares with the value current when it runs, not when restore was called. A step
  // that runs after the controller is gone does nothing.
  std::weak_ptr<bool> alive = alive_;
  return inSequence({
      [this, alive, tab] {
        // The expired test must come first, since defaultTab_ belongs to a controller that may be
        // gone. The comparison is needed as well, because setDefaultTab would apply even an
        // unchanged tab to the session.
        if (alive.expired() || tab == defaultTab_) return readyUnit();
        return setDefaultTab(tab);
      },
      [this, alive, distribution] {
        if (alive.expired() || distribution == defaultPageDistribution_) return readyUnit();
        return setDefaultPageDistribution(distribution);
      },
      [this, alive, overlayVisible] {
        // No comparison here: setAndWrite already returns early for an equal value, and the
        // overlay has no applier to hold back.
        if (alive.expired()) return readyUnit();
        return setPageNumberOverlayVisible(overlayVisible);
      },
  });
}

Future<Unit> PdfNavigationSettingsController::resetToFactoryDefaults() {
  // These match the readers' fallbacks for absent keys, but a value that differs is written out
  // rather than its key being removed.
  return restore(PdfPageDistribution::verticalSingle, PdfNavigationTabId::tableOfContent, true);
}

}  // namespace vv
