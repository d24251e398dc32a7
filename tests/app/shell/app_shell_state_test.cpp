// The shell's state without widgets: derived values, the title, the resources entry it remembers,
// Back and Forward over the destination history, a book's page history and a web page's own
// history, web navigation reports by generation, and the magnifying-glass target.

#include "app/shell/app_shell_state.h"

#include <gtest/gtest.h>

#include "app/controllers/pdf/shared_pdf_viewer_controller_holder.h"
#include "app/navigation/fake_pdf_viewer.h"
#include "base/manual_scheduler.h"

namespace vv {
namespace {

using testing::FakePdfViewer;

// A report from a web page that can go back. The generation has to be the state's current one for
// that destination, or the report is dropped.
WebViewDestinationNavigationState webState(int destination, int generation,
                                           std::function<Future<Unit>()> goBack = {}) {
  WebViewDestinationNavigationState state;
  state.destinationIndex = destination;
  state.generation = generation;
  state.canGoBack = true;
  state.goBack = std::move(goBack);
  return state;
}

// Ten pages of 600 x 800 in one column: page n starts at y = 8 + (n - 1) * 808.
double pageTop(int page) { return 8 + (page - 1) * 808.0; }

class AppShellStateTest : public ::testing::Test {
 protected:
  // Builds the state under test. Without the handbook, viewer and holder stay null, so readPage
  // may be used only after make(..., true).
  std::unique_ptr<AppShellState> make(int initialEntry = 0, bool withHandbook = false) {
    AppShellStateOptions options;
    options.initialResourcesEntry = initialEntry;
    options.rememberResourcesEntry = [this](int entry) { remembered.push_back(entry); };
    options.scheduler = &scheduler;
    if (withHandbook) {
      auto fake = std::make_unique<FakePdfViewer>(std::vector<Size>(20, Size{600, 800}));
      // Kept as a plain pointer before the holder takes ownership, so that tests can scroll the
      // viewer and hold its navigations.
      viewer = fake.get();
      holder = std::make_unique<SharedPdfViewerControllerHolder>(std::move(fake));
      options.handbook.holder = holder.get();
      // Asked through a callback, so the answer follows handbookCached at the time of the call,
      // not at construction.
      options.handbook.hasCachedPdf = [this] { return handbookCached; };
    }
    return std::make_unique<AppShellState>(std::move(options));
  }

  // Reads a page in the handbook and lets the page history record it.
  void readPage(int page) {
    viewer->scrollTo({0, pageTop(page)});
    scheduler.advance(Millis(250));
  }

  // The state keeps pointers to this scheduler and the holder. Each test owns its state as a
  // local, so it is gone before these members are destroyed.
  ManualScheduler scheduler;
  std::vector<int> remembered;
  FakePdfViewer* viewer = nullptr;
  std::unique_ptr<SharedPdfViewerControllerHolder> holder;
  bool handbookCached = true;
};

TEST_F(AppShellStateTest, StartsAtHomeWithNowhereToGo) {
  auto state = make();
  EXPECT_EQ(state->currentLocation(), 0);
  EXPECT_EQ(state->title(), "Velvarine");
  EXPECT_FALSE(state->effectiveCanGoBack());
  EXPECT_FALSE(state->effectiveCanGoForward());
  EXPECT_FALSE(state->handleInAppBack());
}

TEST_F(AppShellStateTest, BackAndForwardReplayTheDestinations) {
  auto state = make();
  int notifications = 0;
  state->addListener([&] { ++notifications; });
  // The history becomes 0, 9, 0 with the last entry current: Back lands on 9, Forward returns to
  // 0. Going to 0 again adds an entry and does not rewind to the first one.
  state->selectDestination(9);
  state->selectDestination(0);
  EXPECT_EQ(notifications, 2);
  EXPECT_TRUE(state->handleInAppBack());
  EXPECT_EQ(state->title(), "Settings");
  EXPECT_TRUE(state->effectiveCanGoForward());
  state->handleForward();
  EXPECT_EQ(state->currentLocation(), 0);
  state->handleForward();  // at the last entry: nothing
  EXPECT_EQ(state->currentLocation(), 0);
}

TEST_F(AppShellStateTest, MenuChoicesOutsideThePagesAreIgnored) {
  auto state = make();
  // One index below the range and two above 9, the last page. The history must stay exactly {0},
  // without even a repeated entry.
  for (int index : {-1, 10, 11}) state->selectDestination(index);
  EXPECT_EQ(state->history().entries(), std::vector<int>{0});
}

// A location below 100 is a root destination, one from 100 up an entry of Resources. The numbers
// do not follow the entry indexes by a fixed offset: entry 0 is 103, 3 is 101, 6 is 106, 7 is 108
// and 9 is 107.
struct TitleCase {
  int location;
  const char* title;
};

class AppShellTitleTest : public AppShellStateTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(AppShellTitleTest, ShowsTheRootOrTheResourcesEntry) {
  // Entry 3 decides the title of location 8: plain Resources takes the title of its remembered
  // entry, here "Dravelin Course". The locations from 100 up name their own entry, whatever was
  // remembered.
  auto state = make(3);
  state->navigateTo(GetParam().location);
  EXPECT_EQ(state->title(), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(
    Locations, AppShellTitleTest,
    ::testing::Values(TitleCase{0, "Velvarine"}, TitleCase{7, "Sketch"}, TitleCase{9, "Settings"},
                      TitleCase{8, "Dravelin Course"}, TitleCase{103, "The Quillon"},
                      TitleCase{100, "Quillon's Classroom"}, TitleCase{102, "AI Assistant"},
                      TitleCase{106, "The Orvalis Handbook"}, TitleCase{108, "User's Manual"},
                      TitleCase{107, "Support"}));

TEST_F(AppShellStateTest, ResourcesOpensTheEntryShownLast) {
  auto state = make(6);
  state->selectDestination(8);
  EXPECT_EQ(state->currentLocation(), 106);
  state->navigateTo(107);
  EXPECT_EQ(state->activeResourcesSubDestinationIndex(), 9);
  // Only the move to 107 is reported. Opening Resources at 106 showed the entry that was already
  // remembered, so there was nothing to store.
  EXPECT_EQ(remembered, std::vector<int>{9});
  state->selectDestination(0);
  state->selectDestination(8);
  EXPECT_EQ(state->currentLocation(), 107);
  EXPECT_EQ(state->title(), "Support");
}

TEST_F(AppShellStateTest, AnEntryPickedInTheHubMovesTheHistoryOnlyOnResources) {
  auto state = make(0);
  state->handleResourcesSubDestinationChanged(7);  // not on Resources: remembered only
  EXPECT_EQ(state->currentLocation(), 0);
  EXPECT_EQ(state->activeResourcesSubDestinationIndex(), 7);

  state->selectDestination(8);
  EXPECT_EQ(state->currentLocation(), 108);
  state->handleResourcesSubDestinationChanged(3);
  EXPECT_EQ(state->currentLocation(), 101);
  // Both choices are remembered, although only the second one moved the history.
  EXPECT_EQ(remembered, (std::vector<int>{7, 3}));

  state->handleResourcesSubDestinationChanged(3);  // the effective entry: nothing
  EXPECT_EQ(state->history().entries(), (std::vector<int>{0, 108, 101}));
}

TEST_F(AppShellStateTest, WebReportsCountOnlyForTheCurrentVisit) {
  auto state = make(0);
  state->selectDestination(8);  // The Quillon: web destination 103
  ASSERT_EQ(state->effectiveActiveWebViewDestinationIndex(), 103);
  // Read after the page was opened, because a report is matched against the generation of the
  // visit in progress.
  const int generation = state->webViewPageGenerations()[103];

  int wentBack = 0;
  state->handleWebViewNavigationStateChanged(webState(103, generation - 1));
  EXPECT_EQ(state->activeWebViewNavigationState(), nullptr);

  state->handleWebViewNavigationStateChanged(webState(103, generation, [&] {
    ++wentBack;
    return readyUnit();
  }));
  ASSERT_NE(state->activeWebViewNavigationState(), nullptr);

  state->selectDestination(0);
  state->selectDestination(8);
  // Back is still possible, but only through the destinations 0, 103, 0, 103: the report made in
  // the first visit no longer counts, so its goBack must not run.
  EXPECT_TRUE(state->effectiveCanGoBack());
  EXPECT_TRUE(state->handleInAppBack());
  EXPECT_EQ(wentBack, 0) << "leaving the page dropped its report";
  EXPECT_EQ(state->currentLocation(), 0);
}

TEST_F(AppShellStateTest, AWebPageGoesBackInItsOwnHistoryFirst) {
  auto state = make(0);
  state->selectDestination(8);
  int wentBack = 0;
  state->handleWebViewNavigationStateChanged(
      webState(103, state->webViewPageGenerations()[103], [&] {
        ++wentBack;
        return readyUnit();
      }));
  EXPECT_TRUE(state->handleInAppBack());
  EXPECT_EQ(wentBack, 1);
  // The destination history did not move, since the page's own goBack took the step.
  EXPECT_EQ(state->currentLocation(), 103);
}

TEST_F(AppShellStateTest, TheHandbookPagesComeBeforeTheDestinations) {
  auto state = make(6, true);
  state->selectDestination(9);
  state->selectDestination(8);
  // These pages form the page history 3, 10, 15, on top of the destinations 0, 9, 106. Two Backs
  // walk to 10 and 3; the third finds no earlier page and falls through to destination 9.
  readPage(3);
  readPage(10);
  readPage(15);
  ASSERT_EQ(state->activePdfDocumentType(), PdfDocumentType::handbook);

  EXPECT_TRUE(state->handleInAppBack());
  // Lets the page move settle before the next Back.
  scheduler.advance(Millis(250));
  EXPECT_EQ(viewer->pageNumber(), 10);
  EXPECT_TRUE(state->handleInAppBack());
  scheduler.advance(Millis(250));
  EXPECT_EQ(viewer->pageNumber(), 3);
  EXPECT_TRUE(state->handleInAppBack());
  EXPECT_EQ(state->currentLocation(), 9);
}

TEST_F(AppShellStateTest, APageMoveInFlightDisablesBackAndForward) {
  auto state = make(6, true);
  state->selectDestination(9);
  state->selectDestination(8);
  ASSERT_TRUE(state->effectiveCanGoBack());
  // goToPage now stays unfinished until releaseNavigations, which keeps the move in flight for the
  // checks between. The chain below turns its bool result into the Unit future the holder expects.
  viewer->holdNavigations(true);
  holder->runSerializedNavigation([this] { return viewer->goToPage(5).chain([](const bool&) { return readyUnit(); }); });
  EXPECT_TRUE(state->isActivePdfNavigationInFlight());
  EXPECT_FALSE(state->effectiveCanGoBack());
  EXPECT_FALSE(state->effectiveCanGoForward());
  viewer->releaseNavigations();
  // The history never changed; only the move in flight had masked it.
  EXPECT_TRUE(state->effectiveCanGoBack());
}

TEST_F(AppShellStateTest, TheMagnifyingGlassGoesOffForGoodWhenItsEntryIsLeft) {
  auto state = make(6, true);
  state->selectDestination(8);
  EXPECT_TRUE(state->canMagnify());
  state->toggleMagnifyingGlass();
  EXPECT_TRUE(state->isMagnifyingGlassOn());

  state->handleResourcesSubDestinationChanged(7);  // the user's manual (not available here)
  EXPECT_FALSE(state->isMagnifyingGlassOn());
  // Returning to the handbook makes it available again, but the glass has to be switched on anew.
  state->handleResourcesSubDestinationChanged(6);
  EXPECT_FALSE(state->isMagnifyingGlassOn());
}

TEST_F(AppShellStateTest, ABookWithoutACachedPdfCannotBeMagnified) {
  handbookCached = false;
  auto state = make(6, true);
  state->selectDestination(8);
  EXPECT_FALSE(state->isActivePdfDocumentAvailable());
  EXPECT_FALSE(state->canMagnify());
  // Toggled in spite of canMagnify being false, to show that no target comes of it.
  state->toggleMagnifyingGlass();
  EXPECT_FALSE(state->magnifyingGlassTarget());
}

TEST_F(AppShellStateTest, ChangesFromTheHubGoThroughTheSafeApplier) {
  std::vector<std::function<void()>> deferred;
  AppShellStateOptions options;
  options.scheduler = &scheduler;
  // Stores each change and does not run it, so the test decides when it takes effect.
  options.applySafely = [&](std::function<void()> change) { deferred.push_back(change); };
  AppShellState state(std::move(options));
  state.handleResourcesSubDestinationChanged(4);
  // Still the initial entry: the change is only queued, and it must not be applied directly as
  // well.
  EXPECT_EQ(state.activeResourcesSubDestinationIndex(), 0);
  ASSERT_EQ(deferred.size(), 1u);
  deferred.front()();
  EXPECT_EQ(state.activeResourcesSubDestinationIndex(), 4);
}

}  // namespace
}  // namespace vv
