/*
 * Hands the PDF engine its default options and registers a factory that makes the same GTK
 * controller for a document of any type.
 */
#include "app/pages/embedded_pdf/pdf_startup.h"

#include "app/controllers/pdf/pdf_viewer_controller_holders.h"
#include "pdf/api/pdf_engine.h"
#include "pdf/viewer/gtk_pdf_viewer_controller.h"

namespace vv {

void initializePdfEngineForStartup() { PdfEngine::initialize(PdfEngineOptions{}); }

void installPdfViewerControllerFactory() {
  setPdfViewerControllerFactory(
      [](PdfDocumentType) { return std::make_unique<GtkPdfViewerController>(); });
}

}  // namespace vv
