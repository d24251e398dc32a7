/*
 * Carries the viewer's reports over into the holder, which keeps the document reference, the text
 * searcher and the outline for the book. Ready fills in the searcher and outline, a successful
 * load fills in the document reference, and a change to no document empties all three.
 */
#include "app/pages/embedded_pdf/pdf_viewer_events.h"

#include <stdexcept>

#include "app/controllers/pdf/pdf_outline_loader.h"
#include "app/controllers/search/engine_pdf_text_searcher.h"
#include "app/controllers/search/scheduler_search_host.h"
#include "app/pages/embedded_pdf/pdf_file_paths.h"
#include "app/platform/stack_trace.h"
#include "app/services/pdf_download/pdf_download_log.h"
#include "pdf/api/pdf_document_text_source.h"
#include "pdf/viewer/gtk_pdf_viewer_controller.h"

namespace vv {
namespace {

PdfTextSearchHost& searchHost() {
  // Made on first use, shared by every searcher built here and never deleted, so no searcher can
  // outlive it.
  static SchedulerSearchHost* host = new SchedulerSearchHost();
  return *host;
}

}  // namespace

void _handleViewerReady(std::shared_ptr<PdfDocument> document, PdfViewerController& controller,
                        PdfViewerControllerHolding& holder) {
  auto* viewerController = dynamic_cast<GtkPdfViewerController*>(&controller);
  EnginePdfTextSearcher::FrameWaiter waitForFrame;
  // For another kind of controller the waiter stays empty. The lambda holds a bare pointer, so it
  // is valid only while the controller lives.
  if (viewerController) waitForFrame = [viewerController] { return viewerController->waitForFrame(); };
  auto delegate = makeEngineTextSearcher(std::make_shared<PdfDocumentTextSource>(document),
                                         controller, searchHost());
  holder.replaceTextSearcher(
      std::make_shared<EnginePdfTextSearcher>(std::move(delegate), holder, waitForFrame));
  _loadPdfOutline(holder, document);
}

Future<Unit> _loadPdfOutline(PdfViewerControllerHolding& holder,
                             std::shared_ptr<PdfDocument> document) {
  return loadPdfOutlineSafely(holder, pdfDocumentOutlineLoader(std::move(document)));
}

void _handleDocumentLoadFinished(PdfViewerControllerHolding& holder,
                                 const PdfDocumentConfig& config,
                                 std::shared_ptr<PdfDocument> documentRef,
                                 const std::string& filePath, bool succeeded,
                                 const PdfPageServices& services) {
  // Success without a document counts as a failure and takes the path below.
  if (succeeded && documentRef) {
    holder.replaceDocumentRef(std::move(documentRef));
    return;
  }
  logPdfDownloadError("viewer load failed for " + config.pdfFileName + " from " +
                      pdfFileDirectory(filePath));
  // The exception is only wrapped for the report, not thrown.
  services.report(std::make_exception_ptr(std::logic_error(
                      "Bad state: PDF load finished unsuccessfully for " + filePath + ".")),
                  currentStackTrace(), "while loading PDF file " + filePath);
}

void _handleDocumentChanged(std::shared_ptr<PdfDocument> document,
                            PdfViewerControllerHolding& holder) {
  // A change to another document leaves the holder as it is.
  if (document) return;
  holder.replaceDocumentRef(nullptr);
  holder.replaceTextSearcher(nullptr);
  holder.replaceOutline(std::nullopt);
}

}  // namespace vv
