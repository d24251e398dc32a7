/*
 * Shows a PDF file in a canvas and ties together loading, layout, input, painting and the
 * controller. The engine's answers come back through the dispatcher to opened(), which lays out
 * the pages; once the canvas also has a size, checkReady() sets the first view and raises ready_,
 * which the moves and hit tests require. Moves alter viewport_ and then call changed(), which asks
 * for tiles, queues a frame and tells the listeners. draw() paints that frame and resolves the
 * futures of those waiting for it. Callbacks that may arrive late check alive_ before they touch
 * the viewer.
 */
#include "pdf/viewer/pdf_viewer.h"

#include <glib.h>
#include <glibmm/main.h>
#include <gtkmm/clipboard.h>
#include <gtkmm/window.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include "pdf/api/pdf_engine.h"
#include "pdf/viewer/banners/default_banners.h"
#include "pdf/viewer/gtk_pdf_viewer_controller.h"
#include "pdf/viewer/layout/destination_target.h"
#include "pdf/viewer/paint/viewer_painter.h"

namespace vv {
namespace {

bool isHorizontal(const PdfViewerParams& params) {
  return params.pageAnchor == PdfPageAnchor::left;
}

// The tolerances absorb rounding in the viewport's arithmetic, so a move that lands where it began
// doesn't count as one.
bool sameView(double zoomA, Point a, double zoomB, Point b) {
  return std::abs(zoomA - zoomB) < 1e-9 && std::abs(a.x - b.x) < 1e-6 && std::abs(a.y - b.y) < 1e-6;
}

}  // namespace

// A controller passed in is only borrowed; without one the viewer creates and owns its own.
// Loading starts here only when rendering is active, otherwise setRenderingActive starts it later.
PdfViewer::PdfViewer(std::string filePath, PdfViewerParams params,
                     GtkPdfViewerController* controller)
    : filePath_(std::move(filePath)),
      params_(std::move(params)),
      ownController_(controller ? nullptr : std::make_unique<GtkPdfViewerController>()),
      controller_(controller ? controller : ownController_.get()),
      canvas_({.draw = [this](const auto& cr) { draw(cr); },
               .resized = [this] { viewResized(); },
               .press = [this](GdkEventButton* e) { return input_.buttonPress(*e); },
               .release = [this](GdkEventButton* e) { return input_.buttonRelease(*e); },
               .motion = [this](GdkEventMotion* e) { return input_.motion(*e); },
               .scroll = [this](GdkEventScroll* e) { return input_.scroll(*e); },
               .key = [this](GdkEventKey* e) { return input_.keyPress(*e); },
               .keyRelease = [this](GdkEventKey* e) { return input_.keyRelease(*e); },
               .leave = [this] { input_.leave(); },
               .unmapped =
                   [this] {
                     fling_.stop();
                     // Nothing is drawn while unmapped: nobody should wait for a frame.
                     releaseFirstPaint();
                     framePending_ = false;
                     // The list is moved out and framePending_ cleared first, so a waiter that
                     // asks again while being resolved gets a ready future and doesn't touch the
                     // list being walked.
                     auto waiters = std::move(frameWaiters_);
                     for (auto& waiter : waiters) waiter.resolve(Unit{});
                   },
               .focusChanged = [this] { canvas_.queue_draw(); },
               .pinchBegin = [this] { input_.pinchBegin(); },
               .pinch =
                   [this](double scale, double x, double y) {
                     input_.pinchScale(scale, {x, y});
                   }}),
      renderer_(dispatcher_.poster(), params_.maxImageBytesCachedOnMemory,
                params_.sharedImageBudget,
                [this] {
                  // Tiles arriving in time end the hold before its time limit does.
                  if (heldWindow_ && renderer_.visibleTilesReady()) releaseFirstPaint();
                  canvas_.queue_draw();
                }),
      resources_(dispatcher_.poster(), [this] { resourcesArrived(); }),
      input_(*this),
      fling_(canvas_, [this](double dx, double dy) {
        if (!ready_) return false;
        // Tells the fling whether the step moved the view at all; it answers false when the origin
        // stayed put, as at an edge of the document.
        const Point before = viewport_.origin();
        scrollView(dx, dy);
        return viewport_.origin() != before;
      }) {
  add(canvas_);
  canvas_.show();
  viewport_.setInsets(pdfPageShadowReach(params_.pageShadow));
  controller_->attach(this);
  renderer_.setActive(params_.renderingActive);
  if (params_.renderingActive) startLoading();
}

// Clearing alive_ first makes results still queued in the dispatcher do nothing. The window is
// thawed and all frame waiters are resolved, so neither stays stuck after the viewer is gone.
PdfViewer::~PdfViewer() {
  *alive_ = false;
  releaseFirstPaint();
  fling_.stop();
  openJob_.cancel();
  for (auto& waiter : frameWaiters_) waiter.resolve(Unit{});
  frameWaiters_.clear();
  const bool hadDocument = document_ != nullptr;
  // From here on, calls that come back from the controller or a callback find a viewer that isn't
  // ready and change no view.
  ready_ = false;
  if (controller_) controller_->detach(this);
  renderer_.setDocument(nullptr);
  resources_.setDocument(nullptr);
  document_.reset();
  // Pairs with the call in opened(): the host hears of null only if a document had been set.
  if (hadDocument && params_.onDocumentChanged) params_.onDocumentChanged(nullptr);
}

// For a controller that goes away before the viewer. Clearing the pointer keeps the destructor
// from detaching from it and changed() from notifying it.
void PdfViewer::controllerGone() {
  controller_ = nullptr;
}

void PdfViewer::setParams(PdfViewerParams params) {
  // Must be read before params_ is replaced, or the change of state below could not be seen.
  const bool wasActive = params_.renderingActive;
  params_ = std::move(params);
  viewport_.setInsets(pdfPageShadowReach(params_.pageShadow));
  renderer_.setLimits(params_.maxImageBytesCachedOnMemory, params_.sharedImageBudget);
  // Margin, page anchor or layout function may differ, so the pages are placed anew; relayout
  // keeps the reading position.
  if (document_) relayout();
  if (wasActive != params_.renderingActive) setRenderingActive(params_.renderingActive);
  changed();
}

void PdfViewer::setRenderingActive(bool active) {
  params_.renderingActive = active;
  renderer_.setActive(active);
  // Only an idle viewer starts to load: a failed document isn't tried again, while a cancelled one
  // is idle again and so is.
  if (active && load_ == Load::idle) startLoading();
  canvas_.queue_draw();
}

// ---- loading

void PdfViewer::startLoading() {
  load_ = Load::loading;
  std::error_code error;
  const auto size = std::filesystem::file_size(filePath_, error);
  // An unreadable size isn't an error here: the banner gets no total, and the engine's answer
  // decides whether the file opens.
  fileSize_ = error ? std::nullopt : std::optional<int64_t>(static_cast<int64_t>(size));
  bytesShown_ = 0;
  showBanner(params_.loadingBannerBuilder ? params_.loadingBannerBuilder(0, fileSize_)
                                          : defaultPdfLoadingBanner(0, fileSize_));
  // The queued lambdas hold only a weak reference. After the destructor it is either expired or
  // reads false, so `this` is not used.
  std::weak_ptr<bool> alive = alive_;
  auto post = dispatcher_.poster();
  // Progress and the result come through the same queue: the banner shows the final amount
  // before the document replaces it.
  auto progress = [post, alive, this](int64_t bytesRead) {
    post([alive, this, bytesRead] {
      if (auto live = alive.lock(); live && *live) loadingProgressed(bytesRead);
    });
  };
  try {
    // The engine's callbacks only post, so the viewer's state is changed from the dispatcher's
    // queue and not from the engine's calling context.
    openJob_ = PdfEngine::openAsync(
        filePath_,
        [post, alive, this](PdfOpenResult result) {
          post([alive, this, result = std::move(result)]() mutable {
            if (auto live = alive.lock(); live && *live) opened(std::move(result));
          });
        },
        progress);
  } catch (const std::exception&) {
    // An engine that can't start takes the same way as a file that can't be opened. This calls
    // opened() directly rather than through the queue, so the error callbacks can run while the
    // constructor is still at work.
    PdfOpenResult failed;
    failed.error = PdfOpenError(PdfOpenFailure::engineUnavailable, filePath_,
                                "The PDF engine is not available to open " + filePath_ + ".");
    opened(std::move(failed));
  }
}

void PdfViewer::loadingProgressed(int64_t bytesRead) {
  // Drops progress that arrives after loading has ended, and repeats of the amount already shown.
  if (load_ != Load::loading || !banner_ || bytesRead == bytesShown_) return;
  bytesShown_ = bytesRead;
  // A banner that can show progress is updated in place. Any other banner from the host's builder
  // is replaced by a newly built one.
  if (auto* view = dynamic_cast<PdfLoadingProgressView*>(banner_)) {
    view->setLoadingProgress(bytesRead, fileSize_);
  } else if (params_.loadingBannerBuilder) {
    showBanner(params_.loadingBannerBuilder(bytesRead, fileSize_));
  }
}

void PdfViewer::opened(PdfOpenResult result) {
  // The job has finished, so its handle is dropped; the destructor's cancel then acts on an empty
  // one.
  openJob_ = {};
  if (result.cancelled) {
    // Back to idle, not failed, so that activating the viewer again starts a new load. No callback
    // runs.
    load_ = Load::idle;
    return;
  }
  if (!result.document) {
    load_ = Load::failed;
    std::exception_ptr error =
        result.error
            ? std::make_exception_ptr(*result.error)
            : std::make_exception_ptr(std::runtime_error("The document could not be opened."));
    showBanner(params_.errorBannerBuilder ? params_.errorBannerBuilder(error, "")
                                          : defaultPdfErrorBanner(error, ""));
    if (params_.onDocumentLoadFinished) params_.onDocumentLoadFinished(nullptr, false);
    return;
  }
  load_ = Load::loaded;
  showBanner(nullptr);
  document_ = result.document;
  // The sizes must be set before relayout(), which places one rectangle for each of them.
  pageSizes_ = document_->pageSizes();
  renderer_.setDocument(document_);
  resources_.setDocument(document_);
  relayout();
  // A viewer shown since the last frame is laid out at the next one: lay the window out now, so
  // that the first view is known, and its tiles asked for, while that frame is still to come.
  if (canvas_.get_mapped() && viewport_.viewSize().isEmpty()) {
    // This can reach viewResized() at once, which gives the viewport its size.
    if (auto* window = dynamic_cast<Gtk::Window*>(canvas_.get_toplevel())) window->check_resize();
  }
  auto document = document_;
  if (params_.onDocumentChanged) params_.onDocumentChanged(document);
  if (params_.onDocumentLoadFinished) params_.onDocumentLoadFinished(document, true);
  changed();
  // Does nothing while the canvas has no size; viewResized() calls it again when it has one.
  checkReady();
}

// Replaces the current banner and destroys the old one; null just removes it. A banner passed in
// is from then on destroyed by the viewer, so the caller must not keep it.
void PdfViewer::showBanner(Gtk::Widget* banner) {
  if (banner_) {
    // Destroying a managed widget also removes it and deletes it.
    gtk_widget_destroy(GTK_WIDGET(banner_->gobj()));
    banner_ = nullptr;
  }
  if (!banner) return;
  banner_ = banner;
  add_overlay(*banner_);
  // A banner takes only the input its own widgets use (a selectable path, say).
  set_overlay_pass_through(*banner_, true);
  banner_->show();
}

// ---- layout and readiness

void PdfViewer::relayout() {
  // Keep the point being read on the same page at the same place relative to that page.
  std::optional<std::pair<int, Point>> anchor;
  // Before the first view is set there is no reading position to keep.
  if (ready_) {
    const Point centre = viewport_.visibleRect().center();
    if (auto page = viewport_.currentPageIndex()) {
      const Rect& r = viewport_.layout().pageRects[*page];
      // The centre is stored as a fraction of its page. At y 1200 on a page at 1000 with height
      // 800 it is 0.25; if that page moves to 500 with height 400, the view is centred on y 600.
      anchor = {*page, {(centre.x - r.x) / r.width, (centre.y - r.y) / r.height}};
    }
  }
  PdfPageLayout layout = params_.layoutPages
                             ? params_.layoutPages(pageSizes_, viewport_.viewSize(), params_.margin)
                             : standardPdfPageLayout(pageSizes_, params_.margin);
  // Other code indexes pageRects by page number, so a host layout with too few or too many
  // rectangles is rejected as a whole.
  if (layout.pageRects.size() != pageSizes_.size()) {
    g_warning("PdfViewer: the page layout placed %zu of %zu pages; using the single column.",
              layout.pageRects.size(), pageSizes_.size());
    layout = standardPdfPageLayout(pageSizes_, params_.margin);
  }
  viewport_.setLayout(std::move(layout));
  if (anchor) {
    const Rect& r = viewport_.layout().pageRects[anchor->first];
    viewport_.centerOn({r.x + anchor->second.x * r.width, r.y + anchor->second.y * r.height},
                       viewport_.zoom());
  }
}

void PdfViewer::viewResized() {
  const Size size{static_cast<double>(canvas_.get_allocated_width()),
                  static_cast<double>(canvas_.get_allocated_height())};
  if (size == viewport_.viewSize()) return;
  // Must be taken before the new size is set: it tells whether the user was looking at the fitted
  // zoom.
  const double oldCover = viewport_.coverScale();
  // The tolerance is relative, a thousandth of the cover scale: at 1.5 a zoom within 0.0015 still
  // counts as fitted.
  const bool fitted = ready_ && std::abs(viewport_.zoom() - oldCover) < 1e-3 * oldCover;
  viewport_.setViewSize(size);
  // Only a host layout receives the view size; the standard one doesn't depend on it.
  if (params_.layoutPages && document_) relayout();
  // A fitted view stays fitted at the new size; a zoom the user chose is left alone.
  if (fitted) viewport_.moveTo(viewport_.origin(), viewport_.coverScale());
  changed();
  checkReady();
}

// Document and size can come in either order, so both opened() and viewResized() call this; the
// call that completes the pair sets the first view, once.
void PdfViewer::checkReady() {
  if (ready_ || !document_ || !viewport_.hasLayout() || viewport_.viewSize().isEmpty()) return;
  viewport_.moveTo({0, 0}, viewport_.coverScale());
  // Set before changed(), which plans tiles only for a ready viewer; holdFirstPaint() then asks
  // whether those tiles are there.
  ready_ = true;
  changed();
  holdFirstPaint();
  if (params_.onViewerReady) params_.onViewerReady(document_, *controller_);
}

// The first frame that shows the document shows its visible tiles when the engine renders them
// in time: the window's painting waits for them, at most kFirstPaintHoldMs, instead of showing
// blank pages and the tiles one frame later.
void PdfViewer::holdFirstPaint() {
  constexpr unsigned kFirstPaintHoldMs = 100;
  if (heldWindow_ || !params_.renderingActive || !canvas_.get_mapped()) return;
  // Nothing to wait for when the tiles are already rendered.
  if (renderer_.visibleTilesReady()) return;
  heldWindow_ = canvas_.get_window();
  if (!heldWindow_) return;
  // GDK counts freezes, so each one needs exactly one thaw; heldWindow_ records that one is owed.
  heldWindow_->freeze_updates();
  holdLimit_ = Glib::signal_timeout().connect(
      [this] {
        releaseFirstPaint();
        // Returning false ends the timer after a single run.
        return false;
      },
      kFirstPaintHoldMs);
}

// May be called at any time and more than once: the exchange empties heldWindow_ before the thaw,
// so a second call finds nothing to release.
void PdfViewer::releaseFirstPaint() {
  holdLimit_.disconnect();
  if (auto window = std::exchange(heldWindow_, {})) window->thaw_updates();
}

// Every change of the view ends here, after viewport_ has its new state, because listeners and the
// controller read it from there.
void PdfViewer::changed() {
  // Ask for the new view's tiles now rather than at the next frame.
  if (ready_ && params_.renderingActive && canvas_.get_mapped()) {
    renderer_.plan(viewport_, deviceScale(), params_.horizontalCacheExtent,
                   params_.verticalCacheExtent);
  }
  // An unmapped canvas draws nothing, so no frame is promised then. Once set, the flag stays until
  // a draw or an unmap clears it.
  framePending_ = framePending_ || canvas_.get_mapped();
  canvas_.queue_draw();
  changed_.emit();
  if (controller_) controller_->viewerChanged();
}

// For changes to the picture that leave the view as it is: a frame is queued, but no tiles are
// planned and no listener is told.
void PdfViewer::repaint() {
  framePending_ = framePending_ || canvas_.get_mapped();
  canvas_.queue_draw();
}

std::optional<int> PdfViewer::pageNumber() const {
  if (!ready_) return std::nullopt;
  auto index = viewport_.currentPageIndex();
  if (!index) return std::nullopt;
  return *index + 1;
}

double PdfViewer::deviceScale() const {
  return std::max(1, canvas_.get_scale_factor());
}

// Falls back to a fixed limit once the controller is gone.
double PdfViewer::inputMinZoom() const {
  return controller_ ? controller_->minScale() : 0.1;
}

// ---- moves

Future<Unit> PdfViewer::setZoom(Point documentCenter, double zoom) {
  if (!ready_) return readyUnit();
  // A move of the program's ends a glide: the view goes where it was sent.
  fling_.stop();
  viewport_.centerOn(documentCenter, zoom);
  changed();
  return readyUnit();
}

// A viewer that isn't ready answers false, whereas a page outside the document fails the future.
// Otherwise the value tells whether the view really moved.
Future<bool> PdfViewer::goToPage(int pageNumber) {
  if (!ready_) return Future<bool>::ready(false);
  if (pageNumber < 1 || pageNumber > static_cast<int>(pageSizes_.size())) {
    return Future<bool>::failed(std::make_exception_ptr(
        std::out_of_range("Page " + std::to_string(pageNumber) + " is outside the document.")));
  }
  fling_.stop();
  const Rect& r = viewport_.layout().pageRects[pageNumber - 1];
  const double zoom = viewport_.zoom();
  const Point before = viewport_.origin();
  // Only the scrolling axis changes. With vertical pages, a page at y 1000 and a margin of 8 gives
  // an origin of 992, while x stays as it was.
  const Point target = isHorizontal(params_) ? Point{r.x - params_.margin, before.y}
                                             : Point{before.x, r.y - params_.margin};
  viewport_.moveTo(target, zoom);
  // Compares with the position the viewport actually took, which need not be the requested target.
  const bool moved = !sameView(zoom, before, viewport_.zoom(), viewport_.origin());
  changed();
  return Future<bool>::ready(moved);
}

Future<bool> PdfViewer::goToDest(const PdfDestination& destination) {
  if (!ready_) return Future<bool>::ready(false);
  const int n = destination.pageNumber;
  if (n < 1 || n > static_cast<int>(pageSizes_.size())) {
    return Future<bool>::failed(std::make_exception_ptr(
        std::out_of_range("Page " + std::to_string(n) + " is outside the document.")));
  }
  fling_.stop();
  const double zoom = viewport_.zoom();
  const Point before = viewport_.origin();
  // The destination is given in the page's own units, so both the laid-out rectangle and the
  // page's original size are needed to place it.
  const PdfViewTarget target =
      pdfDestinationTarget(destination, viewport_.layout().pageRects[n - 1], pageSizes_[n - 1],
                           zoom, before, viewport_.viewSize(), params_.margin);
  viewport_.moveTo(target.origin, target.zoom);
  const bool moved = !sameView(zoom, before, viewport_.zoom(), viewport_.origin());
  changed();
  return Future<bool>::ready(moved);
}

// Doesn't stop a running fling, unlike the program's moves, because the fling's own steps come
// through here.
void PdfViewer::scrollView(double dx, double dy) {
  if (!ready_) return;
  viewport_.scrollBy(dx, dy);
  changed();
}

void PdfViewer::zoomAtViewPoint(Point viewPoint, double zoom) {
  if (!ready_) return;
  // The document point under the pointer is looked up with the old zoom and passed along with its
  // view position, so it can stay under the pointer.
  viewport_.zoomAbout(viewport_.viewToDocument(viewPoint), viewPoint, zoom);
  changed();
}

void PdfViewer::startFling(Point pointerVelocity) {
  if (!ready_ || !params_.panEnabled) return;
  fling_.start(params_.flingFrictionCoefficient, pointerVelocity);
}

void PdfViewer::scrollToEdge(bool end) {
  if (!ready_) return;
  const Point origin = viewport_.origin();
  // A distance beyond any real document; the viewport is relied on to bring the origin back to the
  // edge.
  const double far = 1e12;
  viewport_.moveTo(
      isHorizontal(params_) ? Point{end ? far : -far, origin.y} : Point{origin.x, end ? far : -far},
      viewport_.zoom());
  changed();
}

// Ready at once when no frame is due. Otherwise the future is resolved by the next draw, by
// unmapping or by the destructor, so it doesn't wait forever.
Future<Unit> PdfViewer::waitForFrame() {
  if (!framePending_ || !canvas_.get_mapped()) return readyUnit();
  frameWaiters_.emplace_back();
  return frameWaiters_.back().future();
}

// ---- hit tests and selection

std::optional<std::pair<int, Point>> PdfViewer::pageSpaceAt(Point viewPoint) const {
  if (!ready_) return std::nullopt;
  const Point doc = viewport_.viewToDocument(viewPoint);
  auto page = viewport_.pageIndexAt(doc);
  if (!page) return std::nullopt;
  const Rect& r = viewport_.layout().pageRects[*page];
  const Size size = pageSizes_[*page];
  // Scales from the laid-out page to its own size: on a page 612 wide laid out at 306, a point 100
  // from the left edge becomes 200.
  return std::pair{
      *page, Point{(doc.x - r.x) * size.width / r.width, (doc.y - r.y) * size.height / r.height}};
}

void PdfViewer::setSelection(const PdfTextSelection& selection) {
  if (selection == selection_) return;
  selection_ = selection;
  // A newer selection cancels a select-all that still waits for its text, which would otherwise
  // overwrite it later.
  pendingSelectAll_.reset();
  canvas_.queue_draw();
}

void PdfViewer::selectAllOfCurrentPage() {
  auto page = ready_ ? viewport_.currentPageIndex() : std::nullopt;
  if (!page) return;
  if (const auto* text = resources_.text(*page)) {
    setSelection({*page, 0, static_cast<int>(text->text.size())});
  } else {
    // The call to text() has started the load; resourcesArrived() completes the selection.
    pendingSelectAll_ = *page;
  }
}

void PdfViewer::resourcesArrived() {
  // Links and texts of any page lead here, so the pending request stays until the text of its own
  // page is present.
  if (pendingSelectAll_) {
    if (const auto* text = resources_.loadedText(*pendingSelectAll_)) {
      setSelection({*pendingSelectAll_, 0, static_cast<int>(text->text.size())});
    }
  }
  canvas_.queue_draw();
  resourcesArrived_.emit();
}

namespace {

std::string utf8Of(const std::u16string& text) {
  gchar* utf8 = g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(text.data()),
                                static_cast<glong>(text.size()), nullptr, nullptr, nullptr);
  // The conversion returns null for invalid UTF-16, such as half a surrogate pair; that gives an
  // empty string.
  std::string result = utf8 ? utf8 : "";
  g_free(utf8);
  return result;
}

}  // namespace

// Also empty when the page's text is no longer kept, since only the last few are; nothing is
// loaded here.
std::string PdfViewer::selectedText() const {
  if (selection_.isEmpty()) return {};
  const auto* text = resources_.loadedText(selection_.page);
  if (!text) return {};
  return utf8Of(pdfTextSlice(*text, selection_.start(), selection_.end()));
}

// No value means not ready or still loading, and the call itself starts the load; ask again after
// resourcesArrived_. An empty string is a final answer: a page without text.
std::optional<std::string> PdfViewer::readingText(int page) {
  if (!ready_) return std::nullopt;
  const auto* text = resources_.text(page);
  if (!text) return std::nullopt;
  return utf8Of(pdfTextSlice(*text, 0, static_cast<int>(text->text.size())));
}

void PdfViewer::copySelection() {
  const std::string text = selectedText();
  // With nothing selected the clipboard keeps what it holds.
  if (text.empty()) return;
  Gtk::Clipboard::get(GDK_SELECTION_CLIPBOARD)->set_text(text);
}

void PdfViewer::setCursor(const char* name) {
  const std::string wanted = name ? name : "";
  // Without a window the name isn't recorded, so the same request takes effect once there is one.
  if (wanted == cursor_ || !canvas_.get_window()) return;
  cursor_ = wanted;
  canvas_.get_window()->set_cursor(name ? Gdk::Cursor::create(canvas_.get_display(), name)
                                        : Glib::RefPtr<Gdk::Cursor>());
}

// ---- drawing

void PdfViewer::paintFocusRing(const Cairo::RefPtr<Cairo::Context>& cr) {
  const auto& c = params_.focusColor;
  const double w = canvas_.get_allocated_width(), h = canvas_.get_allocated_height();
  cr->save();
  cr->set_source_rgba(c.red, c.green, c.blue, c.alpha);
  cr->set_line_width(kFocusRingWidth);
  // Cairo centres a stroke on its path, so the path is inset by half the width to keep the whole
  // ring inside the canvas. A width of 2 runs from 1 to w - 1.
  cr->rectangle(kFocusRingWidth / 2, kFocusRingWidth / 2, w - kFocusRingWidth, h - kFocusRingWidth);
  cr->stroke();
  cr->restore();
}

void PdfViewer::draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const auto start = std::chrono::steady_clock::now();
  const double scale = deviceScale();
  // Planned again for the current view, since a draw can also come from an expose or a change of
  // scale without changed().
  renderer_.plan(viewport_, scale, params_.horizontalCacheExtent, params_.verticalCacheExtent);
  const bool sharp = paintPdfViewer(
      cr, {viewport_, pageSizes_, scale, params_, renderer_, resources_, selection_});
  if (canvas_.has_focus()) paintFocusRing(cr);
  // Cleared, and the waiters taken out, before anyone is told: a handler that changes the view and
  // waits again is then waiting for the next frame, not this one.
  framePending_ = false;
  auto waiters = std::move(frameWaiters_);
  frameWaiters_.clear();
  // The time covers planning, painting and the focus ring. An empty viewer never counts as sharp.
  frameDrawn_.emit({std::chrono::steady_clock::now() - start, ready_ && sharp});
  for (auto& waiter : waiters) waiter.resolve(Unit{});
}

}  // namespace vv
