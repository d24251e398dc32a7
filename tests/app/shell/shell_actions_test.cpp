// The shell's action maps: what the general actions do, that unfinished tools have none, and that
// the PDF actions exist only while an available book is shown and move its pages.

#include "app/shell/shell_actions.h"

#include <gtest/gtest.h>

#include "app/controllers/pdf/pdf_navigation_session_state.h"
#include "app/navigation/web_view/fake_web_page.h"
#include "app/navigation/web_view/web_view_navigation_controller.h"
#include "app/navigation/web_view/web_view_zoom_target.h"
#include "app/controllers/pdf/shared_pdf_viewer_controller_holder.h"
#include "app/navigation/fake_pdf_viewer.h"
#include "app/shell/pdf_shell_handlers.h"
#include "base/manual_scheduler.h"

namespace vv {
namespace {

using testing::FakePdfViewer;

// The viewer is owned by the holder, the state reads the holder, and the targets write into the
// log. Members are destroyed in reverse order of declaration, so the state goes before the holder
// and the scheduler it was given pointers to; keep that order when adding members.
class ShellActionsTest : public ::testing::Test {
 protected:
  ShellActionsTest() {
    // Ten pages of equal size, which is why the page tests expect 10 as the last page number.
    auto fake = std::make_unique<FakePdfViewer>(std::vector<Size>(10, Size{600, 800}));
    // Taken before the move below, since ownership passes to the holder. The pointer is good for
    // as long as the holder lives.
    viewer = fake.get();
    holder = std::make_unique<SharedPdfViewerControllerHolder>(std::move(fake));
    AppShellStateOptions options;
    options.scheduler = &scheduler;
    options.handbook.holder = holder.get();
    // Reads the member at each call, so a test can make the book unavailable by flipping the flag
    // after the state is built.
    options.handbook.hasCachedPdf = [this] { return cached; };
    state = std::make_unique<AppShellState>(std::move(options));
    targets.quit = [this] { log.push_back("quit"); };
    targets.toggleDarkMode = [this] { log.push_back("toggle"); };
    // Logs and really navigates, so a test may check either the log or the resulting location.
    targets.navigateFromShortcut = [this](int location) {
      log.push_back("go " + std::to_string(location));
      state->navigateTo(location);
    };
    targets.closeMenu = [this] { log.push_back("close menu"); };
    targets.toggleMagnifyingGlass = [this] { log.push_back("magnifier"); };
    // A missing tab is logged as "-", which keeps "open without choosing a tab" distinct from
    // every named tab.
    targets.openPdfNavigation = [this](std::optional<PdfNavigationTabId> tab) {
      log.push_back("navigation " +
                    (tab ? std::string(pdfNavigationTabIdName(*tab)) : std::string("-")));
    };
  }

  // Fails with the action's id when the map has no handler, instead of dereferencing the end
  // iterator. The fatal assertion leaves only this helper, so the calling test carries on with its
  // next line.
  void run(const AppActionHandlerMap& actions, AppAction action) {
    auto it = actions.find(action);
    ASSERT_NE(it, actions.end()) << action.id();
    it->second();
  }

  ManualScheduler scheduler;
  FakePdfViewer* viewer = nullptr;
  std::unique_ptr<SharedPdfViewerControllerHolder> holder;
  bool cached = true;
  std::unique_ptr<AppShellState> state;
  ShellActionTargets targets;
  std::vector<std::string> log;
};

struct NavigationCase {
  AppAction::Value action;
  int location;
};

class ShellNavigationActionTest : public ShellActionsTest,
                                  public ::testing::WithParamInterface<NavigationCase> {};

// Checks where the state ends up rather than what was logged, so it holds whichever way the
// handler reaches the location.
TEST_P(ShellNavigationActionTest, GoesToItsLocation) {
  run(_generalActions(*state, targets), GetParam().action);
  EXPECT_EQ(state->currentLocation(), GetParam().location);
}

// The resources action and the quillon action share location 103, so opening the resources without
// naming an entry shows the same page as quillon.
INSTANTIATE_TEST_SUITE_P(
    Actions, ShellNavigationActionTest,
    ::testing::Values(NavigationCase{AppAction::settings, 9}, NavigationCase{AppAction::resources, 103},
                      NavigationCase{AppAction::quillon, 103},
                      NavigationCase{AppAction::quillonClassroom, 100},
                      NavigationCase{AppAction::brenmoor, 104},
                      NavigationCase{AppAction::dravelinCourse, 101},
                      NavigationCase{AppAction::pennocharConcepts, 105},
                      NavigationCase{AppAction::aiAssistant, 102},
                      NavigationCase{AppAction::handbook, 106},
                      NavigationCase{AppAction::userManual, 108},
                      NavigationCase{AppAction::support, 107}));

// Such an action must be absent from the map. A handler that does nothing would fail here, because
// the key itself would be found.
TEST_F(ShellActionsTest, UnfinishedToolsTheLogsFolderAndAboutAreNotHandled) {
  const auto actions = _generalActions(*state, targets);
  for (AppAction action : {AppAction::scales, AppAction::rootCycles, AppAction::series,
                           AppAction::equivalentIcs, AppAction::threePIcsAndScales,
                           AppAction::threePIcsMatrices, AppAction::sketch,
                           AppAction::openLogsFolder, AppAction::about}) {
    EXPECT_FALSE(actions.contains(action)) << action.id();
  }
}

// A fresh state has no history, so the first back must leave even the menu alone. The test then
// builds one step of history and walks it in both directions.
TEST_F(ShellActionsTest, BackAndForwardCloseTheMenuOnlyWhenTheyCanMove) {
  auto actions = _generalActions(*state, targets);
  run(actions, AppAction::back);
  EXPECT_TRUE(log.empty());

  run(actions, AppAction::home);  // already home: the history stays
  run(actions, AppAction::settings);
  // Drops what home and settings logged, so the comparison below sees only what back adds.
  log.clear();
  run(actions, AppAction::back);
  // The exact match also shows that going back does not pass through the shortcut navigation
  // target, which would have added "go 0".
  EXPECT_EQ(log, std::vector<std::string>{"close menu"});
  EXPECT_EQ(state->currentLocation(), 0);
  // Going back from 9 to 0 kept 9 as the forward entry.
  run(actions, AppAction::forward);
  EXPECT_EQ(state->currentLocation(), 9);
}

TEST_F(ShellActionsTest, QuitAndDarkModeGoToTheirTargets) {
  auto actions = _generalActions(*state, targets);
  run(actions, AppAction::quit);
  run(actions, AppAction::toggleDarkMode);
  EXPECT_EQ(log, (std::vector<std::string>{"quit", "toggle"}));
}

// The map is built anew for each check because availability is decided while building: first no
// book is on screen, then the handbook is, then its cached file is reported missing.
TEST_F(ShellActionsTest, PdfActionsExistOnlyForAnAvailableBookOnScreen) {
  EXPECT_TRUE(_pdfActions(*state, targets).empty());
  state->navigateTo(106);
  EXPECT_FALSE(_pdfActions(*state, targets).empty());
  cached = false;
  EXPECT_TRUE(_pdfActions(*state, targets).empty());
  cached = true;
  state->navigateTo(108);  // the user's manual has no holder here
  EXPECT_TRUE(_pdfActions(*state, targets).empty());
}

// The four moves run 1 to 2, 2 to 10, 10 to 9 and 9 to 1. Each one changes the page and so must
// report exactly one settled page, four in all.
TEST_F(ShellActionsTest, PdfPageActionsMoveKeepingTheZoomAndLayoutActionsAreRemembered) {
  state->navigateTo(106);
  // Uses the combined map, which shows that the PDF actions are merged into what the shell offers.
  auto actions = shellActions(*state, targets);
  int settled = 0;
  holder->pageSettled().addListener([&] { ++settled; });
  run(actions, AppAction::nextPage);
  EXPECT_EQ(viewer->pageNumber(), 2);
  run(actions, AppAction::lastPage);
  EXPECT_EQ(viewer->pageNumber(), 10);
  run(actions, AppAction::previousPage);
  EXPECT_EQ(viewer->pageNumber(), 9);
  run(actions, AppAction::firstPage);
  EXPECT_EQ(viewer->pageNumber(), 1);
  EXPECT_EQ(settled, 4);

  // The layout is read back from the session state kept per document type, not from the viewer.
  run(actions, AppAction::horizontalSinglePage);
  EXPECT_EQ(PdfNavigationSessionState::of(PdfDocumentType::handbook).pageDistribution(),
            PdfPageDistribution::horizontalSingle);
  // That session state is not held by the fixture, so the layout is set to vertical again to keep
  // the horizontal one from reaching tests that run later in the same process.
  run(actions, AppAction::verticalSinglePage);
}

// The plain navigation action names no tab, while the search tab and the search field both ask for
// the search tab. At this level the two cannot be told apart.
TEST_F(ShellActionsTest, NavigationActionsOpenThePopoverOnTheirTabAndToggleTheGlass) {
  state->navigateTo(106);
  const auto actions = _pdfActions(*state, targets);
  run(actions, AppAction::pdfNavigation);
  run(actions, AppAction::pdfSearchTab);
  run(actions, AppAction::pdfTableOfContentTab);
  run(actions, AppAction::pdfThumbnailsTab);
  run(actions, AppAction::pdfSearchField);
  run(actions, AppAction::pdfMagnifyingGlass);
  EXPECT_EQ(log, (std::vector<std::string>{"navigation -", "navigation search",
                                           "navigation tableOfContent", "navigation thumbnails",
                                           "navigation search", "magnifier"}));
  // No web navigation on this platform: its glass action is never registered.
  EXPECT_EQ(shellActions(*state, targets).count(AppAction::webMagnifyingGlass), 0u);
}

// A web view that keeps the calls made into its page.
class RecordingWebView : public WebViewController {
 public:
  Future<std::string> runJavaScriptReturningResult(const std::string& script) override {
    // Keeps only the call, such as "scrollPage(1)". The dot is searched from the marker onwards,
    // so an earlier one, as in "window.", is not taken for it. Without a marker both searches give
    // npos, npos + 1 wraps to 0 and the whole script is kept.
    scripts.push_back(script.substr(script.find('.', script.find("__velvarine")) + 1));
    // Already completed, so the handlers under test finish without an event loop.
    return Future<std::string>::ready("null");
  }
  std::string nativeIdentifier() const override { return "view"; }
  std::vector<std::string> scripts;
};

// A native side that applies every zoom it is asked for.
class ApplyingZoomChannel : public WebViewNativeChannel {
 public:
  ApplyingZoomChannel() : WebViewNativeChannel("velvarine/web_view_zoom") {}
  Future<std::optional<std::string>> invoke(const std::string&, const std::string& argument) override {
    // The second space-separated word of the argument is the zoom asked for, and it is sent back
    // as the zoom applied: "view 1.1 x" gives "1.1". With nothing after that word, the inner
    // search gives npos and the rest is taken whole.
    const std::string target = argument.substr(argument.find(' ') + 1);
    return Future<std::optional<std::string>>::ready(target.substr(0, target.find(' ')));
  }
};

TEST_F(ShellActionsTest, WebActionsExistOnlyWhileTheWebPageOnScreenReportsItsNavigation) {
  state->selectDestination(8);
  // Selects the entries one after another until one of them shows a web page. The limit of ten
  // lets the assertion below fail instead of looping for ever.
  for (int entry = 0; entry < 10 && !state->effectiveActiveWebViewDestinationIndex(); ++entry) {
    state->handleResourcesSubDestinationChanged(entry);
  }
  const auto destination = state->effectiveActiveWebViewDestinationIndex();
  ASSERT_TRUE(destination.has_value());
  // A web page on screen is not enough: nothing has been reported for it yet.
  EXPECT_EQ(shellActions(*state, targets).count(AppAction::webMagnifyingGlass), 0u);

  auto webView = std::make_shared<RecordingWebView>();
  testing::FakePageNavigation pageNavigation;
  PlatformWebViewZoomController zoomer{std::make_unique<ApplyingZoomChannel>()};
  // The fixture leaves this target empty; only this test runs actions that need it.
  targets.openWebViewNavigation = [this] { log.push_back("web navigation"); };
  WebViewDestinationNavigationState report;
  report.destinationIndex = *destination;
  // Destination and generation are read from the state, so the report describes the very page the
  // shell is showing.
  report.generation = state->webViewPageGenerations()[*destination];
  report.navigationController = std::make_shared<WebViewNavigationController>(webView);
  // Without its zoom target the page is not fully reported yet.
  state->handleWebViewNavigationStateChanged(report);
  EXPECT_EQ(shellActions(*state, targets).count(AppAction::webMagnifyingGlass), 0u);
  auto zoomTarget = std::make_shared<WebViewZoomTarget>(webView, pageNavigation, true, zoomer);
  report.zoomTarget = zoomTarget;
  state->handleWebViewNavigationStateChanged(report);

  // Built after the complete report and used for all the steps up to the second zoom target.
  const auto actions = shellActions(*state, targets);
  EXPECT_EQ(actions.count(AppAction::pdfMagnifyingGlass), 0u);  // no book on screen
  run(actions, AppAction::webViewNavigation);
  run(actions, AppAction::webSearchField);
  run(actions, AppAction::webMagnifyingGlass);
  EXPECT_EQ(log, (std::vector<std::string>{"web navigation", "web navigation", "magnifier"}));
  // Next and previous become relative scrolls of 1 and -1, last and first become jumps to an edge
  // with true for the end. The scripts must arrive in the order of the actions.
  for (auto action : {AppAction::webNextPage, AppAction::webNextPage, AppAction::webPreviousPage,
                      AppAction::webLastPage, AppAction::webFirstPage}) {
    run(actions, action);
  }
  EXPECT_EQ(webView->scripts,
            (std::vector<std::string>{"scrollPage(1)", "scrollPage(1)", "scrollPage(-1)",
                                      "scrollToEdge(true)", "scrollToEdge(false)"}));
  run(actions, AppAction::webZoomIn);
  run(actions, AppAction::webZoomIn);
  // Two steps in lead to 1.25 and one step out returns to 1.1, so the steps are not of equal size
  // and zooming out goes back through the same levels.
  EXPECT_DOUBLE_EQ(zoomTarget->zoom(), 1.25);
  run(actions, AppAction::webZoomOut);
  EXPECT_DOUBLE_EQ(zoomTarget->zoom(), 1.1);

  // A web view that cannot zoom: the zoom actions are there and change nothing.
  report.zoomTarget = std::make_shared<WebViewZoomTarget>(webView, pageNavigation, false, zoomer);
  state->handleWebViewNavigationStateChanged(report);
  // The map is built again so that its handlers work on the report just handed over.
  run(shellActions(*state, targets), AppAction::webZoomIn);
  EXPECT_DOUBLE_EQ(report.zoomTarget->zoom(), 1.0);

  // Another destination: the report is not the one on screen any more.
  state->selectDestination(0);
  EXPECT_EQ(shellActions(*state, targets).count(AppAction::webMagnifyingGlass), 0u);
}

// Calls the handlers directly, without the action maps. Previous on page 1 and next on page 10
// must not report a settled page, so the jump from 1 to 10 is the only one counted.
TEST_F(ShellActionsTest, PageHandlersAtTheEndsDoNothing) {
  int settled = 0;
  holder->pageSettled().addListener([&] { ++settled; });
  pdfPreviousPageHandler(*holder)();
  EXPECT_EQ(viewer->pageNumber(), 1);
  pdfLastPageHandler(*holder)();
  pdfNextPageHandler(*holder)();
  EXPECT_EQ(viewer->pageNumber(), 10);
  EXPECT_EQ(settled, 1);

  viewer->setReady(false);
  // From page 10 this would be a real move, so the unchanged count shows that it is the viewer not
  // being ready that stops it.
  pdfFirstPageHandler(*holder)();
  EXPECT_EQ(settled, 1);
}

}  // namespace
}  // namespace vv
