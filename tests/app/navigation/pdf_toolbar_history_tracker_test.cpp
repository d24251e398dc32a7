/*
 * Runs the toolbar history against a fake viewer and a clock that moves when a test advances it. A
 * viewer change starts a 250 ms wait, and a further change restarts it; the page showing when it
 * runs out is recorded. A settled signal or a question about going back records the page without
 * waiting. Going back or forward navigates the viewer through the shared holder, which runs one
 * navigation at a time.
 */
#include "app/navigation/pdf_toolbar_history_tracker.h"

#include <gtest/gtest.h>

#include "app/controllers/pdf/shared_pdf_viewer_controller_holder.h"
#include "app/navigation/fake_pdf_viewer.h"
#include "app/navigation/scoped_connection.h"
#include "base/manual_scheduler.h"

namespace vv {
namespace {

using testing::FakePdfViewer;
using testing::ScopedConnection;

// Ten pages of 600 x 800 in one column: page n starts at y = 8 + (n - 1) * 808.
double pageTop(int page) {
  return 8 + (page - 1) * 808.0;
}

class PdfToolbarHistoryTrackerTest : public ::testing::Test {
 protected:
  PdfToolbarHistoryTrackerTest() {
    // The raw pointer is taken before the move because the holder then owns the viewer; it stays
    // valid as long as the holder does.
    auto fake = std::make_unique<FakePdfViewer>(std::vector<Size>(10, Size{600, 800}));
    viewer = fake.get();
    holder = std::make_unique<SharedPdfViewerControllerHolder>(std::move(fake));
    tracker = std::make_unique<PdfToolbarHistoryTracker>(*holder, scheduler, [this] { ++changes; });
    tracker->attach();
  }

  void scrollToPage(int page) { viewer->scrollTo({0, pageTop(page)}); }

  ManualScheduler scheduler;
  FakePdfViewer* viewer;
  std::unique_ptr<SharedPdfViewerControllerHolder> holder;
  // Declared after the scheduler and the holder, which it is built on, so it is destroyed before
  // them.
  std::unique_ptr<PdfToolbarHistoryTracker> tracker;
  int changes = 0;
};

// The scrolls happen at 0, 200 and 400 ms. At 649 ms the last one is 249 ms old and nothing is
// recorded; one more millisecond records page 4, and pages 2 and 3 never enter the history.
TEST_F(PdfToolbarHistoryTrackerTest, BurstOfChangesRecordsOnlyTheSettledPage) {
  scrollToPage(2);
  scheduler.advance(Millis(200));
  scrollToPage(3);
  scheduler.advance(Millis(200));
  scrollToPage(4);
  scheduler.advance(Millis(249));
  EXPECT_TRUE(tracker->history().pages().empty());

  scheduler.advance(Millis(1));
  EXPECT_EQ(tracker->history().pages(), std::vector<int>{4});
  EXPECT_EQ(changes, 1);
}

TEST_F(PdfToolbarHistoryTrackerTest, PageSettledRecordsAtOnce) {
  scrollToPage(5);
  holder->notifyPageSettled();
  EXPECT_EQ(tracker->history().pages(), std::vector<int>{5});
  EXPECT_EQ(changes, 1);
  scheduler.advance(Millis(1000));  // the pending timer was cancelled
  EXPECT_EQ(changes, 1);
}

// Three states block recording: a viewer that is not ready, one without a current page, and page
// 0. Each wait is longer than the 250 ms delay, so a pending timer would have had time to record.
TEST_F(PdfToolbarHistoryTrackerTest, NothingIsRecordedWithoutAReadyViewerAndPage) {
  viewer->setReady(false);
  scheduler.advance(Millis(300));
  viewer->setReady(true);
  viewer->overridePageNumber(std::optional<int>{});
  scheduler.advance(Millis(300));
  viewer->overridePageNumber(std::optional<int>{0});
  scheduler.advance(Millis(300));
  EXPECT_TRUE(tracker->history().pages().empty());
  EXPECT_EQ(changes, 0);
}

// The query first records the waiting page 6, so its answer is up to date, and cancels the timer.
// The change callback stays at the one call from page 1, so asking does not trigger another
// update.
TEST_F(PdfToolbarHistoryTrackerTest, AskingForBackRecordsThePendingPageSilently) {
  scrollToPage(1);
  holder->notifyPageSettled();
  scrollToPage(6);
  EXPECT_TRUE(tracker->canGoBack());
  EXPECT_FALSE(tracker->canGoForward());
  EXPECT_EQ(tracker->history().pages(), (std::vector<int>{1, 6}));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(scheduler.pendingTimers(), 0u);
}

TEST_F(PdfToolbarHistoryTrackerTest, BackAndForwardReplayPagesKeepingTheZoom) {
  viewer->setZoomValue(2.0);
  scrollToPage(1);
  holder->notifyPageSettled();
  scrollToPage(6);
  holder->notifyPageSettled();
  int settled = 0;
  ScopedConnection c = holder->pageSettled().addListener([&] { ++settled; });
  // Recording pages 1 and 6 already raised the counter; resetting it lets the checks below count
  // the step back alone.
  changes = 0;

  EXPECT_TRUE(tracker->goBack().get());
  EXPECT_EQ(viewer->pageNumber(), 1);
  EXPECT_EQ(viewer->currentZoom(), 2.0);
  // Landing on page 1 must move the index and not append a third entry, otherwise the way forward
  // to 6 would be lost.
  EXPECT_EQ(tracker->history().pages(), (std::vector<int>{1, 6}));
  EXPECT_EQ(tracker->history().index(), 0);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(settled, 1);

  EXPECT_TRUE(tracker->goForward().get());
  EXPECT_EQ(viewer->pageNumber(), 6);
  EXPECT_EQ(tracker->history().index(), 1);
  EXPECT_FALSE(tracker->goForward().get());  // nothing recorded after page 6
}

TEST_F(PdfToolbarHistoryTrackerTest, BackWhileAnotherNavigationRunsIsDropped) {
  scrollToPage(1);
  holder->notifyPageSettled();
  scrollToPage(3);
  holder->notifyPageSettled();
  // The unresolved promise keeps the holder busy, so goBack answers false at once and leaves the
  // index on page 3. Resolving it at the end lets that navigation finish.
  Promise<Unit> other;
  holder->runSerializedNavigation([&] { return other.future(); });

  EXPECT_FALSE(tracker->goBack().get());
  EXPECT_EQ(tracker->history().index(), 1);
  other.resolve(Unit{});
}

// After dispose, a scroll, a settled signal and an expired delay all leave the history empty.
TEST_F(PdfToolbarHistoryTrackerTest, DisposeStopsListening) {
  tracker->dispose();
  scrollToPage(2);
  holder->notifyPageSettled();
  scheduler.advance(Millis(300));
  EXPECT_TRUE(tracker->history().pages().empty());
}

}  // namespace
}  // namespace vv
