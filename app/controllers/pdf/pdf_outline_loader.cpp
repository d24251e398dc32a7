/*
 * Loads a PDF's outline into a holder and turns a failed load into a log message and no outline.
 * loadPdfOutlineSafely runs a loader, such as the one pdfDocumentOutlineLoader makes, and gives
 * the holder its result. Its future resolves after a failed load as after a good one, so callers
 * learn that loading has ended, not how.
 */
#include "app/controllers/pdf/pdf_outline_loader.h"

#include <stdexcept>

#include "app/platform/stack_trace.h"
#include "app/services/log/app_log_service.h"
#include "app/services/log/debug_print.h"
#include "base/error_text.h"
#include "pdf/api/pdf_document.h"
#include "pdf/api/pdf_open_error.h"

namespace vv {
namespace {

void logToService(const std::string& message, const std::string& stackTrace) {
  AppLogService::instance().log(message, stackTrace);
}

void reportFailure(PdfViewerControllerHolding& holder, std::exception_ptr error,
                   const PdfOutlineFailureLogger& log) {
  // nullopt stands for a failed load; a successful one passes a list, even if it is empty.
  holder.replaceOutline(std::nullopt);
  const std::string text = errorText(error);
  const std::string trace = currentStackTrace(1);
  // An empty `log` falls back to the application log. An exception from either is caught, so a
  // failing logger cannot keep the caller from completing its future.
  try {
    (log ? log : logToService)("PDF outline unavailable: " + text, trace);
  } catch (...) {
    debugPrint("Unable to log PDF outline failure: " + text + "\n" + trace);
  }
}

}  // namespace

Future<Unit> loadPdfOutlineSafely(PdfViewerControllerHolding& holder, PdfOutlineLoader loader,
                                  PdfOutlineFailureLogger log) {
  Promise<Unit> done;
  Future<std::vector<PdfOutlineNode>> nodes;
  try {
    if (!loader) throw std::logic_error("No outline loader.");
    nodes = loader();
  } catch (...) {
    reportFailure(holder, std::current_exception(), log);
    return readyUnit();
  }
  // The holder is captured by reference and must outlive the load; `log` is copied.
  nodes.whenDone([&holder, done, log](const Future<std::vector<PdfOutlineNode>>& result) {
    if (result.hasError()) {
      reportFailure(holder, result.error(), log);
    } else {
      holder.replaceOutline(result.get());
    }
    done.resolve(Unit{});
  });
  return done.future();
}

PdfOutlineLoader pdfDocumentOutlineLoader(std::shared_ptr<PdfDocument> document,
                                          Scheduler& scheduler) {
  // The loader shares ownership of the document but only refers to the scheduler, which must
  // outlive the loader and a load under way.
  return [document, &scheduler]() {
    Promise<std::vector<PdfOutlineNode>> promise;
    if (!document) {
      promise.reject(std::make_exception_ptr(std::logic_error("No document is open.")));
      return promise.future();
    }
    document->loadOutline([promise, &scheduler](PdfResult<std::vector<PdfOutlineNode>> result) {
      // The promise is settled in a posted task, not inside the document's callback; `mutable`
      // lets that task move the outline out of its captured result.
      scheduler.post([promise, result = std::move(result)]() mutable {
        if (result.ok()) {
          promise.resolve(std::move(result.value));
        } else {
          promise.reject(std::make_exception_ptr(PdfError(
              result.status == PdfJobStatus::cancelled ? "Reading the outline was cancelled."
                                                       : result.error)));
        }
      });
    });
    return promise.future();
  };
}

}  // namespace vv
