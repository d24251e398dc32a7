#pragma once
// Zoom and fits of a PDF viewer. Everything is a no-op (or none) while the viewer is not ready.

#include <optional>
#include <vector>

#include "app/navigation/pdf_fit.h"
#include "pdf/api/pdf_viewer_controller.h"

namespace vv {

struct PdfFitChoice {
  PdfFit fit;
  double zoom;
  bool operator==(const PdfFitChoice&) const = default;
};

// Zooms about the view centre to `zoom` within [minimum scale, 8].
Future<Unit> setPdfZoom(PdfViewerController& controller, double zoom);

// Zooms about the view centre to the cover scale (after a change of page layout).
Future<Unit> fitPdfToCurrentDistribution(PdfViewerController& controller);

// The two fit choices: [the other axis' fit at `otherZoom`, page at `minZoom`] when `otherZoom`
// exists and the cover and minimum zooms show the same percentage (the natural fit would repeat
// the page fit), else [the natural fit at `coverZoom`, page at `minZoom`].
std::vector<PdfFitChoice> pdfFitChoices(bool horizontal, std::optional<double> otherZoom,
                                        double coverZoom, double minZoom);

// The zoom fitting the current page across the other axis (width in the horizontal layout, height
// in the vertical ones), within [minimum scale, 8]; none without a ready viewer and valid page.
std::optional<double> pdfOtherFitZoom(const PdfViewerController& controller, bool horizontal);

// Applies a fit: zooms onto the current page (in vertical layouts, its whole row), or just sets
// the zoom when the fit is the natural one at the cover scale or there is no valid page.
Future<Unit> fitPdfZoom(PdfViewerController& controller, PdfFit fit, bool horizontal, double zoom);

// The document point to put at the view centre: the centre of `rect`, or when `topAligned` its
// horizontal centre with its top (less the page margin) at the top of the view.
Point pdfPageFitCenter(bool topAligned, Rect rect, Size viewSize, double zoom);

}  // namespace vv
