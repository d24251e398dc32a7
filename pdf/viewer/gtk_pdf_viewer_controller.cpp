/*
 * Forwards calls to whichever viewer is attached and answers with neutral values when there is
 * none. Queries about the document's layout also need the viewer to be ready, while moves only
 * need one attached and leave the rest to it. Attaching and detaching notify the listeners, so
 * that they can read the new state.
 */
#include "pdf/viewer/gtk_pdf_viewer_controller.h"

#include "pdf/viewer/layout/zoom_steps.h"
#include "pdf/viewer/pdf_viewer.h"

namespace vv {
namespace {

// The getters return references, so the empty answers need objects that outlive the call.
const std::vector<Size> kNoSizes;
const std::vector<Rect> kNoRects;

}  // namespace

GtkPdfViewerController::~GtkPdfViewerController() {
  if (viewer_) viewer_->controllerGone();
}

// The older viewer is told that its controller is gone before the pointer is replaced, since
// afterwards nothing here leads to it.
void GtkPdfViewerController::attach(PdfViewer* viewer) {
  if (viewer_ == viewer) return;
  if (viewer_) viewer_->controllerGone();
  viewer_ = viewer;
  notifyListeners();
}

// A viewer that was already replaced may detach late; the comparison keeps it from unhooking the
// newer one.
void GtkPdfViewerController::detach(PdfViewer* viewer) {
  if (viewer_ != viewer) return;
  viewer_ = nullptr;
  notifyListeners();
}

bool GtkPdfViewerController::isReady() const {
  return viewer_ && viewer_->isReady();
}

std::optional<int> GtkPdfViewerController::pageNumber() const {
  return viewer_ ? viewer_->pageNumber() : std::nullopt;
}

int GtkPdfViewerController::pageCount() const {
  return isReady() ? static_cast<int>(viewer_->pageSizes().size()) : 0;
}

const std::vector<Size>& GtkPdfViewerController::pageSizes() const {
  return isReady() ? viewer_->pageSizes() : kNoSizes;
}

const std::vector<Rect>& GtkPdfViewerController::pageRects() const {
  return isReady() ? viewer_->viewport().layout().pageRects : kNoRects;
}

Size GtkPdfViewerController::documentSize() const {
  return isReady() ? viewer_->viewport().layout().documentSize : Size{};
}

Size GtkPdfViewerController::viewSize() const {
  return viewer_ ? viewer_->viewport().viewSize() : Size{};
}

Rect GtkPdfViewerController::visibleRect() const {
  return isReady() ? viewer_->viewport().visibleRect() : Rect{};
}

double GtkPdfViewerController::currentZoom() const {
  return isReady() ? viewer_->viewport().zoom() : 1.0;
}

PdfPageAnchor GtkPdfViewerController::pageAnchorStart() const {
  return viewer_ ? viewer_->params().pageAnchor : PdfPageAnchor::top;
}

// The base class is named explicitly for its own calculation; an unqualified call would come back
// to this override without end.
double GtkPdfViewerController::coverScale() const {
  return isReady() ? viewer_->viewport().coverScale() : PdfViewerController::coverScale();
}

// Empty until the viewer is ready, so callers must not count on a first step.
std::vector<double> GtkPdfViewerController::zoomSteps() const {
  if (!isReady()) return {};
  return pdfViewerZoomSteps(minScale(), coverScale(), maxScale());
}

Future<Unit> GtkPdfViewerController::setZoom(Point documentCenter, double zoom) {
  return viewer_ ? viewer_->setZoom(documentCenter, zoom) : readyUnit();
}

Future<bool> GtkPdfViewerController::goToPage(int pageNumber) {
  return viewer_ ? viewer_->goToPage(pageNumber) : Future<bool>::ready(false);
}

Future<bool> GtkPdfViewerController::goToDest(const PdfDestination& destination) {
  return viewer_ ? viewer_->goToDest(destination) : Future<bool>::ready(false);
}

Future<Unit> GtkPdfViewerController::waitForFrame() {
  return viewer_ ? viewer_->waitForFrame() : readyUnit();
}

}  // namespace vv
