#pragma once
// Loading a document's table of contents for the holder: once per opened document, when the
// viewer becomes ready. Never fails: an outline that cannot be read becomes none, with a log
// line. UI thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/controllers/pdf/pdf_viewer_controller_holding.h"
#include "base/future.h"
#include "base/scheduler.h"
#include "pdf/api/pdf_outline_node.h"

namespace vv {

class PdfDocument;

// Reads an outline; the future completes on the UI thread.
using PdfOutlineLoader = std::function<Future<std::vector<PdfOutlineNode>>()>;
// Writes one entry with its stack trace (the log service by default).
using PdfOutlineFailureLogger =
    std::function<void(const std::string& message, const std::string& stackTrace)>;

// Awaits `loader` and publishes its nodes with `replaceOutline`. On failure publishes none and
// logs "PDF outline unavailable: <error>"; when logging fails too, writes "Unable to log PDF
// outline failure: <error>" and the stack trace to the debug output.
Future<Unit> loadPdfOutlineSafely(PdfViewerControllerHolding& holder, PdfOutlineLoader loader,
                                  PdfOutlineFailureLogger log = {});

// The outline of `document`, read on the engine's workers and delivered through `scheduler`.
PdfOutlineLoader pdfDocumentOutlineLoader(std::shared_ptr<PdfDocument> document,
                                          Scheduler& scheduler = Scheduler::instance());

}  // namespace vv
