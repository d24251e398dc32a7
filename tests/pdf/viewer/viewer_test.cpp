// The viewer on the handbook: life-cycle events, layouts, zoom-keeping moves, a hidden viewer,
// damaged files, page paint callbacks, the controller outliving its viewer, pages that never go
// blank while a new zoom renders, and a first frame that shows the pages sharp.

#include <gtest/gtest.h>
#include <gtkmm/label.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "pdf/viewer/viewer_fixture.h"

namespace vv {
namespace {

using test::PdfViewerFixture;
using test::runUntil;

// GoogleTest builds a new fixture object for each TEST_F, so the controller, the viewer and the
// zoom of one test never carry over to the next. Pages, rectangles and zoom are read only after
// open() and a successful waitReady().
class PdfViewerTest : public PdfViewerFixture {};

TEST_F(PdfViewerTest, AnnouncesTheDocumentThenTheLoadThenReadiness) {
  std::vector<std::string> events;
  PdfViewerParams params;
  // A null document is the signal that the viewer let go of its book, so the same callback covers
  // both opening and closing.
  params.onDocumentChanged = [&](std::shared_ptr<PdfDocument> d) {
    events.push_back(d ? "changed" : "changed to none");
  };
  params.onDocumentLoadFinished = [&](std::shared_ptr<PdfDocument> d, bool ok) {
    events.push_back(ok && d ? "loaded" : "failed");
  };
  params.onViewerReady = [&](std::shared_ptr<PdfDocument> d, PdfViewerController& c) {
    // Comparing addresses shows that the callback receives the fixture's own controller, which
    // must already count as ready inside the callback and not just after it.
    events.push_back(d && &c == &controller_ && c.isReady() ? "ready" : "ready too early");
  };
  open(std::move(params));
  ASSERT_TRUE(waitReady());
  EXPECT_EQ(events, (std::vector<std::string>{"changed", "loaded", "ready"}));

  const auto document = viewer_->document();
  EXPECT_EQ(controller_.pageCount(), document->pageCount());
  EXPECT_GT(controller_.pageCount(), 100);
  EXPECT_EQ(controller_.pageRects(), standardPdfPageLayout(document->pageSizes(), 8).pageRects);
  EXPECT_EQ(controller_.viewSize(), (Size{800, 600}));
  EXPECT_DOUBLE_EQ(controller_.currentZoom(), controller_.coverScale());
  EXPECT_EQ(controller_.pageNumber(), std::optional<int>(1));

  // The controller stays usable after the viewer has closed: its queries then give empty answers,
  // not the last book's values.
  close();
  EXPECT_EQ(events.back(), "changed to none");
  EXPECT_FALSE(controller_.isReady());
  EXPECT_EQ(controller_.pageNumber(), std::nullopt);
  EXPECT_TRUE(controller_.pageRects().empty());
}

TEST_F(PdfViewerTest, TheLayoutHookPlacesThePages) {
  PdfViewerParams params;
  // One row, tops aligned: what the hook returns is what the controller reports.
  params.layoutPages = [](const std::vector<Size>& sizes, Size, double margin) {
    PdfPageLayout layout;
    // x begins at the left margin and moves on by width plus margin, so after the last page it
    // already includes the right margin. Widths 100 and 200 with margin 8 place pages at 8 and 116
    // and end at 324, the document's width.
    double x = margin, tallest = 0;
    for (const Size& s : sizes) {
      layout.pageRects.push_back({x, margin, s.width, s.height});
      x += s.width + margin;
      tallest = std::max(tallest, s.height);
    }
    layout.documentSize = {x, tallest + 2 * margin};
    return layout;
  };
  params.pageAnchor = PdfPageAnchor::left;
  params.pageAnchorEnd = PdfPageAnchor::right;
  // The hook is copied here because params is moved into open() on the next line; the copy is
  // called later to compute the expected rectangles.
  const auto hook = params.layoutPages;
  open(std::move(params));
  ASSERT_TRUE(waitReady());
  EXPECT_EQ(controller_.pageRects(), hook(viewer_->pageSizes(), {}, 8).pageRects);
  EXPECT_EQ(controller_.pageAnchorStart(), PdfPageAnchor::left);
  // The row is short and wide: it covers the view by its height, less the reach of the page
  // shadows above (spread 2 + blur 4 / 2 − offset 2) and below (spread + blur / 2 + offset).
  EXPECT_NEAR(controller_.currentZoom(), (600 - 2 - 6) / controller_.documentSize().height, 1e-9);
  EXPECT_DOUBLE_EQ(controller_.coverScale(), controller_.currentZoom());
}

TEST_F(PdfViewerTest, GoingToAPageOrAPlaceKeepsTheZoom) {
  open();
  ASSERT_TRUE(waitReady());
  controller_.setZoom(controller_.centerPosition(), 2.0);
  auto moved = controller_.goToPage(10);
  // No main loop runs between the call and this check, so the move has to be complete when
  // goToPage returns.
  ASSERT_TRUE(moved.isDone());
  EXPECT_TRUE(moved.get());
  EXPECT_DOUBLE_EQ(controller_.currentZoom(), 2.0);
  EXPECT_EQ(controller_.pageNumber(), std::optional<int>(10));
  // Going to a page leaves the 8-unit margin visible above it, while the destination below puts
  // the page's top edge exactly at the top of the view.
  EXPECT_DOUBLE_EQ(controller_.visibleRect().top(), controller_.pageRect(10)->top() - 8);

  const double height = controller_.pageSize(20)->height;
  // PDF destinations measure y upwards from the bottom of the page, so y equal to the page height
  // means its top edge.
  auto dest = controller_.goToDest(PdfDestination::xyz(20, 0, height));
  ASSERT_TRUE(dest.isDone());
  EXPECT_TRUE(dest.get());
  EXPECT_DOUBLE_EQ(controller_.currentZoom(), 2.0);
  EXPECT_EQ(controller_.pageNumber(), std::optional<int>(20));
  EXPECT_DOUBLE_EQ(controller_.visibleRect().top(), controller_.pageRect(20)->top());
  // Going where the view already is does not move it.
  EXPECT_FALSE(controller_.goToDest(PdfDestination::xyz(20, 0, height)).get());

  // Pages count from 1, so pageCount() + 1 is the first number past the end. The error travels in
  // the returned result and is thrown only by get().
  auto outside = controller_.goToDest(PdfDestination::xyz(controller_.pageCount() + 1, 0, 0));
  ASSERT_TRUE(outside.hasError());
  EXPECT_THROW(outside.get(), std::out_of_range);
}

TEST_F(PdfViewerTest, ZoomStepsRunFromTheMinimumScaleToTheMaximum) {
  open();
  ASSERT_TRUE(waitReady());
  auto steps = controller_.zoomSteps();
  ASSERT_GE(steps.size(), 5u);
  EXPECT_DOUBLE_EQ(steps.front(), controller_.minScale());
  EXPECT_DOUBLE_EQ(steps.back(), 8.0);
  controller_.setZoom(controller_.centerPosition(), 1.0);
  controller_.stepZoom(true);
  EXPECT_GT(controller_.currentZoom(), 1.0);
  controller_.stepZoom(false);
  EXPECT_DOUBLE_EQ(controller_.currentZoom(), 1.0);
}

TEST_F(PdfViewerTest, AHiddenViewerLoadsAndRendersNothing) {
  bool changed = false;
  PdfViewerParams params;
  params.renderingActive = false;
  params.onDocumentChanged = [&](std::shared_ptr<PdfDocument>) { changed = true; };
  open(std::move(params));
  // Readiness cannot be awaited here because it must not come, so the main loop runs for a fixed
  // time in which a load could have shown itself.
  test::runFor(std::chrono::milliseconds(400));
  EXPECT_FALSE(changed);
  EXPECT_FALSE(controller_.isReady());
  EXPECT_EQ(viewer_->renderRequests(), 0u);
  EXPECT_EQ(viewer_->imageBytes(), 0);

  viewer_->setRenderingActive(true);
  ASSERT_TRUE(waitReady());
  ASSERT_TRUE(waitSharp());
  EXPECT_GT(viewer_->imageBytes(), 0);

  // Hidden again: nothing more is asked for, and the sharp images are given back.
  const int64_t shown = viewer_->imageBytes();
  // The byte count is read again without running the main loop, so the images must be released
  // inside this call. Some bytes may remain; the count only has to drop.
  viewer_->setRenderingActive(false);
  EXPECT_LT(viewer_->imageBytes(), shown);
  // The counter is compared before and after a jump to a distant page, which would need new tiles
  // if the viewer were active.
  const auto requests = viewer_->renderRequests();
  controller_.goToPage(30);
  test::runFor(std::chrono::milliseconds(300));
  EXPECT_EQ(viewer_->renderRequests(), requests);
  EXPECT_EQ(viewer_->rendersInFlight(), 0u);
}

// The window's painting waits for the first view's tiles: the first frame after the viewer is
// ready shows the pages sharp, unless the engine took longer than the wait (100 ms).
TEST_F(PdfViewerTest, TheFirstFrameThatShowsTheDocumentShowsItSharp) {
  using Clock = std::chrono::steady_clock;
  std::optional<Clock::time_point> readyAt;
  std::optional<std::pair<Clock::duration, bool>> firstFrame;
  PdfViewerParams params;
  params.onViewerReady = [&](std::shared_ptr<PdfDocument>, PdfViewerController&) {
    readyAt = Clock::now();
  };
  open(std::move(params));
  sigc::connection frames = viewer_->signalFrameDrawn().connect([&](const PdfViewer::Frame& frame) {
    // Frames drawn before readiness are ignored, and only the first one after it is kept.
    if (readyAt && !firstFrame) firstFrame = {Clock::now() - *readyAt, frame.sharp};
  });
  ASSERT_TRUE(runUntil([&] { return firstFrame.has_value(); }));
  frames.disconnect();
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(firstFrame->first);
  // The cast drops fractions of a millisecond, and 95 leaves a little slack below the 100 ms wait.
  // An unsharp frame after 40 ms fails, one after 97 ms passes.
  EXPECT_TRUE(firstFrame->second || waited >= std::chrono::milliseconds(95))
      << "a frame without the tiles came " << waited.count() << " ms after readiness";
}

class PdfViewerFailureTest : public PdfViewerFixture,
                             public ::testing::WithParamInterface<const char*> {};

TEST_P(PdfViewerFailureTest, ShowsTheErrorBannerAndReportsTheFailedLoad) {
  const auto path = test::privateTempPath("damaged.pdf");
  // Removing a leftover file first makes the "missing" case really missing; removing a path that
  // does not exist is no error.
  std::filesystem::remove(path);
  if (std::string(GetParam()) == "damaged") {
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // open() reads them.
    std::ofstream(path) << "%PDF-1.7\n1 0 obj << /Type /Catalog >> garbage";
  }
  std::optional<bool> loaded;
  bool bannerBuilt = false;
  PdfViewerParams params;
  params.onDocumentLoadFinished = [&](std::shared_ptr<PdfDocument> d, bool ok) {
    // An empty optional means no report yet, which lets the wait below tell a failed load from one
    // still running.
    loaded = ok && d;
  };
  params.errorBannerBuilder = [&](std::exception_ptr error, const std::string&) -> Gtk::Widget* {
    bannerBuilt = error != nullptr;
    return Gtk::make_managed<Gtk::Label>("broken");
  };
  open(std::move(params), path.string());
  ASSERT_TRUE(runUntil([&] { return loaded.has_value(); }));
  EXPECT_FALSE(*loaded);
  EXPECT_TRUE(bannerBuilt);
  EXPECT_FALSE(controller_.isReady());
  std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(Files, PdfViewerFailureTest, testing::Values("damaged", "missing"));

TEST_F(PdfViewerTest, PagePaintCallbacksPaintEveryPageInView) {
  std::map<int, Rect> painted;
  PdfViewerParams params;
  params.pagePaintCallbacks.push_back([&](const Cairo::RefPtr<Cairo::Context>&, const Rect& rect,
                                          int page) { painted[page] = rect; });
  open(std::move(params));
  ASSERT_TRUE(waitReady());
  controller_.setZoom(controller_.centerPosition(), 0.5);
  // Rectangles recorded at the earlier zoom are dropped, so the checks see only what is painted
  // from here on.
  painted.clear();
  ASSERT_TRUE(waitSharp());
  ASSERT_FALSE(painted.empty());
  const Rect page1 = *controller_.pageRect(1);
  const Rect visible = controller_.visibleRect();
  ASSERT_TRUE(painted.count(1));
  // View position is the distance from the visible origin times the zoom: a page at 8 with the
  // view starting at -492 is painted at (8 + 492) * 0.5 = 250.
  EXPECT_NEAR(painted[1].x, (page1.x - visible.x) * 0.5, 1e-6);
  EXPECT_NEAR(painted[1].width, page1.width * 0.5, 1e-6);
  // Pages whose shadow reaches into the view are painted too.
  for (const auto& [page, rect] : painted) {
    // This is the 800 × 600 view grown by 16 pixels on each side.
    EXPECT_TRUE(rect.overlaps({-16, -16, 832, 632})) << page;
  }
}

TEST_F(PdfViewerTest, PagesNeverGoBlankWhileANewZoomRenders) {
  open();
  ASSERT_TRUE(waitReady());
  controller_.goToPage(12);
  ASSERT_TRUE(waitSharp());
  // Zoom in and draw at once, before any new tile can have arrived: the old tiles stand in.
  viewer_->zoomAt({400, 300}, controller_.currentZoom() * 2);
  const int standIn = test::inkIn(test::drawWidget(viewer_->canvas()), 0, 0, 800, 600);
  ASSERT_TRUE(waitSharp());
  const int sharp = test::inkIn(test::drawWidget(viewer_->canvas()), 0, 0, 800, 600);
  ASSERT_GT(sharp, 2000) << "the view shows text";
  EXPECT_GT(standIn, sharp / 3);
}

TEST_F(PdfViewerTest, WaitForFrameCompletesAfterTheNextFrame) {
  open();
  ASSERT_TRUE(waitReady());
  ASSERT_TRUE(waitSharp());
  // With the view sharp and no frame due, the wait is already over; after the move below it stays
  // open until the main loop draws.
  EXPECT_TRUE(controller_.waitForFrame().isDone());
  controller_.goToPage(4);
  auto frame = controller_.waitForFrame();
  EXPECT_FALSE(frame.isDone());
  ASSERT_TRUE(runUntil([&] { return frame.isDone(); }));
}

}  // namespace
}  // namespace vv
