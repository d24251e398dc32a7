/*
 * Moves a PDF viewer to a page or a destination by reducing either to an xyz destination made of a
 * page and a point, with no zoom passed. The goTo functions drive the controller directly and suit
 * code already inside a serialised navigation, as in the history tracker. The navigateTo functions
 * queue that same work at the holder and report page-settled afterwards. Page keys are first
 * mapped to a page number and then take the queued path.
 */
#include "app/navigation/pdf_zoom_preserving_navigation.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "app/navigation/pdf_page_layout_geometry.h"

namespace vv {
namespace {

// Clamps between two bounds given in either order.
double clampBetween(double value, double a, double b) {
  // std::clamp requires ordered bounds, and a page smaller than the view reverses them: a page
  // from 8 to 308 in a view 500 high gives 8 and -192.
  return std::clamp(value, std::min(a, b), std::max(a, b));
}

}  // namespace

Future<bool> goToPageKeepingZoom(PdfViewerController& controller, int page) {
  const int count = controller.pageCount();
  if (count < 1) return Future<bool>::ready(false);
  page = std::clamp(page, 1, count);
  auto target = controller.pageRect(page);
  auto size = controller.pageSize(page);
  if (!target || !size) return Future<bool>::ready(false);
  std::optional<Rect> current;
  // Without a valid current page this stays empty, and the cross-axis position of the view is kept
  // as it is.
  if (controller.hasValidPageNumber()) current = controller.pageRect(*controller.pageNumber());
  bool horizontal = controller.pageAnchorStart() == PdfPageAnchor::left;
  return controller.goToDest(
      zoomPreservingPageDest(current, horizontal, page, *target, *size, controller.visibleRect()));
}

// Along the scroll axis the view starts one margin before the target page. Across it, the view
// keeps the offset it had from the current page, limited to the target page's extent.
PdfDestination zoomPreservingPageDest(std::optional<Rect> currentRect, bool horizontal, int page,
                                      Rect targetRect, Size pageSize, Rect visibleRect) {
  const Rect& t = targetRect;
  const Rect& v = visibleRect;
  double left, top;
  if (horizontal) {
    left = t.left() - kPdfPageMargin;
    // With the current page's top at 8, the view's at 58 and the target's at 28, the view keeps
    // its offset of 50 and goes to 78 before clamping.
    top = currentRect ? t.top() + (v.top() - currentRect->top()) : v.top();
    top = clampBetween(top, t.top(), t.bottom() - v.height);
  } else {
    top = t.top() - kPdfPageMargin;
    left = currentRect ? t.left() + (v.left() - currentRect->left()) : v.left();
    left = clampBetween(left, t.left(), t.right() - v.width);
  }
  double x = (left - t.left()) * pageSize.width / t.width;
  // Destination points are in page units with y growing upwards from the bottom edge, so the
  // offset is scaled and subtracted from the height. A top 8 units above an unscaled page 800 high
  // becomes 808.
  double y = pageSize.height - (top - t.top()) * pageSize.height / t.height;
  return PdfDestination::xyz(page, x, y);
}

Future<bool> goToDestKeepingZoom(PdfViewerController& controller,
                                 const PdfDestination& destination) {
  auto rect = controller.pageRect(destination.pageNumber);
  auto size = controller.pageSize(destination.pageNumber);
  // The height is a divisor below, so an empty rectangle is refused along with a missing page. The
  // error arrives through the future, not as a throw.
  if (!rect || !size || rect->height <= 0) {
    return Future<bool>::failed(std::make_exception_ptr(std::out_of_range(
        "Page " + std::to_string(destination.pageNumber) + " is outside the document.")));
  }
  // The margin is in layout units and the destination in points: a page 800 points high laid out
  // 400 high needs 16 points.
  double margin = size->height * kPdfPageMargin / rect->height;
  return controller.goToDest(zoomPreservingPdfDest(destination, size->height, margin));
}

// Keeps just the position of a destination; any zoom or rectangle size it asks for is dropped.
PdfDestination zoomPreservingPdfDest(const PdfDestination& destination, double pageHeight,
                                     double marginInPoints) {
  std::optional<double> left, top;
  switch (destination.command) {
    case PdfDestinationCommand::xyz:
      left = destination.param(1);
      top = destination.param(2);
      break;
    case PdfDestinationCommand::fitH:
    case PdfDestinationCommand::fitBH:
      top = destination.param(1);
      break;
    case PdfDestinationCommand::fitV:
    case PdfDestinationCommand::fitBV:
      left = destination.param(1);
      break;
    case PdfDestinationCommand::fitR:
      left = destination.param(1);
      // A fitR destination lists left, bottom, right, top, so its top is the fourth parameter.
      top = destination.param(4);
      break;
    case PdfDestinationCommand::fit:
    case PdfDestinationCommand::fitB:
    case PdfDestinationCommand::unknown:
      break;
  }
  // A missing left means the left edge and a missing top the page's upper edge, since y grows
  // upwards. Adding the margin moves the view up: 800 with margin 8 gives 808.
  return PdfDestination::xyz(destination.pageNumber, left.value_or(0),
                             top.value_or(pageHeight) + marginInPoints);
}

Future<bool> navigateToPdfDestinationKeepingZoom(PdfViewerControllerHolding& holder,
                                                 const PdfDestination& destination) {
  // The destination is captured by value because the navigation may run after the caller's
  // reference has ended; the holder is captured by reference and must still exist then.
  return holder.runSerializedNavigation([&holder, destination] {
    return goToDestKeepingZoom(holder.controller(), destination).chain([&holder](const bool&) {
      holder.notifyPageSettled();
      return readyUnit();
    });
  });
}

Future<bool> navigateToPdfPageKeepingZoom(PdfViewerControllerHolding& holder, int page) {
  return holder.runSerializedNavigation([&holder, page] {
    return goToPageKeepingZoom(holder.controller(), page).chain([&holder](const bool&) {
      holder.notifyPageSettled();
      return readyUnit();
    });
  });
}

// An empty result means the key was not handled. True means it was claimed, even when the page it
// leads to is already the current one.
std::optional<bool> handlePdfViewerPageKey(PdfViewerControllerHolding& holder, LogicalKey key,
                                           bool shiftHeld) {
  PdfViewerController& controller = holder.controller();
  if (!controller.isReady()) return std::nullopt;
  auto current = controller.pageNumber();
  if (!current) return std::nullopt;
  auto target = pdfViewerPageKeyTarget(key, *current, controller.pageCount(), shiftHeld);
  if (!target) return std::nullopt;
  // Not awaited: the key is claimed at once. A failed move leaves the view where it was.
  navigateToPdfPageKeepingZoom(holder, *target);
  return true;
}

// The result is not limited to the document: page up on page 1 gives 0, which goToPageKeepingZoom
// raises to 1, and page down on the last page is lowered likewise.
std::optional<int> pdfViewerPageKeyTarget(LogicalKey key, int currentPage, int pageCount,
                                          bool shiftHeld) {
  if (key == LogicalKeys::pageUp) return currentPage - 1;
  if (key == LogicalKeys::pageDown) return currentPage + 1;
  if (key == LogicalKeys::space) return shiftHeld ? currentPage - 1 : currentPage + 1;
  if (key == LogicalKeys::home) return 1;
  if (key == LogicalKeys::end) return pageCount;
  return std::nullopt;
}

}  // namespace vv
