#pragma once
// The page and zoom commands of the active PDF book (GTK-free), shared by the shell's actions and
// the PDF navigation popover's buttons. Each is made for one holder and acts on the holder's
// viewer controller; it does nothing while the controller is not ready. Page moves keep the zoom
// and report a settled page to the holder; callers run them through the holder's serialised
// navigation so that they never overlap.

#include <functional>

#include "app/controllers/pdf/pdf_viewer_controller_holding.h"

namespace vv {

using PdfShellHandler = std::function<Future<Unit>()>;

PdfShellHandler pdfFirstPageHandler(PdfViewerControllerHolding& holder);
PdfShellHandler pdfLastPageHandler(PdfViewerControllerHolding& holder);
// Only when the current page is known and before the last.
PdfShellHandler pdfNextPageHandler(PdfViewerControllerHolding& holder);
// Only when the current page is known and after the first.
PdfShellHandler pdfPreviousPageHandler(PdfViewerControllerHolding& holder);
// One step of the viewer's own zoom.
PdfShellHandler pdfZoomInHandler(PdfViewerControllerHolding& holder);
PdfShellHandler pdfZoomOutHandler(PdfViewerControllerHolding& holder);

}  // namespace vv
