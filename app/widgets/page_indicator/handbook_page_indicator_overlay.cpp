/*
 * Creates the page indicator when the setting turns on and destroys it when it turns off. The
 * controller and notifier are remembered even without an indicator, so the next one that rebuild()
 * makes gets the current pair.
 */
#include "app/widgets/page_indicator/handbook_page_indicator_overlay.h"

namespace vv {

HandbookPageIndicatorOverlay::HandbookPageIndicatorOverlay(
    PdfNavigationSettingsController& settings, PdfViewerController& controller,
    PageSettledNotifier& pageSettled)
    : settings_(settings), _controller(&controller), pageSettled_(&pageSettled) {
  settingsConnection_ = settings_.addListener([this] { rebuild(); });
  rebuild();
}

HandbookPageIndicatorOverlay::~HandbookPageIndicatorOverlay() {
  settingsConnection_.disconnect();
  // Taken out while this container is still whole: it would otherwise leave half-destroyed.
  if (indicator_) remove();
}

void HandbookPageIndicatorOverlay::setController(PdfViewerController& controller,
                                                 PageSettledNotifier& pageSettled) {
  _controller = &controller;
  pageSettled_ = &pageSettled;
  if (indicator_) indicator_->setController(controller, pageSettled);
}

void HandbookPageIndicatorOverlay::rebuild() {
  const bool wanted = settings_.pageNumberOverlayVisible();
  // A notification that leaves this setting as it was keeps the existing indicator.
  if (wanted == (indicator_ != nullptr)) return;
  if (wanted) {
    indicator_ = std::make_unique<PdfPageIndicatorOverlay>(*_controller, *pageSettled_);
    add(*indicator_);
    indicator_->show();
  } else {
    // Taken out before it is destroyed, so the container does not hold a dying child.
    remove();
    indicator_.reset();
  }
}

}  // namespace vv
