#include "app/widgets/page_indicator/handbook_page_indicator_overlay.h"

namespace vv {

HandbookPageIndicatorOverlay::HandbookPageIndicatorOverlay(
    PdfNavigationSettingsController& settings, PdfViewerController& controller,
    PageSettledNotifier& pageSettled)
    : _settings(settings), _controller(&controller), _pageSettled(&pageSettled) {
  _settingsConnection = _settings.addListener([this] { rebuild(); });
  rebuild();
}

HandbookPageIndicatorOverlay::~HandbookPageIndicatorOverlay() {
  _settingsConnection.disconnect();
  // Taken out while this container is still whole: it would otherwise leave half-destroyed.
  if (_indicator) remove();
}

void HandbookPageIndicatorOverlay::setController(PdfViewerController& controller,
                                                 PageSettledNotifier& pageSettled) {
  _controller = &controller;
  _pageSettled = &pageSettled;
  if (_indicator) _indicator->setController(controller, pageSettled);
}

void HandbookPageIndicatorOverlay::rebuild() {
  const bool wanted = _settings.pageNumberOverlayVisible();
  if (wanted == (_indicator != nullptr)) return;
  if (wanted) {
    _indicator = std::make_unique<PdfPageIndicatorOverlay>(*_controller, *_pageSettled);
    add(*_indicator);
    _indicator->show();
  } else {
    remove();
    _indicator.reset();
  }
}

}  // namespace vv
