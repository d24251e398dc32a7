#pragma once
// What the PDF page does when its viewer reports: ready (a new text searcher and the outline),
// a finished load (the document reference, or the failure logged and reported) and a changed
// document (the holder forgets the old one). UI thread only.

#include <memory>
#include <string>

#include "app/controllers/pdf/pdf_viewer_controller_holding.h"
#include "app/pages/embedded_pdf/pdf_page_services.h"
#include "app/services/pdf_download/pdf_document_config.h"
#include "base/future.h"
#include "pdf/api/pdf_document.h"

namespace vv {

// Installs a new text searcher bound to `controller` and the holder (the holder disposes the old
// one), then starts loading the outline without waiting for it.
void _handleViewerReady(std::shared_ptr<PdfDocument> document, PdfViewerController& controller,
                        PdfViewerControllerHolding& holder);

void _handleDocumentLoadFinished(PdfViewerControllerHolding& holder,
                                 const PdfDocumentConfig& config,
                                 std::shared_ptr<PdfDocument> documentRef,
                                 const std::string& filePath, bool succeeded,
                                 const PdfPageServices& services);

// A document that becomes none clears the holder's document reference, searcher and outline.
void _handleDocumentChanged(std::shared_ptr<PdfDocument> document,
                            PdfViewerControllerHolding& holder);

Future<Unit> _loadPdfOutline(PdfViewerControllerHolding& holder,
                             std::shared_ptr<PdfDocument> document);

}  // namespace vv
