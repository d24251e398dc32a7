#pragma once
// PdfViewer: the scrollable, zoomable view of one PDF file, driven by a GtkPdfViewerController.
//
// It opens the file on the engine's workers once rendering is active, lays the pages out (the
// standard single column or the host's layout hook), renders them in tiles at zoom × the
// window's scale factor, and shows a preview scaled from a smaller image while sharp tiles
// render. Images stay within the viewer's own limit and the shared budget. Input (ViewerInput):
// drag to pan and fling, Shift+drag or double and triple clicks to select text, wheel and keys to
// scroll, Ctrl+wheel and pinch to zoom about the pointer, Ctrl+A and Ctrl+C for the page's text;
// a click gives the viewer the keyboard, and a ring inside its edges shows that it has it. While
// the document opens, the loading banner follows the bytes read.
//
//   PdfViewerParams params;
//   params.onLinkTap = [](const PdfLink& link) { ... };
//   auto* viewer = Gtk::make_managed<PdfViewer>("/path/book.pdf", params, &controller);
//
// The controller (not owned) serves this viewer until the viewer is destroyed; without one the
// viewer makes its own. UI thread only.

#include <gtkmm/overlay.h>
#include <sigc++/sigc++.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/future.h"
#include "pdf/api/pdf_document.h"
#include "pdf/api/pdf_engine.h"
#include "pdf/viewer/input/fling_animation.h"
#include "pdf/viewer/input/viewer_input.h"
#include "pdf/viewer/layout/viewport.h"
#include "pdf/viewer/page/page_resources.h"
#include "pdf/viewer/page/text_selection.h"
#include "pdf/viewer/pdf_viewer_canvas.h"
#include "pdf/viewer/pdf_viewer_params.h"
#include "pdf/viewer/render/page_renderer.h"
#include "pdf/viewer/render/ui_dispatcher.h"

namespace vv {

class GtkPdfViewerController;

class PdfViewer : public Gtk::Overlay, private ViewerInputHost {
 public:
  PdfViewer(std::string filePath, PdfViewerParams params,
            GtkPdfViewerController* controller = nullptr);
  ~PdfViewer() override;
  PdfViewer(const PdfViewer&) = delete;
  PdfViewer& operator=(const PdfViewer&) = delete;

  // Replaces the settings. The pages are laid out again keeping the page being read in view;
  // activating rendering opens the document when it is not open yet.
  void setParams(PdfViewerParams params);
  const PdfViewerParams& params() const { return params_; }
  void setRenderingActive(bool active);

  const std::string& filePath() const { return filePath_; }
  GtkPdfViewerController& controller() const { return *controller_; }
  bool isReady() const { return ready_; }
  std::shared_ptr<PdfDocument> document() const { return document_; }
  const PdfViewport& viewport() const { return viewport_; }
  const std::vector<Size>& pageSizes() const { return pageSizes_; }
  // The page being read, from 1.
  std::optional<int> pageNumber() const;
  double deviceScale() const;

  // The moves of PdfViewerController; nothing happens (or false) while not ready.
  Future<Unit> setZoom(Point documentCenter, double zoom);
  Future<bool> goToPage(int pageNumber);
  Future<bool> goToDest(const PdfDestination& destination);
  void scrollBy(double dx, double dy) { scrollView(dx, dy); }
  void zoomAt(Point viewPoint, double zoom) { zoomAtViewPoint(viewPoint, zoom); }
  // Completes after the next frame when one is due, else at once.
  Future<Unit> waitForFrame();
  // Paints again (the host's page paint callbacks have something new).
  void repaint();

  bool isFlinging() const { return fling_.isRunning(); }

  const PdfTextSelection& textSelection() const { return selection_; }
  // The selected text in UTF-8.
  std::string selectedText() const;
  // Whether a page's text (from 0) has arrived; hovering a page loads it.
  bool hasPageText(int page) const { return resources_.loadedText(page) != nullptr; }
  // A page's text (from 0) in UTF-8 as it reads, words hyphenated across lines joined; none while
  // it loads (the load starts now, and signalPageResourcesArrived tells when it came).
  std::optional<std::string> readingText(int page);
  sigc::signal<void()>& signalPageResourcesArrived() { return resourcesArrived_; }
  // The pointer's cursor name over the view ("pointer", "text", "grabbing"), empty for the
  // default.
  const std::string& cursorName() const { return cursor_; }
  void selectAllOfCurrentPage() override;
  void copySelection() override;

  // Page-image memory and rendering, for measurements and tests.
  int64_t imageBytes() const { return renderer_.cache().bytes(); }
  int64_t peakImageBytes() const { return renderer_.cache().peakBytes(); }
  void resetPeakImageBytes() { renderer_.cache().resetPeak(); }
  size_t rendersInFlight() const { return renderer_.scheduler().inFlight(); }
  uint64_t renderRequests() const { return renderer_.scheduler().requestCount(); }

  struct Frame {
    std::chrono::nanoseconds drawTime;
    bool sharp;  // every page in view at full sharpness
  };
  sigc::signal<void(const Frame&)>& signalFrameDrawn() { return frameDrawn_; }
  // Every change of document, readiness, layout, position or zoom.
  sigc::signal<void()>& signalChanged() { return changed_; }
  Gtk::Widget& canvas() { return canvas_; }

  // Logical pixels of the ring shown while the viewer has the keyboard.
  static constexpr double kFocusRingWidth = 2;

 private:
  friend class GtkPdfViewerController;
  void controllerGone();

  void startLoading();
  void opened(PdfOpenResult result);
  void loadingProgressed(int64_t bytesRead);
  void showBanner(Gtk::Widget* banner);
  void relayout();
  void viewResized();
  void checkReady();
  void changed();
  void holdFirstPaint();
  void releaseFirstPaint();
  void draw(const Cairo::RefPtr<Cairo::Context>& cr);
  void paintFocusRing(const Cairo::RefPtr<Cairo::Context>& cr);
  void resourcesArrived();

  // ViewerInputHost
  const PdfViewerParams& inputParams() const override { return params_; }
  bool inputReady() const override { return ready_; }
  Size inputViewSize() const override { return viewport_.viewSize(); }
  double inputZoom() const override { return viewport_.zoom(); }
  double inputMinZoom() const override;
  void scrollView(double dx, double dy) override;
  void zoomAtViewPoint(Point viewPoint, double zoom) override;
  void scrollToEdge(bool end) override;
  void startFling(Point pointerVelocity) override;
  void stopFling() override { fling_.stop(); }
  std::optional<std::pair<int, Point>> pageSpaceAt(Point viewPoint) const override;
  const std::vector<PdfLink>* linksOf(int page) override { return resources_.links(page); }
  const PdfPageText* textOf(int page) override { return resources_.text(page); }
  const PdfTextSelection& selection() const override { return selection_; }
  void setSelection(const PdfTextSelection& selection) override;
  void setCursor(const char* name) override;
  void focusView() override { canvas_.grab_focus(); }

  std::string filePath_;
  PdfViewerParams params_;
  std::unique_ptr<GtkPdfViewerController> ownController_;
  GtkPdfViewerController* controller_;

  UiDispatcher dispatcher_;
  PdfViewerCanvas canvas_;
  Gtk::Widget* banner_ = nullptr;
  std::optional<int64_t> fileSize_;
  int64_t bytesShown_ = 0;
  enum class Load { idle, loading, loaded, failed } load_ = Load::idle;
  PdfJobHandle openJob_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

  std::shared_ptr<PdfDocument> document_;
  std::vector<Size> pageSizes_;
  PdfViewport viewport_;
  bool ready_ = false;
  PageRenderer renderer_;
  PageResources resources_;
  ViewerInput input_;
  FlingAnimation fling_;
  PdfTextSelection selection_;
  std::optional<int> pendingSelectAll_;
  std::string cursor_;

  bool framePending_ = false;
  std::vector<Promise<Unit>> frameWaiters_;
  // The window whose painting waits for the first view's tiles, and the limit of that wait.
  Glib::RefPtr<Gdk::Window> heldWindow_;
  sigc::connection holdLimit_;
  sigc::signal<void(const Frame&)> frameDrawn_;
  sigc::signal<void()> changed_;
  sigc::signal<void()> resourcesArrived_;
};

}  // namespace vv
