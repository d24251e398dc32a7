/*
 * Follows a page change that keeps the zoom from its arithmetic to the finished navigation. Pure
 * functions turn a target page or a PDF destination into an xyz destination without a zoom, and a
 * key into a page number. The fixture then sends keys and destinations through the shared holder
 * to a fake viewer that logs each destination it receives. The holder lets one navigation run at a
 * time and signals when a page has settled.
 */
#include "app/navigation/pdf_zoom_preserving_navigation.h"

#include <gtest/gtest.h>

#include "app/controllers/pdf/shared_pdf_viewer_controller_holder.h"
#include "app/navigation/fake_pdf_viewer.h"
#include "app/navigation/scoped_connection.h"

namespace vv {
namespace {

using testing::FakePdfViewer;
using testing::ScopedConnection;
using Cmd = PdfDestinationCommand;

TEST(ZoomPreservingPageDest, KeepsTheReadingPositionAcrossPages) {
  // Rectangles are in document units with y growing downwards, whereas the expected x and y are
  // page points with y growing upwards from the page bottom. Hence a y of 808 is the page height
  // of 800 plus the margin of 8, which shows the gap above the page.
  const Rect page1{8, 8, 600, 800}, page2Below{8, 816, 600, 800}, page2Beside{616, 8, 600, 800};
  const Size points{600, 800};
  struct Case {
    const char* name;
    std::optional<Rect> current;
    bool horizontal;
    Rect target;
    Size pageSize;
    Rect visible;
    double x, y;
  } cases[] = {
      {"vertical keeps left", page1, false, page2Below, points, {108, 100, 400, 300}, 100, 808},
      {"vertical without current page",
       std::nullopt,
       false,
       page2Below,
       points,
       {108, 100, 400, 300},
       100,
       808},
      {"vertical left clamped to the page",
       page1,
       false,
       page2Below,
       points,
       {300, 100, 400, 300},
       200,
       808},
      {"horizontal keeps top", page1, true, page2Beside, points, {108, 208, 400, 300}, -8, 600},
      {"horizontal view taller than page",
       page1,
       true,
       page2Beside,
       points,
       {108, 208, 400, 1000},
       -8,
       800},
      {"page laid out at half size",
       page1,
       false,
       {8, 816, 300, 400},
       points,
       {58, 100, 200, 150},
       100,
       816},
  };
  // Vertical layouts keep the horizontal offset: 108 - 8 = 100. The offset is limited to page less
  // view, so 292 becomes 600 - 400 = 200. Horizontal layouts keep the vertical offset, 800 - (208
  // - 8) = 600, and a view taller than the page falls back to the page top. At half size, lengths
  // double in points: the offset 50 becomes 100 and the margin 16, giving 816.
  for (const auto& c : cases) {
    auto dest = zoomPreservingPageDest(c.current, c.horizontal, 2, c.target, c.pageSize, c.visible);
    EXPECT_EQ(dest, PdfDestination::xyz(2, c.x, c.y)) << c.name;
  }
}

TEST(ZoomPreservingPdfDest, ReadsLeftAndTopByCommand) {
  // Page height 800 points, margin 8 points.
  struct Case {
    PdfDestination destination;
    double x, y;
  } cases[] = {
      {PdfDestination::xyz(3, 100, 500, 2.0), 100, 508},
      {PdfDestination::xyz(3, std::nullopt, std::nullopt), 0, 808},
      {PdfDestination::make(3, Cmd::fitH, {300}), 0, 308},
      {PdfDestination::make(3, Cmd::fitBH, {300}), 0, 308},
      {PdfDestination::make(3, Cmd::fitV, {50}), 50, 808},
      {PdfDestination::make(3, Cmd::fitBV, {50}), 50, 808},
      {PdfDestination::make(3, Cmd::fitR, {10, 20, 30, 40}), 10, 48},
      {PdfDestination::make(3, Cmd::fitR, {10, 20}), 10, 808},
      {PdfDestination::make(3, Cmd::fit), 0, 808},
      {PdfDestination::make(3, Cmd::fitB), 0, 808},
      {PdfDestination::make(3, Cmd::unknown, {5, 6}), 0, 808},
  };
  // The margin is added to the top that the command carries, as in 500 + 8 = 508, and the zoom of
  // 2.0 is dropped. A missing left becomes 0 and a missing top the page height, 800 + 8 = 808. For
  // fitR the left is the first value and the top the fourth, so two values give a left but no top.
  for (const auto& c : cases) {
    EXPECT_EQ(zoomPreservingPdfDest(c.destination, 800, 8), PdfDestination::xyz(3, c.x, c.y))
        << pdfDestinationCommandName(c.destination.command);
  }
}

TEST(PdfViewerPageKeyTarget, KeysAndTheirPages) {
  struct Case {
    LogicalKey key;
    bool shift;
    std::optional<int> target;
  } cases[] = {
      {LogicalKeys::pageUp, false, 4},
      {LogicalKeys::pageDown, false, 6},
      {LogicalKeys::space, false, 6},
      {LogicalKeys::space, true, 4},
      {LogicalKeys::home, false, 1},
      {LogicalKeys::end, false, 9},
      {LogicalKeys::arrowDown, false, std::nullopt},
      {LogicalKeys::enter, false, std::nullopt},
  };
  // The current page is 5 of 9. Shift turns space from the next page to the previous one, and keys
  // that do not change the page give no target.
  for (const auto& c : cases) {
    EXPECT_EQ(pdfViewerPageKeyTarget(c.key, 5, 9, c.shift), c.target) << c.key.keyId();
  }
}

class ZoomPreservingNavigationTest : public ::testing::Test {
 protected:
  ZoomPreservingNavigationTest() {
    auto fake = std::make_unique<FakePdfViewer>(std::vector<Size>(5, Size{600, 800}));
    viewer = fake.get();
    holder = std::make_unique<SharedPdfViewerControllerHolder>(std::move(fake));
    // At zoom 2 the 800 x 600 view shows 400 x 300 document units, so the view is narrower than a
    // page and has a horizontal position worth keeping.
    viewer->setZoomValue(2);
    viewer->scrollTo({108, 100});  // page 1
  }

  // The result has more than two meanings: an empty value leaves the key to the viewer, while true
  // claims it, even if the navigation itself is dropped.
  std::optional<bool> press(LogicalKey key, bool shift = false) {
    return handlePdfViewerPageKey(*holder, key, shift);
  }

  FakePdfViewer* viewer;
  std::unique_ptr<SharedPdfViewerControllerHolder> holder;
};

TEST_F(ZoomPreservingNavigationTest, PageDownMovesOnePageKeepingZoomAndColumn) {
  int settled = 0;
  ScopedConnection c = holder->pageSettled().addListener([&] { ++settled; });
  EXPECT_EQ(press(LogicalKeys::pageDown), true);
  // The view's left edge at 108 lies 100 points into page 1, and the same 100 is asked of page 2,
  // which brings the edge back to 108.
  EXPECT_EQ(viewer->destinations.back(), PdfDestination::xyz(2, 100, 808));
  EXPECT_EQ(viewer->pageNumber(), 2);
  EXPECT_EQ(viewer->currentZoom(), 2);
  EXPECT_EQ(viewer->visibleRect().left(), 108);
  EXPECT_EQ(settled, 1);
}

TEST_F(ZoomPreservingNavigationTest, TargetsBeyondTheDocumentAreClamped) {
  struct Case {
    LogicalKey key;
    bool shift;
    int page;
  } cases[] = {
      {LogicalKeys::home, false, 1},  // already on page 1: still navigates
      {LogicalKeys::space, true, 1},  // page 0 becomes page 1
      {LogicalKeys::pageUp, false, 1},   {LogicalKeys::end, false, 5},
      {LogicalKeys::end, false, 5},  // already on the last page
      {LogicalKeys::pageDown, false, 5},
  };
  // The cases share one viewer and depend on their order: each starts on the page where the one
  // before ended. The growing log shows that a press navigates even when the page stays the same.
  for (const auto& c : cases) {
    size_t before = viewer->destinations.size();
    EXPECT_EQ(press(c.key, c.shift), true);
    ASSERT_EQ(viewer->destinations.size(), before + 1);
    EXPECT_EQ(viewer->destinations.back().pageNumber, c.page);
    EXPECT_EQ(viewer->destinations.back().param(3), std::nullopt);
  }
}

TEST_F(ZoomPreservingNavigationTest, KeysAreLeftToTheViewerWithoutAPage) {
  EXPECT_EQ(press(LogicalKeys::arrowDown), std::nullopt);
  viewer->overridePageNumber(std::optional<int>{});
  EXPECT_EQ(press(LogicalKeys::pageDown), std::nullopt);
  viewer->overridePageNumber(std::nullopt);
  viewer->setReady(false);
  EXPECT_EQ(press(LogicalKeys::pageDown), std::nullopt);
  EXPECT_TRUE(viewer->destinations.empty());
}

// With the first navigation held, the second press is claimed but not queued. One navigation stays
// pending, the viewer ends on page 2 and not 3, and the in-flight flag goes on and off once.
TEST_F(ZoomPreservingNavigationTest, SecondPageDownWhileTheFirstRunsIsClaimedButDropped) {
  std::vector<bool> inFlight;
  ScopedConnection c = holder->navigationInFlightChanged().addListener(
      [&] { inFlight.push_back(holder->navigationInFlight()); });
  viewer->holdNavigations(true);

  EXPECT_EQ(press(LogicalKeys::pageDown), true);
  EXPECT_EQ(press(LogicalKeys::pageDown), true);
  EXPECT_EQ(viewer->pendingNavigations(), 1u);

  viewer->releaseNavigations();
  EXPECT_EQ(viewer->pageNumber(), 2);
  EXPECT_EQ(inFlight, (std::vector<bool>{true, false}));
}

TEST_F(ZoomPreservingNavigationTest, DestinationNavigationSettlesOrFailsForThePageOutside) {
  int settled = 0;
  ScopedConnection c = holder->pageSettled().addListener([&] { ++settled; });
  auto done =
      navigateToPdfDestinationKeepingZoom(*holder, PdfDestination::make(3, Cmd::fitH, {400}));
  EXPECT_TRUE(done.get());
  EXPECT_EQ(viewer->destinations.back(), PdfDestination::xyz(3, 0, 408));
  EXPECT_EQ(viewer->currentZoom(), 2);
  EXPECT_EQ(settled, 1);

  // Page 9 does not exist among five. The error arrives through the future, the in-flight flag is
  // cleared so that later navigations can run, and no settled signal is sent.
  auto failed = navigateToPdfDestinationKeepingZoom(*holder, PdfDestination::xyz(9, 0, 0));
  EXPECT_TRUE(failed.hasError());
  EXPECT_THROW(failed.get(), std::out_of_range);
  EXPECT_FALSE(holder->navigationInFlight());
  EXPECT_EQ(settled, 1);
}

// This calls the viewer directly, without the holder. With no pages there is no target to clamp
// to, so the future gives false and nothing is sent.
TEST_F(ZoomPreservingNavigationTest, EmptyDocumentDoesNotMove) {
  viewer->setPageSizes({});
  auto moved = goToPageKeepingZoom(*viewer, 1);
  EXPECT_FALSE(moved.get());
  EXPECT_TRUE(viewer->destinations.empty());
}

}  // namespace
}  // namespace vv
