#pragma once
// Where the viewer looks: the page layout, the view size, the zoom and the document point at the
// top left of the view. The document is centred along an axis where it is smaller than the view,
// and otherwise the view stays inside it. Insets keep room clear around the document in view
// pixels whatever the zoom (what the pages' shadows need beyond the layout's margins): scrolling,
// centring and the cover scale count them in. GTK-free.

#include <optional>

#include "base/geometry.h"
#include "pdf/api/pdf_page_layout.h"

namespace vv {

// Logical pixels of the view.
struct PdfViewInsets {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const PdfViewInsets&) const = default;
};

class PdfViewport {
 public:
  // The smallest and largest zoom the viewer accepts at all (fits clamp further).
  static constexpr double kMinZoom = 0.01;
  static constexpr double kMaxZoom = 8.0;

  const PdfPageLayout& layout() const { return layout_; }
  Size viewSize() const { return viewSize_; }
  double zoom() const { return zoom_; }
  Point origin() const { return origin_; }
  bool hasLayout() const { return !layout_.pageRects.empty() && !layout_.documentSize.isEmpty(); }

  // All keep the zoom and clamp the position.
  void setLayout(PdfPageLayout layout);
  void setViewSize(Size viewSize);
  void setInsets(PdfViewInsets insets);
  const PdfViewInsets& insets() const { return insets_; }

  // The part of the document in view.
  Rect visibleRect() const;
  // Moves so that `documentPoint` shows at `viewPoint` (logical pixels of the view) at `zoom`.
  void zoomAbout(Point documentPoint, Point viewPoint, double zoom);
  // Puts `documentPoint` at the centre of the view at `zoom`.
  void centerOn(Point documentPoint, double zoom);
  // Puts `origin` at the top left of the view (clamped) at `zoom`.
  void moveTo(Point origin, double zoom);
  // Scrolls by logical pixels of the view.
  void scrollBy(double dx, double dy);

  Point documentToView(Point documentPoint) const;
  Point viewToDocument(Point viewPoint) const;
  Rect documentToView(const Rect& rect) const;

  // The scale at which the document and the insets cover the view in one direction.
  double coverScale() const;
  // The page under the centre of the view, else the one showing the most area; none when no
  // page is in view. Counts from 0.
  std::optional<int> currentPageIndex() const;
  // The page holding a document point, from 0.
  std::optional<int> pageIndexAt(Point documentPoint) const;

 private:
  Point clampOrigin(Point origin, double zoom) const;

  PdfPageLayout layout_;
  Size viewSize_;
  PdfViewInsets insets_;
  double zoom_ = 1.0;
  Point origin_;
};

}  // namespace vv
