/*
 * Keeps zoom and origin valid while the layout, view size or insets change. Every move, zoom and
 * scroll ends in moveTo(), which cleans the zoom, replaces non-finite coordinates and clamps the
 * origin; the setters clamp again with the zoom unchanged. View coordinates are document
 * coordinates less the origin, times the zoom.
 */
#include "pdf/viewer/layout/viewport.h"

#include <algorithm>
#include <cmath>

namespace vv {
namespace {

// The origin along one axis: `before` and `after` are the insets in document units at this zoom.
double clampAxis(double origin, double documentExtent, double visibleExtent, double before,
                 double after) {
  const double lowest = -before, highest = documentExtent - visibleExtent + after;
  // When everything fits, the midpoint centres it: a document of 500 in a visible extent of 800
  // without insets has limits 0 and -300, so the origin is -150 with 150 free on each side. This
  // also keeps std::clamp from getting reversed limits.
  if (highest <= lowest) return (lowest + highest) / 2;
  return std::clamp(origin, lowest, highest);
}

double sanitizeZoom(double zoom, double fallback) {
  if (!std::isfinite(zoom) || zoom <= 0) return fallback;
  return std::clamp(zoom, PdfViewport::kMinZoom, PdfViewport::kMaxZoom);
}

}  // namespace

void PdfViewport::setLayout(PdfPageLayout layout) {
  layout_ = std::move(layout);
  origin_ = clampOrigin(origin_, zoom_);
}

void PdfViewport::setViewSize(Size viewSize) {
  viewSize_ = viewSize;
  origin_ = clampOrigin(origin_, zoom_);
}

void PdfViewport::setInsets(PdfViewInsets insets) {
  insets_ = insets;
  origin_ = clampOrigin(origin_, zoom_);
}

Rect PdfViewport::visibleRect() const {
  return {origin_.x, origin_.y, viewSize_.width / zoom_, viewSize_.height / zoom_};
}

void PdfViewport::zoomAbout(Point documentPoint, Point viewPoint, double zoom) {
  // Cleaned before the origin is computed, since moveTo() would otherwise store a different zoom
  // from the one used here and the point would slip from under the pointer.
  zoom = sanitizeZoom(zoom, zoom_);
  moveTo({documentPoint.x - viewPoint.x / zoom, documentPoint.y - viewPoint.y / zoom}, zoom);
}

void PdfViewport::centerOn(Point documentPoint, double zoom) {
  zoomAbout(documentPoint, {viewSize_.width / 2, viewSize_.height / 2}, zoom);
}

void PdfViewport::moveTo(Point origin, double zoom) {
  zoom_ = sanitizeZoom(zoom, zoom_);
  // std::clamp cannot repair a NaN, so a bad coordinate keeps its present value.
  if (!std::isfinite(origin.x)) origin.x = origin_.x;
  if (!std::isfinite(origin.y)) origin.y = origin_.y;
  origin_ = clampOrigin(origin, zoom_);
}

void PdfViewport::scrollBy(double dx, double dy) {
  moveTo({origin_.x + dx / zoom_, origin_.y + dy / zoom_}, zoom_);
}

Point PdfViewport::documentToView(Point p) const {
  return {(p.x - origin_.x) * zoom_, (p.y - origin_.y) * zoom_};
}

Point PdfViewport::viewToDocument(Point p) const {
  return {origin_.x + p.x / zoom_, origin_.y + p.y / zoom_};
}

Rect PdfViewport::documentToView(const Rect& rect) const {
  Point topLeft = documentToView(Point{rect.x, rect.y});
  return {topLeft.x, topLeft.y, rect.width * zoom_, rect.height * zoom_};
}

double PdfViewport::coverScale() const {
  const Size doc = layout_.documentSize;
  const double width = viewSize_.width - insets_.left - insets_.right;
  const double height = viewSize_.height - insets_.top - insets_.bottom;
  // Also avoids dividing by an empty document; 1.0 is the neutral answer.
  if (doc.isEmpty() || width <= 0 || height <= 0) return 1.0;
  // The larger ratio wins: a document of 600 by 3000 in a clear area of 900 by 600 gives max(1.5,
  // 0.2) = 1.5, filling the width and scrolling in height.
  return std::max(width / doc.width, height / doc.height);
}

std::optional<int> PdfViewport::currentPageIndex() const {
  const Rect visible = visibleRect();
  if (auto centre = pageIndexAt(visible.center())) return centre;
  std::optional<int> best;
  double bestArea = 0;
  for (size_t i = 0; i < layout_.pageRects.size(); ++i) {
    const Rect shown = layout_.pageRects[i].intersect(visible);
    const double area = shown.width * shown.height;
    // The strict comparison skips pages with no visible area and gives a tie to the earlier page.
    if (area > bestArea) bestArea = area, best = static_cast<int>(i);
  }
  return best;
}

std::optional<int> PdfViewport::pageIndexAt(Point documentPoint) const {
  for (size_t i = 0; i < layout_.pageRects.size(); ++i) {
    if (layout_.pageRects[i].contains(documentPoint)) return static_cast<int>(i);
  }
  return std::nullopt;
}

Point PdfViewport::clampOrigin(Point origin, double zoom) const {
  // Before the view has a size there is nothing to clamp against, so the origin is kept for later.
  if (viewSize_.isEmpty()) return origin;
  const Size doc = layout_.documentSize;
  return {clampAxis(origin.x, doc.width, viewSize_.width / zoom, insets_.left / zoom,
                    insets_.right / zoom),
          clampAxis(origin.y, doc.height, viewSize_.height / zoom, insets_.top / zoom,
                    insets_.bottom / zoom)};
}

}  // namespace vv
