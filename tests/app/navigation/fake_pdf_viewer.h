/*
 * Implements the viewer controller on a little plain state, an origin, a zoom and a page layout,
 * from which the visible rectangle and the current page are worked out on demand. Setters change
 * that state and notify listeners; go-to calls wrap their move in a closure that is run at once or
 * queued with a promise. A queued move reads the origin and zoom when it is released, not when it
 * was requested. Zoom and destination requests are also recorded, so a test can see what was asked
 * before anything moves.
 */
#pragma once
// A small PDF viewer for tests: real layout rectangles from the app's page layouts, a visible
// rectangle that follows zoom and scrolling (not clamped to the document), and navigations that
// complete at once or are held until the test releases them.

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "app/models/pdf_page_distribution.h"
#include "app/navigation/pdf_page_layout_geometry.h"
#include "pdf/api/pdf_viewer_controller.h"

namespace vv::testing {

class FakePdfViewer : public PdfViewerController {
 public:
  explicit FakePdfViewer(std::vector<Size> pages = {},
                         PdfPageDistribution distribution = PdfPageDistribution::verticalSingle,
                         Size view = {800, 600})
      : pageSizes_(std::move(pages)), distribution_(distribution), view_(view) {
    relayout();
  }

  // --- set-up, each notifying listeners like a real viewer would
  void setReady(bool ready) { ready_ = ready, notifyListeners(); }
  void setPageSizes(std::vector<Size> pages) { pageSizes_ = std::move(pages), relayout(); }
  void setDistribution(PdfPageDistribution distribution) {
    distribution_ = distribution, relayout();
  }
  void setViewSize(Size view) { view_ = view, notifyListeners(); }
  // Scrolls so that `documentPoint` is at the top left of the view.
  void scrollTo(Point documentPoint) { origin_ = documentPoint, notifyListeners(); }
  // Leaves the origin alone, so the visible rectangle grows or shrinks from its top left corner;
  // setZoom keeps a given centre instead.
  void setZoomValue(double zoom) { zoom_ = zoom, notifyListeners(); }
  // Replaces the computed current page (none: computed again).
  void overridePageNumber(std::optional<std::optional<int>> page) {
    // The outer optional says whether there is an override, the inner one is the page to report.
    // An outer nullopt goes back to computing, while a set but empty inner value reports that
    // there is no current page.
    pageOverride_ = page, notifyListeners();
  }
  void setZoomSteps(std::vector<double> steps) { steps_ = std::move(steps); }

  // --- navigation control
  // While held, go-to calls stay pending until `releaseNavigations` or `failNavigations`.
  void holdNavigations(bool hold) { hold_ = hold; }
  size_t pendingNavigations() const { return pending_.size(); }
  // Runs the queued moves in the order they were requested. Switching the hold off does not do
  // this: what is already queued waits for this call or for failNavigations.
  void releaseNavigations() {
    // The queue is moved out first, because a move notifies listeners and a listener may navigate
    // again, which would add to pending_ during the loop.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& p : pending) p.promise.resolve(p.apply());
  }
  void failNavigations(const std::string& message) {
    auto pending = std::move(pending_);
    pending_.clear();
    // The moves are dropped without being run, so origin and zoom stay as they were.
    for (auto& p : pending) {
      p.promise.reject(std::make_exception_ptr(std::runtime_error(message)));
    }
  }

  // --- what the viewer was asked to do
  std::vector<PdfDestination> destinations;  // every goToDest request
  std::vector<std::pair<Point, double>> zoomRequests;

  // --- PdfViewerController
  bool isReady() const override { return ready_; }
  std::optional<int> pageNumber() const override {
    // The override wins even while the viewer is not ready.
    if (pageOverride_) return *pageOverride_;
    if (!ready_) return std::nullopt;
    Rect visible = visibleRect();
    std::optional<int> best;
    double bestArea = 0;
    for (size_t i = 0; i < layout_.pageRects.size(); ++i) {
      Rect shown = layout_.pageRects[i].intersect(visible);
      double area = shown.width * shown.height;
      // The page with the largest visible area wins. The strict comparison gives a tie to the
      // lower page, and a view that shows no page area yields nullopt. Page numbers start at 1,
      // hence the + 1.
      if (area > bestArea) bestArea = area, best = static_cast<int>(i) + 1;
    }
    return best;
  }
  int pageCount() const override { return static_cast<int>(pageSizes_.size()); }
  const std::vector<Size>& pageSizes() const override { return pageSizes_; }
  const std::vector<Rect>& pageRects() const override { return layout_.pageRects; }
  Size documentSize() const override { return layout_.documentSize; }
  Size viewSize() const override { return view_; }
  Rect visibleRect() const override {
    // In document units: a view of 800 by 600 at zoom 2 shows 400 by 300.
    return {origin_.x, origin_.y, view_.width / zoom_, view_.height / zoom_};
  }
  double currentZoom() const override { return zoom_; }
  PdfPageAnchor pageAnchorStart() const override { return pdfPageAnchorStartFor(distribution_); }
  std::vector<double> zoomSteps() const override { return steps_; }

  Future<Unit> setZoom(Point documentCenter, double zoom) override {
    zoomRequests.emplace_back(documentCenter, zoom);
    zoom_ = zoom;
    // Puts the given point in the middle of the view: with 800 by 600, zoom 2 and centre (400,
    // 300), the origin becomes (200, 150). A hold does not delay this.
    origin_ = {documentCenter.x - view_.width / zoom / 2,
               documentCenter.y - view_.height / zoom / 2};
    notifyListeners();
    return readyUnit();
  }

  Future<bool> goToPage(int pageNumber) override {
    auto rect = pageRect(pageNumber);
    if (!rect) return failed("page outside the document");
    // The top is fixed when the call is made, but origin_.x is read when the move runs, so
    // sideways scrolling during a hold is kept.
    return navigate([this, top = rect->top() - kPdfPageMargin] {
      return moveTo({origin_.x, top});
    });
  }

  Future<bool> goToDest(const PdfDestination& destination) override {
    // Recorded before the page is checked, so requests that fail are listed too.
    destinations.push_back(destination);
    if (!pageRect(destination.pageNumber)) return failed("page outside the document");
    // The destination is captured by value, since a held move can outlive the caller's object. Its
    // page is looked up again on release and must still exist then.
    return navigate([this, destination] {
      auto size = *pageSize(destination.pageNumber);
      // Only xyz supplies left, top and zoom; other commands go to the top of the page at the
      // current zoom. A missing top becomes the page height, because y in PDF page space runs
      // upwards from the bottom.
      auto left =
          destination.command == PdfDestinationCommand::xyz ? destination.param(1) : std::nullopt;
      auto top =
          destination.command == PdfDestinationCommand::xyz ? destination.param(2) : std::nullopt;
      Point target =
          *pageToDocument({destination.pageNumber, {left.value_or(0), top.value_or(size.height)}});
      // The 0 used above for a missing left only served the conversion; the view keeps its
      // horizontal position.
      if (!left) target.x = origin_.x;
      auto zoom =
          destination.command == PdfDestinationCommand::xyz ? destination.param(3) : std::nullopt;
      // A zoom that is missing or 0 means "keep the current one".
      if (zoom && *zoom > 0) zoom_ = *zoom;
      return moveTo(target);
    });
  }

 private:
  struct Pending {
    std::function<bool()> apply;
    Promise<bool> promise;
  };

  static Future<bool> failed(const char* message) {
    return Future<bool>::failed(std::make_exception_ptr(std::out_of_range(message)));
  }
  Future<bool> navigate(std::function<bool()> apply) {
    // Without a hold the move, and with it the notification, is over before the caller gets the
    // future.
    if (!hold_) return Future<bool>::ready(apply());
    pending_.push_back({std::move(apply), Promise<bool>()});
    // The promise now lives in the queue, so the future is taken from that entry.
    return pending_.back().promise.future();
  }
  bool moveTo(Point origin) {
    // Compares positions only: a go-to that changes just the zoom resolves to false. Listeners are
    // notified either way.
    bool moved = !(origin == origin_);
    origin_ = origin;
    notifyListeners();
    return moved;
  }
  void relayout() {
    // Done before notifying, so listeners see page rectangles that fit the new sizes or
    // distribution.
    layout_ = pdfPageLayoutFor(distribution_)(pageSizes_, view_, kPdfPageMargin);
    notifyListeners();
  }

  std::vector<Size> pageSizes_;
  PdfPageDistribution distribution_;
  Size view_;
  PdfPageLayout layout_;
  bool ready_ = true;
  double zoom_ = 1.0;
  Point origin_;
  std::optional<std::optional<int>> pageOverride_;
  std::vector<double> steps_ = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0, 6.0, 8.0};
  bool hold_ = false;
  std::vector<Pending> pending_;
};

}  // namespace vv::testing
