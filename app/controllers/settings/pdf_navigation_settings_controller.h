#pragma once
// The defaults of the PDF navigation popover and viewer: the tab it opens on, the page layout the
// viewer starts with, and whether the page number is shown over the viewer. Default tab and
// layout are also applied to the process-wide navigation session through the appliers.
// UI thread only; listeners run synchronously on every change, before the store is written.

#include <functional>
#include <memory>

#include "app/controllers/pdf/pdf_navigation_tab_id.h"
#include "app/controllers/settings/settings_controller.h"
#include "app/models/pdf_page_distribution.h"
#include "app/platform/preferences_store.h"
#include "base/future.h"

namespace vv {

class PdfNavigationSettingsController : public SettingsController {
 public:
  // Normally PdfNavigationSessionState::applyDefaultTab and ::applyDefaultPageDistribution.
  using DefaultTabApplier = std::function<void(PdfNavigationTabId)>;
  using DefaultPageDistributionApplier = std::function<void(PdfPageDistribution)>;

  // `store` must outlive the controller.
  PdfNavigationSettingsController(PdfNavigationTabId defaultTab,
                                  PdfPageDistribution defaultPageDistribution,
                                  bool pageNumberOverlayVisible, DefaultTabApplier applyDefaultTab,
                                  DefaultPageDistributionApplier applyDefaultPageDistribution,
                                  PreferencesStore& store);

  // The first value whose name equals the stored text exactly; tableOfContent when absent or
  // unmatched.
  static PdfNavigationTabId readInitialDefaultTab(const PreferencesStore& store);
  // As above; verticalSingle when absent or unmatched.
  static PdfPageDistribution readInitialDefaultPageDistribution(const PreferencesStore& store);
  // The stored value; true when absent.
  static bool readInitialPageNumberOverlayVisible(const PreferencesStore& store);

  PdfNavigationTabId defaultTab() const { return defaultTab_; }
  PdfPageDistribution defaultPageDistribution() const { return defaultPageDistribution_; }
  bool pageNumberOverlayVisible() const { return pageNumberOverlayVisible_; }

  // A changed value is set, notified and written; changed or not, it is then applied to the
  // session (also when the write failed; the future still reports the failure).
  Future<Unit> setDefaultTab(PdfNavigationTabId tab);
  Future<Unit> setDefaultPageDistribution(PdfPageDistribution distribution);
  // A changed value is set, notified and written.
  Future<Unit> setPageNumberOverlayVisible(bool visible);

  // Tab, then layout (each only when it differs), then the overlay, one after another. A failed
  // write does not stop the rest; the future fails with the first failure.
  Future<Unit> restore(PdfPageDistribution distribution, PdfNavigationTabId tab,
                       bool overlayVisible);
  Future<Unit> resetToFactoryDefaults();

 private:
  PdfNavigationTabId defaultTab_;
  PdfPageDistribution defaultPageDistribution_;
  bool pageNumberOverlayVisible_;
  DefaultTabApplier applyDefaultTab_;
  DefaultPageDistributionApplier applyDefaultPageDistribution_;
  PreferencesStore& store_;
  // Lets the steps of a restore that outlive the controller see that it is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vv
