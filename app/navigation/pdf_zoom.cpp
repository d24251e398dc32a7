/*
 * Turns zoom and fit requests into a document point to centre and a scale for the viewer. Plain
 * zooms keep the view centre, while fitting a page moves the centre onto that page or its row. The
 * fit choices and the other-axis zoom are only computed here; applying one is a separate call to
 * fitPdfZoom.
 */
#include "app/navigation/pdf_zoom.h"

#include <cmath>

#include "app/navigation/pdf_page_layout_geometry.h"
#include "app/navigation/zoom.h"

namespace vv {

Future<Unit> setPdfZoom(PdfViewerController& controller, double zoom) {
  if (!controller.isReady()) return readyUnit();
  return controller.setZoom(controller.centerPosition(),
                            clampZoom(zoom, controller.minScale(), controller.maxScale()));
}

Future<Unit> fitPdfToCurrentDistribution(PdfViewerController& controller) {
  if (!controller.isReady()) return readyUnit();
  return controller.setZoom(controller.centerPosition(), controller.coverScale());
}

std::vector<PdfFitChoice> pdfFitChoices(bool horizontal, std::optional<double> otherZoom,
                                        double coverZoom, double minZoom) {
  // Percentages are compared, not raw scales, so two zooms that read the same to the user count as
  // equal.
  if (otherZoom && zoomPercent(coverZoom) == zoomPercent(minZoom)) {
    PdfFit other = horizontal ? PdfFit::width : PdfFit::height;
    return {{other, *otherZoom}, {PdfFit::page, minZoom}};
  }
  return {{naturalPdfFit(horizontal), coverZoom}, {PdfFit::page, minZoom}};
}

std::optional<double> pdfOtherFitZoom(const PdfViewerController& controller, bool horizontal) {
  if (!controller.isReady() || !controller.hasValidPageNumber()) return std::nullopt;
  auto size = controller.pageSize(*controller.pageNumber());
  if (!size) return std::nullopt;
  Size view = controller.viewSize();
  // The padding is added to the page size before dividing, so the page and its padding together
  // span the view.
  double zoom = horizontal ? view.width / (size->width + PdfViewerController::kPageFitPadding)
                           : view.height / (size->height + PdfViewerController::kPageFitPadding);
  return clampZoom(zoom, controller.minScale(), controller.maxScale());
}

Future<Unit> fitPdfZoom(PdfViewerController& controller, PdfFit fit, bool horizontal, double zoom) {
  // Readiness is tested first, so an unready viewer is not asked for its scale or page. The valid
  // page number checked last is what the dereferences below rely on.
  bool appliesToPage = controller.isReady() &&
                       (fit != naturalPdfFit(horizontal) || zoom != controller.coverScale()) &&
                       controller.hasValidPageNumber();
  if (!appliesToPage) return setPdfZoom(controller, zoom);
  Rect rect = *controller.pageRect(*controller.pageNumber());
  if (!horizontal) {
    // The other page of a double-page row shares the row's top (up to rounding).
    for (const Rect& other : controller.pageRects()) {
      if (std::abs(other.top() - rect.top()) >= 1.0) continue;
      // Pages spanning 8 to 608 and 616 to 1216 merge into 8 to 1216, which puts the centre at
      // 612, in the gutter.
      rect = Rect::fromLTRB(std::min(rect.left(), other.left()), std::min(rect.top(), other.top()),
                            std::max(rect.right(), other.right()),
                            std::max(rect.bottom(), other.bottom()));
    }
  }
  // Clamped before the centre is computed, because a top-aligned centre depends on the zoom really
  // applied.
  double target = clampZoom(zoom, controller.minScale(), controller.maxScale());
  Point center =
      pdfPageFitCenter(horizontal && fit == PdfFit::width, rect, controller.viewSize(), target);
  return controller.setZoom(center, target);
}

Point pdfPageFitCenter(bool topAligned, Rect rect, Size viewSize, double zoom) {
  Point center = rect.center();
  // Half the view height divided by the zoom is that distance in document units. With a page top
  // of 8, margin 8, a view 800 high and zoom 2, the centre is at 200 and the view shows 0 to 400.
  if (topAligned) center.y = rect.top() - kPdfPageMargin + viewSize.height / 2 / zoom;
  return center;
}

}  // namespace vv
