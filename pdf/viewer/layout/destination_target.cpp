/*
 * Works out the zoom and top-left document point for a destination without moving anything. Page
 * coordinates, which count upwards from the bottom, are first mapped into the page's rectangle in
 * the document; the command then decides which edges or which area the view is fitted to. Missing
 * parameters fall back to the current view or to the page's edges, and the result is not clamped
 * to the document.
 */
#include "pdf/viewer/layout/destination_target.h"

#include <algorithm>
#include <optional>

namespace vv {
namespace {

struct PageMapping {
  Rect rect;
  Size size;
  double x(double pageX) const { return rect.left() + pageX * rect.width / size.width; }
  // For a page 792 high laid out 396 high with its top at 100, pageY 792 maps to 100 and pageY 0
  // to 496.
  double y(double pageY) const { return rect.top() + (size.height - pageY) * rect.height / size.height; }
};

// The zoom that shows `extent` (document units) with padding in `viewExtent`.
double fitting(double viewExtent, double extent, double padding, double fallback) {
  // A view of 816 and an extent of 800 with padding 8 give 816 / 816 = 1. A view without extent
  // would give 0, by which centred() would divide, so the fallback steps in.
  const double scale = viewExtent / (extent + 2 * padding);
  return scale > 0 ? scale : fallback;
}

PdfViewTarget centred(Point centre, double zoom, Size view) {
  return {zoom, {centre.x - view.width / zoom / 2, centre.y - view.height / zoom / 2}};
}

}  // namespace

PdfViewTarget pdfDestinationTarget(const PdfDestination& d, const Rect& pageRect, Size pageSize,
                                   double zoom, Point origin, Size view, double padding) {
  // Guards the divisions by the page size in PageMapping.
  if (pageSize.isEmpty() || pageRect.isEmpty()) return {zoom, {origin.x, pageRect.top()}};
  const PageMapping page{pageRect, pageSize};
  const double fitPage = std::min(fitting(view.width, pageRect.width, padding, zoom),
                                  fitting(view.height, pageRect.height, padding, zoom));
  switch (d.command) {
    case PdfDestinationCommand::xyz: {
      auto left = d.param(1), top = d.param(2), z = d.param(3);
      // A zoom of 0 means "keep the current one", the same as none.
      const double newZoom = z && *z > 0 ? *z : zoom;
      return {newZoom, {left ? page.x(*left) : origin.x, top ? page.y(*top) : pageRect.top()}};
    }
    case PdfDestinationCommand::fitH:
    case PdfDestinationCommand::fitBH: {
      auto top = d.param(1);
      const double newZoom = fitting(view.width, pageRect.width, padding, zoom);
      return {newZoom,
              {pageRect.left() - padding, top ? page.y(*top) : pageRect.top() - padding}};
    }
    case PdfDestinationCommand::fitV:
    case PdfDestinationCommand::fitBV: {
      auto left = d.param(1);
      const double newZoom = fitting(view.height, pageRect.height, padding, zoom);
      return {newZoom,
              {left ? page.x(*left) : pageRect.left() - padding, pageRect.top() - padding}};
    }
    case PdfDestinationCommand::fitR: {
      auto l = d.param(1), b = d.param(2), r = d.param(3), t = d.param(4);
      if (l && b && r && t) {
        // The corners may come in any order. The larger page y becomes the top, because the axis
        // flips.
        const Rect area = Rect::fromLTRB(page.x(std::min(*l, *r)), page.y(std::max(*b, *t)),
                                         page.x(std::max(*l, *r)), page.y(std::min(*b, *t)));
        if (!area.isEmpty()) {
          const double newZoom = std::min(fitting(view.width, area.width, 0, zoom),
                                          fitting(view.height, area.height, 0, zoom));
          return centred(area.center(), newZoom, view);
        }
      }
      return centred(pageRect.center(), fitPage, view);
    }
    case PdfDestinationCommand::fit:
    case PdfDestinationCommand::fitB:
      return centred(pageRect.center(), fitPage, view);
    case PdfDestinationCommand::unknown:
      break;
  }
  return {zoom, {origin.x, pageRect.top()}};
}

}  // namespace vv
