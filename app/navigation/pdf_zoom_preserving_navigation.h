#pragma once
// Moving between pages and to destinations without changing the zoom: page keys, the popover's
// paging buttons, the page history, outline, thumbnails, search results and links.

#include <optional>

#include "app/controllers/pdf/pdf_viewer_controller_holding.h"
#include "app/shortcuts/logical_key.h"
#include "pdf/api/pdf_destination.h"
#include "pdf/api/pdf_viewer_controller.h"

namespace vv {

// Goes to `page` (clamped to the document) keeping the zoom and the reading position across the
// page. Completes with whether the viewer moved; false for a document without pages.
Future<bool> goToPageKeepingZoom(PdfViewerController& controller, int page);

// Goes to the place a destination names, keeping the zoom. Fails (std::out_of_range) for a page
// outside the document; the caller handles it.
Future<bool> goToDestKeepingZoom(PdfViewerController& controller,
                                 const PdfDestination& destination);

// The XYZ destination (no zoom) that shows `targetRect` the way `currentRect` is shown now:
// horizontal layouts keep the vertical reading position, vertical layouts the horizontal one.
// `currentRect` is none when there is no valid current page. Rectangles in document units.
PdfDestination zoomPreservingPageDest(std::optional<Rect> currentRect, bool horizontal, int page,
                                      Rect targetRect, Size pageSize, Rect visibleRect);

// The XYZ destination (no zoom) for the top left of what `destination` names, raised by the page
// margin in points.
PdfDestination zoomPreservingPdfDest(const PdfDestination& destination, double pageHeight,
                                     double marginInPoints);

// `goToDestKeepingZoom` through the holder's serialised navigation, then page-settled. Completes
// with whether it ran (false when another navigation was in flight); fails with the move's error.
Future<bool> navigateToPdfDestinationKeepingZoom(PdfViewerControllerHolding& holder,
                                                 const PdfDestination& destination);

// The viewer's key callback. Keys (the shortcut model's logical keys): Page Up, Page Down, Space
// (Shift: backwards), Home, End. Returns true when it claimed the key (its navigation starts at
// once and is dropped when another one is in flight), none to leave the key to the viewer.
// `goToPageKeepingZoom` (1-based `page`) through the holder's serialised navigation, then
// page-settled. Completes with whether it ran (false: another navigation was in flight).
Future<bool> navigateToPdfPageKeepingZoom(PdfViewerControllerHolding& holder, int page);

std::optional<bool> handlePdfViewerPageKey(PdfViewerControllerHolding& holder, LogicalKey key,
                                           bool shiftHeld);

// The page a key leads to from `currentPage`, unclamped; none for other keys.
std::optional<int> pdfViewerPageKeyTarget(LogicalKey key, int currentPage, int pageCount,
                                          bool shiftHeld);

}  // namespace vv
