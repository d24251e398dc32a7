/*
 * Exercises the state kept for navigation without a real web view or PDF: a list of integer
 * locations with a cursor, a similar list of PDF pages, and a counter per web destination. Moves
 * change the list or cursor and notify listeners, while moves that lead nowhere stay silent. The
 * generation tracker can listen to the location history or be told of destination changes
 * directly. In both cases it compares the new destination with the one it remembers and raises the
 * counter of a web destination that was left.
 */
#include <gtest/gtest.h>

#include "app/navigation/argument_error.h"
#include "app/navigation/navigation_history_controller.h"
#include "app/navigation/pdf_navigation_history.h"
#include "app/navigation/scoped_connection.h"
#include "app/navigation/web_view_navigation_generation_tracker.h"

namespace vv {
namespace {

using testing::ScopedConnection;

class NavigationHistoryTest : public ::testing::Test {
 protected:
  // The order of these members matters: the connection's initialiser needs a live history and
  // counter, and on destruction the connection goes first, while the history it is registered with
  // still exists.
  NavigationHistoryController history;
  int notifications = 0;
  ScopedConnection connection{history.addListener([this] { ++notifications; })};
};

TEST_F(NavigationHistoryTest, StartsAtHome) {
  EXPECT_EQ(history.entries(), std::vector<int>{0});
  EXPECT_FALSE(history.canGoBack());
  EXPECT_FALSE(history.canGoForward());
}

// Location 0 is already current at the start and the second 8 repeats the first, so of three calls
// one changes the list and notifies.
TEST_F(NavigationHistoryTest, NavigatingToTheCurrentLocationChangesNothing) {
  history.navigateTo(0);
  history.navigateTo(8);
  history.navigateTo(8);
  EXPECT_EQ(history.entries(), (std::vector<int>{0, 8}));
  EXPECT_EQ(notifications, 1);
}

// After three moves the list is 0, 8, 106, 9 with the cursor at 3. Two steps back put it on 8 at
// index 1, and the next move cuts 106 and 9 before appending 107 at index 2.
TEST_F(NavigationHistoryTest, NavigatingAfterGoingBackDropsTheForwardEntries) {
  for (int location : {8, 106, 9}) history.navigateTo(location);
  history.goBack();
  history.goBack();
  EXPECT_EQ(history.currentLocation(), 8);
  EXPECT_TRUE(history.canGoForward());

  history.navigateTo(107);
  EXPECT_EQ(history.entries(), (std::vector<int>{0, 8, 107}));
  EXPECT_EQ(history.index(), 2);
  EXPECT_FALSE(history.canGoForward());
}

// A step past either end is a silent no-op: the first goForward and the second goBack leave the
// counter where it was, so five calls give three notifications.
TEST_F(NavigationHistoryTest, BackAndForwardStopAtTheEnds) {
  history.navigateTo(9);
  history.goForward();
  EXPECT_EQ(notifications, 1);
  history.goBack();
  history.goBack();
  EXPECT_EQ(history.currentLocation(), 0);
  EXPECT_EQ(notifications, 2);
  history.goForward();
  EXPECT_EQ(history.currentLocation(), 9);
  EXPECT_EQ(notifications, 3);
}

TEST(PdfNavigationHistory, RecordingSequences) {
  struct Case {
    std::vector<int> recorded;
    std::vector<int> pages;
    int index;
    std::vector<bool> changes;
  } cases[] = {
      {{5}, {5}, 0, {true}},
      {{5, 5}, {5}, 0, {true, false}},
      {{5, 6, 5}, {5, 6}, 0, {true, true, true}},           // back to 5 counts as going back
      {{5, 6, 5, 6}, {5, 6}, 1, {true, true, true, true}},  // and 6 again as going forward
      {{5, 6, 5, 7}, {5, 7}, 1, {true, true, true, true}},  // a new page drops the forward page
      {{1, 2, 3, 1}, {1, 2, 3, 1}, 3, {true, true, true, true}},
  };
  // A page is compared with the current page and its direct neighbours, not with the whole list.
  // In 5, 6, 5, 7 the second 5 moves the index to 0, then 7 replaces 6 at index 1. In 1, 2, 3, 1
  // the last page is two steps back, so it is appended.
  for (const auto& c : cases) {
    PdfNavigationHistory history;
    std::vector<bool> changes;
    for (int page : c.recorded) changes.push_back(history.recordPage(page));
    EXPECT_EQ(history.pages(), c.pages) << ::testing::PrintToString(c.recorded);
    EXPECT_EQ(history.index(), c.index) << ::testing::PrintToString(c.recorded);
    EXPECT_EQ(changes, c.changes) << ::testing::PrintToString(c.recorded);
  }
}

TEST(PdfNavigationHistory, NeighboursOfTheCurrentPage) {
  PdfNavigationHistory history;
  EXPECT_EQ(history.index(), -1);
  EXPECT_EQ(history.currentPage(), std::nullopt);
  EXPECT_EQ(history.nextPage(), std::nullopt);
  for (int page : {3, 9, 12}) history.recordPage(page);
  // Page 9 is the neighbour before 12, so recording it moves the index to 1 and keeps 12 as the
  // next page.
  history.recordPage(9);
  EXPECT_EQ(history.currentPage(), 9);
  EXPECT_EQ(history.previousPage(), 3);
  EXPECT_EQ(history.nextPage(), 12);
}

// The exception is caught by hand because its name and message are checked too. The rejected page
// must leave the history empty.
TEST(PdfNavigationHistory, PagesBelowOneAreRejected) {
  for (int page : {0, -3}) {
    PdfNavigationHistory history;
    try {
      history.recordPage(page);
      ADD_FAILURE() << page;
    } catch (const ArgumentError& e) {
      EXPECT_EQ(e.name(), "pageNumber");
      EXPECT_EQ(e.message(), "Page numbers start at 1.");
    }
    EXPECT_TRUE(history.pages().empty());
  }
}

TEST(WebViewNavigationGenerationTracker, LeavingAWebDestinationRaisesItsGeneration) {
  NavigationHistoryController history;
  WebViewNavigationGenerationTracker tracker(history.currentLocation());
  std::vector<int> left;
  tracker.attach(history, [&](int destination) { left.push_back(destination); });

  // Leaving 0 raises nothing, since it is not a web destination. Moving on to 9 leaves 103 and
  // raises its generation to 1; coming back does not raise it again.
  history.navigateTo(103);
  const int builtWith = tracker.generationFor(103);
  history.navigateTo(9);
  history.navigateTo(103);
  EXPECT_EQ(builtWith, 0);
  EXPECT_EQ(tracker.generationFor(103), 1);
  EXPECT_NE(tracker.generationFor(103), builtWith);  // a late report of the first visit is stale
  EXPECT_EQ(left, std::vector<int>{103});
  EXPECT_EQ(tracker.generationFor(100), 0);
  EXPECT_EQ(tracker.generationFor(42), 0);

  // Once detached, the tracker no longer sees the history move off 103, so neither the generation
  // nor the callback list changes.
  tracker.detach();
  history.navigateTo(0);
  EXPECT_EQ(tracker.generationFor(103), 1);
  EXPECT_EQ(left.size(), 1u);
}

// The active and the effective destination are remembered separately but raise the same counter:
// leaving 101 through the first path and then through the second gives generation 2.
TEST(WebViewNavigationGenerationTracker, StartingOnAWebDestinationCountsItAsSeen) {
  WebViewNavigationGenerationTracker tracker(101);
  EXPECT_EQ(tracker.handleActiveDestinationChanged(101), std::nullopt);
  EXPECT_EQ(tracker.handleActiveDestinationChanged(8), 101);
  EXPECT_EQ(tracker.handleActiveDestinationChanged(106), std::nullopt);
  // The effective destination was initialised from the web location as well.
  EXPECT_EQ(tracker.handleEffectiveActiveDestinationChanged(std::nullopt), 101);
  EXPECT_EQ(tracker.generationFor(101), 2);
}

// Repeating 104 is not a departure, so it returns nothing. Moving on to 102 returns 104, the
// destination left, and raises 104 alone.
TEST(WebViewNavigationGenerationTracker, EffectiveDestinationInsideTheHub) {
  WebViewNavigationGenerationTracker tracker(8);
  EXPECT_EQ(tracker.handleEffectiveActiveDestinationChanged(104), std::nullopt);
  EXPECT_EQ(tracker.handleEffectiveActiveDestinationChanged(104), std::nullopt);
  EXPECT_EQ(tracker.handleEffectiveActiveDestinationChanged(102), 104);
  EXPECT_EQ(tracker.generationFor(104), 1);
  EXPECT_EQ(tracker.generationFor(102), 0);
  EXPECT_TRUE(WebViewNavigationGenerationTracker::isWebViewDestinationIndex(105));
  EXPECT_FALSE(WebViewNavigationGenerationTracker::isWebViewDestinationIndex(106));
}

}  // namespace
}  // namespace vv
