/*
 * Presents a PDF viewer to the zoom popover as a zoom with limits, a setter and a list of fit
 * choices. Changes of the viewer and of the page distribution are merged into one signal that
 * carries no values, so a listener has to read them again. The fit list is rebuilt only when the
 * key made from its inputs differs from the cached one.
 */
#include "app/navigation/pdf_zoom_target.h"

#include <string>

#include "app/navigation/pdf_zoom.h"
#include "app/navigation/zoom.h"

namespace vv {

PdfZoomTarget::PdfZoomTarget(PdfViewerController& controller,
                             ValueNotifier<PdfPageDistribution>& distributionNotifier)
    : controller_(controller), distribution_(distributionNotifier) {
  controllerConnection_ = controller_.addListener([this] { changed_.emit(); });
  distributionConnection_ = distribution_.addListener([this] { changed_.emit(); });
}

PdfZoomTarget::~PdfZoomTarget() {
  // Both callbacks hold `this` and the notifiers outlive the target, so the connections must not
  // survive it.
  controllerConnection_.disconnect();
  distributionConnection_.disconnect();
}

double PdfZoomTarget::minZoom() const {
  return controller_.isReady() ? controller_.minScale() : 1.0;
}

double PdfZoomTarget::maxZoom() const {
  return controller_.isReady() ? controller_.maxScale() : 1.0;
}

Future<Unit> PdfZoomTarget::setZoom(double zoom) {
  return setPdfZoom(controller_, zoom);
}

PdfZoomTarget::FitKey PdfZoomTarget::currentKey() const {
  FitKey key{controller_.isReady(), distribution_.value(), {}, {}, {}, {}};
  // Until the viewer is ready the scales and the page stay none, so such keys differ only by
  // distribution.
  if (key.ready) {
    key.coverScale = controller_.coverScale();
    key.minScale = controller_.minScale();
    key.maxScale = controller_.maxScale();
    key.pageNumber = controller_.pageNumber();
  }
  return key;
}

std::vector<ZoomFit> PdfZoomTarget::fits() const {
  FitKey key = currentKey();
  if (cachedKey_ == key) return cachedFits_;
  const bool horizontal = key.distribution == PdfPageDistribution::horizontalSingle;
  std::vector<PdfFitChoice> choices;
  if (!key.ready) {
    choices = {{naturalPdfFit(horizontal), 1.0}, {PdfFit::page, 1.0}};
  } else {
    std::optional<double> other;
    // Compared as percentages, so scales that come out as the same percentage count as equal; only
    // then is the other fit's zoom worked out.
    if (zoomPercent(*key.coverScale) == zoomPercent(*key.minScale)) {
      other = pdfOtherFitZoom(controller_, horizontal);
    }
    choices = pdfFitChoices(horizontal, other, *key.coverScale, *key.minScale);
  }
  std::vector<ZoomFit> fits;
  // The callbacks capture the controller, not `this`, so a copied list keeps working after the
  // target is gone.
  PdfViewerController* controller = &controller_;
  for (const auto& choice : choices) {
    fits.push_back({std::string(pdfFitLabel(choice.fit)), std::string(pdfFitTooltip(choice.fit)),
                    choice.zoom, [controller, choice, horizontal] {
                      return fitPdfZoom(*controller, choice.fit, horizontal, choice.zoom);
                    }});
  }
  cachedKey_ = key;
  cachedFits_ = fits;
  return fits;
}

}  // namespace vv
