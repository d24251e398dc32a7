/*
 * Two factories, one for page moves and one for zoom steps, produce all six commands. Making a
 * handler touches nothing: the controller is fetched from the holder, checked for readiness and
 * asked for its page on each run. A handler keeps a reference to the holder, so the holder must
 * outlive it.
 */
#include "app/shell/pdf_shell_handlers.h"

#include <optional>

#include "app/navigation/pdf_zoom_preserving_navigation.h"

namespace vv {
namespace {

// Goes to the page `target` picks (none: stays) keeping the zoom, then reports the settled page.
PdfShellHandler pageMove(PdfViewerControllerHolding& holder,
                         std::function<std::optional<int>(const PdfViewerController&)> target) {
  // The target function is moved into the handler and called on each run, so "next" counts from
  // the page shown then, not from the one shown when the handler was made.
  return [&holder, target = std::move(target)]() -> Future<Unit> {
    PdfViewerController& controller = holder.controller();
    if (!controller.isReady()) return readyUnit();
    const std::optional<int> page = target(controller);
    if (!page) return readyUnit();
    // The bool result is ignored: the holder is told that the page settled whether it is true or
    // false.
    return goToPageKeepingZoom(controller, *page).chain([&holder](const bool&) {
      holder.notifyPageSettled();
      return readyUnit();
    });
  };
}

PdfShellHandler zoomStep(PdfViewerControllerHolding& holder, bool up) {
  return [&holder, up]() -> Future<Unit> {
    PdfViewerController& controller = holder.controller();
    if (!controller.isReady()) return readyUnit();
    return controller.stepZoom(up);
  };
}

}  // namespace

PdfShellHandler pdfFirstPageHandler(PdfViewerControllerHolding& holder) {
  return pageMove(holder, [](const PdfViewerController&) { return std::optional<int>(1); });
}

PdfShellHandler pdfLastPageHandler(PdfViewerControllerHolding& holder) {
  return pageMove(holder, [](const PdfViewerController& controller) {
    return std::optional<int>(controller.pageCount());
  });
}

PdfShellHandler pdfNextPageHandler(PdfViewerControllerHolding& holder) {
  return pageMove(holder, [](const PdfViewerController& controller) -> std::optional<int> {
    const auto page = controller.pageNumber();
    // With 10 pages, page 9 gives 10, while page 10 gives no target and the viewer stays where it
    // is.
    if (!page || *page >= controller.pageCount()) return std::nullopt;
    return *page + 1;
  });
}

PdfShellHandler pdfPreviousPageHandler(PdfViewerControllerHolding& holder) {
  return pageMove(holder, [](const PdfViewerController& controller) -> std::optional<int> {
    const auto page = controller.pageNumber();
    if (!page || *page <= 1) return std::nullopt;
    return *page - 1;
  });
}

PdfShellHandler pdfZoomInHandler(PdfViewerControllerHolding& holder) {
  return zoomStep(holder, true);
}

PdfShellHandler pdfZoomOutHandler(PdfViewerControllerHolding& holder) {
  return zoomStep(holder, false);
}

}  // namespace vv
