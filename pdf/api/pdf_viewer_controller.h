#pragma once
// The controller of one PDF viewer, as application logic sees it: what the viewer shows and the
// moves it can make. The GTK viewer widget implements it; logic (zoom and fit, page histories,
// the text searcher, holders) and its tests speak only to this interface.
//
// Units: "document" coordinates are the layout's units (PDF points at zoom 1, origin at the top
// left of the document, y growing downwards); "page" coordinates are a page's PDF user space
// (points, origin at the page's bottom left, y growing upwards). Pages are numbered from 1.
// All members are used on the UI thread only.

#include <sigc++/sigc++.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

#include "base/future.h"
#include "base/geometry.h"
#include "pdf/api/pdf_destination.h"

namespace vv {

// Where the layout's start and end sit: the horizontal layout starts left and ends right, the
// vertical layouts start at the top and end at the bottom.
enum class PdfPageAnchor { top, bottom, left, right };

// A point on one page, in that page's user space.
struct PdfPagePoint {
  int pageNumber = 1;
  Point point;
  bool operator==(const PdfPagePoint&) const = default;
};

class PdfViewerController {
 public:
  // The largest zoom any viewer allows.
  static constexpr double kMaxScale = 8.0;
  // Margin of the fit scale around a page, in document units (8 on each side).
  static constexpr double kPageFitPadding = 16.0;

  virtual ~PdfViewerController() = default;

  // Listeners run on every change the viewer makes: document, readiness, layout, scrolling and
  // zooming. Keep the connection (or use a trackable slot) so that a listener ends with its owner.
  sigc::connection addListener(sigc::slot<void()> listener) { return changed_.connect(listener); }

  // True once a document is loaded and laid out; everything below is meaningful only then.
  virtual bool isReady() const = 0;
  // The page being read (from 1), or none.
  virtual std::optional<int> pageNumber() const = 0;
  virtual int pageCount() const = 0;
  // Each page's size in points, in page order.
  virtual const std::vector<Size>& pageSizes() const = 0;
  // Each page's rectangle in the document, in page order, and the document's size.
  virtual const std::vector<Rect>& pageRects() const = 0;
  virtual Size documentSize() const = 0;
  // The size of the viewport in logical pixels.
  virtual Size viewSize() const = 0;
  // The part of the document in view, in document coordinates.
  virtual Rect visibleRect() const = 0;
  virtual double currentZoom() const = 0;
  virtual PdfPageAnchor pageAnchorStart() const = 0;
  // The viewer's own zoom steps, ascending.
  virtual std::vector<double> zoomSteps() const = 0;

  // Zooms to `zoom` with `documentCenter` at the centre of the view. Completes when done.
  virtual Future<Unit> setZoom(Point documentCenter, double zoom) = 0;
  // Shows the top of a page at the current zoom; completes with whether the view moved.
  virtual Future<bool> goToPage(int pageNumber) = 0;
  // Shows an explicit destination without animation; an XYZ destination without zoom keeps the
  // zoom. Completes with whether the view moved; fails for a page outside the document.
  virtual Future<bool> goToDest(const PdfDestination& destination) = 0;

  // The document point at the centre of the view.
  virtual Point centerPosition() const { return visibleRect().center(); }

  // The scale at which the document covers the view in one direction.
  virtual double coverScale() const {
    Size view = viewSize(), doc = documentSize();
    if (doc.isEmpty() || view.isEmpty()) return 1.0;
    return std::max(view.width / doc.width, view.height / doc.height);
  }
  // The smaller of the cover scale and the current page's fit scale; never above the maximum.
  virtual double minScale() const {
    double scale = coverScale();
    if (auto n = pageNumber()) {
      if (auto size = pageSize(*n)) {
        Size view = viewSize();
        double fit = std::min(view.width / (size->width + kPageFitPadding),
                              view.height / (size->height + kPageFitPadding));
        if (fit > 0) scale = std::min(scale, fit);
      }
    }
    return std::min(scale, kMaxScale);
  }
  virtual double maxScale() const { return kMaxScale; }

  // The page holding a document point and the point in its user space; none outside every page.
  virtual std::optional<PdfPagePoint> documentToPage(Point documentPoint) const {
    const auto& rects = pageRects();
    const auto& sizes = pageSizes();
    for (size_t i = 0; i < rects.size() && i < sizes.size(); ++i) {
      const Rect& r = rects[i];
      if (r.isEmpty() || !r.contains(documentPoint)) continue;
      return PdfPagePoint{
          static_cast<int>(i) + 1,
          {(documentPoint.x - r.left()) * sizes[i].width / r.width,
           sizes[i].height - (documentPoint.y - r.top()) * sizes[i].height / r.height}};
    }
    return std::nullopt;
  }
  // The document point of a point in a page's user space; none for a page outside the document.
  virtual std::optional<Point> pageToDocument(const PdfPagePoint& pagePoint) const {
    auto r = pageRect(pagePoint.pageNumber);
    auto size = pageSize(pagePoint.pageNumber);
    if (!r || !size || size->isEmpty()) return std::nullopt;
    return Point{r->left() + pagePoint.point.x * r->width / size->width,
                 r->top() + (size->height - pagePoint.point.y) * r->height / size->height};
  }

  // One step of the viewer's own zoom in (up) or out, about the view centre, within
  // [minScale, maxScale]. Does nothing while not ready.
  virtual Future<Unit> stepZoom(bool up) {
    if (!isReady()) return readyUnit();
    double zoom = currentZoom(), target = zoom;
    auto steps = zoomSteps();
    if (up) {
      auto it = std::upper_bound(steps.begin(), steps.end(), zoom + 1e-9);
      target = it == steps.end() ? maxScale() : *it;
    } else {
      auto it = std::lower_bound(steps.begin(), steps.end(), zoom - 1e-9);
      target = it == steps.begin() ? minScale() : *std::prev(it);
    }
    target = std::clamp(target, minScale(), std::max(minScale(), maxScale()));
    return setZoom(centerPosition(), target);
  }

  // Page helpers over `pageSizes` and `pageRects`; none outside [1, page count].
  std::optional<Size> pageSize(int pageNumber) const {
    const auto& sizes = pageSizes();
    if (pageNumber < 1 || pageNumber > static_cast<int>(sizes.size())) return std::nullopt;
    return sizes[pageNumber - 1];
  }
  std::optional<Rect> pageRect(int pageNumber) const {
    const auto& rects = pageRects();
    if (pageNumber < 1 || pageNumber > static_cast<int>(rects.size())) return std::nullopt;
    return rects[pageNumber - 1];
  }
  // True when the current page number lies within [1, page count].
  bool hasValidPageNumber() const {
    auto n = pageNumber();
    return n && *n >= 1 && *n <= pageCount();
  }

 protected:
  // Implementations call this after every change listed at `addListener`.
  void notifyListeners() { changed_.emit(); }

 private:
  sigc::signal<void()> changed_;
};

}  // namespace vv
