#pragma once
// The controller of a PdfViewer, as PdfViewerController. It outlives viewers: a book's holder
// keeps one for the whole run while the page that shows the book (and its viewer) comes and
// goes. A viewer attaches itself when created and detaches when destroyed; without a viewer the
// controller is not ready and every move does nothing. UI thread only.

#include <vector>

#include "pdf/api/pdf_viewer_controller.h"

namespace vv {

class PdfViewer;

class GtkPdfViewerController final : public PdfViewerController {
 public:
  GtkPdfViewerController() = default;
  ~GtkPdfViewerController() override;
  GtkPdfViewerController(const GtkPdfViewerController&) = delete;
  GtkPdfViewerController& operator=(const GtkPdfViewerController&) = delete;

  // The viewer attached now, or null.
  PdfViewer* viewer() const { return viewer_; }

  bool isReady() const override;
  std::optional<int> pageNumber() const override;
  int pageCount() const override;
  const std::vector<Size>& pageSizes() const override;
  const std::vector<Rect>& pageRects() const override;
  Size documentSize() const override;
  Size viewSize() const override;
  Rect visibleRect() const override;
  double currentZoom() const override;
  PdfPageAnchor pageAnchorStart() const override;
  std::vector<double> zoomSteps() const override;
  // The viewer's own: the room its page shadows need around the document counts in.
  double coverScale() const override;

  Future<Unit> setZoom(Point documentCenter, double zoom) override;
  Future<bool> goToPage(int pageNumber) override;
  Future<bool> goToDest(const PdfDestination& destination) override;

  // Completes after the viewer's next frame when one is due, else at once.
  Future<Unit> waitForFrame();

 private:
  friend class PdfViewer;
  // A newer viewer replaces an older one; detaching a viewer that is not attached does nothing.
  void attach(PdfViewer* viewer);
  void detach(PdfViewer* viewer);
  void viewerChanged() { notifyListeners(); }

  PdfViewer* viewer_ = nullptr;
};

}  // namespace vv
