/*
 * Publishes a book's shared state and admits one programmatic navigation at a time. A navigation
 * sets the flag, runs its action and clears the flag before its result goes out, so a caller told
 * of the end can start the next one.
 */
#include "app/controllers/pdf/shared_pdf_viewer_controller_holder.h"

#include "app/controllers/pdf/pdf_text_searcher_handle.h"

namespace vv {

SharedPdfViewerControllerHolder::SharedPdfViewerControllerHolder(
    std::unique_ptr<PdfViewerController> controller)
    : controller_(std::move(controller)) {}

Future<bool> SharedPdfViewerControllerHolder::runSerializedNavigation(
    std::function<Future<Unit>()> action) {
  if (navigationInFlight_) return Future<bool>::ready(false);
  setInFlight(true);
  Future<Unit> running;
  try {
    running = action();
  } catch (...) {
    // A throw becomes a failed future, so the handler below still clears the flag; otherwise every
    // later navigation would be dropped.
    running = Future<Unit>::failed(std::current_exception());
  }
  Promise<bool> done;
  running.whenDone([this, done](const Future<Unit>& finished) {
    setInFlight(false);
    if (finished.hasError()) {
      done.reject(finished.error());
    } else {
      done.resolve(true);
    }
  });
  return done.future();
}

void SharedPdfViewerControllerHolder::setInFlight(bool inFlight) {
  navigationInFlight_ = inFlight;
  navigationInFlightChanged_.notify();
}

void SharedPdfViewerControllerHolder::replaceTextSearcher(
    std::shared_ptr<PdfTextSearcherHandle> searcher) {
  // This copy keeps the old searcher alive through its disposal and the publication of the new
  // one.
  auto current = textSearcher_.value();
  if (current == searcher) return;
  if (current) current->dispose();
  textSearcher_.setValue(std::move(searcher));
}

void SharedPdfViewerControllerHolder::replaceDocumentRef(PdfDocumentRef ref) {
  documentRef_.setValue(std::move(ref));
}

void SharedPdfViewerControllerHolder::replaceOutline(
    std::optional<std::vector<PdfOutlineNode>> nodes) {
  if (!nodes) {
    outline_.setValue(nullptr);
    return;
  }
  outline_.setValue(std::make_shared<const std::vector<PdfOutlineNode>>(std::move(*nodes)));
}

}  // namespace vv
