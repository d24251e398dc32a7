/*
 * Tests the searcher that sits between the search box and an engine searcher, adding the choice of
 * start page and the jump to a match. A fake engine records requests and a fake viewer supplies
 * the page being read; the tests then play the engine's part by beginning a search and reporting
 * pages, and check which jumps follow. Jumps go through the holder's serialized navigation, so
 * they can wait, lapse or end with the searcher.
 */
#include "app/controllers/search/engine_pdf_text_searcher.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "app/controllers/pdf/shared_pdf_viewer_controller_holder.h"
#include "app/controllers/search/fake_engine_searcher.h"
#include "app/controllers/search/pdf_search_pattern.h"
#include "app/navigation/fake_pdf_viewer.h"

namespace vv {
namespace {

using testing::FakeEngineSearcher;
using testing::FakePdfViewer;

constexpr Size kPage{600, 800};

// Matches made with the default height differ in their page alone. The start offset is taken from
// y, 400 giving the range 400 to 404, so another height also gives another text range.
PdfTextMatch matchOn(int page, double y = 400) {
  PdfTextMatch m;
  m.pageNumber = page;
  m.start = static_cast<int>(y);
  m.end = m.start + 4;
  m.rects = {{100, y, 24, 10}};
  return m;
}

class EnginePdfTextSearcherTest : public ::testing::Test {
 protected:
  EnginePdfTextSearcherTest() {
    // The viewer and engine are moved to their owners, so raw pointers are kept first for the
    // tests to steer them.
    auto ownedViewer = std::make_unique<FakePdfViewer>(std::vector<Size>(10, kPage));
    viewer = ownedViewer.get();
    holder = std::make_unique<SharedPdfViewerControllerHolder>(std::move(ownedViewer));
    auto ownedEngine = std::make_unique<FakeEngineSearcher>();
    engine = ownedEngine.get();
    // Carrying out a go-to scrolls the viewer to the match, as the checks of whether a match is
    // still on screen depend on it.
    engine->onGoTo = [this](const PdfTextMatch& m) { show(m); };
    searcher = std::make_unique<EnginePdfTextSearcher>(std::move(ownedEngine), *holder);
    holder->pageSettled().addListener([this] { ++settled; });
    // Page 7 of 10 is the starting point that many tests rely on; it leaves pages both after it
    // and, once wrapped, before it.
    showPage(7);
  }

  // Scrolls so that the top of a page is at the top of the view.
  void showPage(int page) { viewer->scrollTo({0, viewer->pageRect(page)->top()}); }
  // Scrolls so that a match is a little below the top of the view.
  void show(const PdfTextMatch& m) {
    const Rect page = *viewer->pageRect(m.pageNumber);
    // The match's top is in page units and is scaled to the laid-out width: at a width of 300, y =
    // 400 becomes 400 * 300 / 600 = 200, and subtracting 50 leaves the match 50 below the top of
    // the view.
    viewer->scrollTo({0, page.top() + m.rects[0].top() * page.width / kPage.width - 50});
  }
  // The engine searches all pages from `start` on, finding a match on each page of `withMatch`.
  // Returns the page after whose search the first jump happened (0: none).
  int searchAll(int start, const std::set<int>& withMatch, int pageCount = 10) {
    engine->beginSearch(start);
    int jumpedAfter = 0;
    for (int k = 0; k < pageCount; ++k) {
      // Wraps 1-based page numbers: from 7 with 10 pages, k = 3 gives 10, k = 4 gives 1 and k = 9
      // gives 6. The next page is the same formula one step on, and is left empty at the last step
      // to end the search.
      const int page = (start - 1 + k) % pageCount + 1;
      std::optional<int> next;
      if (k + 1 < pageCount) next = (start + k) % pageCount + 1;
      std::vector<PdfTextMatch> found;
      if (withMatch.count(page)) found.push_back(matchOn(page));
      engine->pageSearched(found, next);
      if (!jumpedAfter && !engine->goTos.empty()) jumpedAfter = page;
    }
    return jumpedAfter;
  }

  FakePdfViewer* viewer;
  std::unique_ptr<SharedPdfViewerControllerHolder> holder;
  FakeEngineSearcher* engine;
  // Uses the holder by reference, so it is declared after it and destroyed before it.
  std::unique_ptr<EnginePdfTextSearcher> searcher;
  int settled = 0;
};

TEST_F(EnginePdfTextSearcherTest, StartsTheTolerantSearchAtThePageBeingRead) {
  int notified = 0;
  searcher->addListener([&] { ++notified; });
  searcher->startTextSearch(u"note");
  ASSERT_EQ(engine->starts.size(), 1u);
  // The engine gets the tolerant pattern, while pattern() below still reports the text as the user
  // typed it.
  EXPECT_EQ(engine->starts[0].pattern, pdfSearchPattern(u"note"));
  // The engine must not jump by itself; the searcher decides when and where.
  EXPECT_FALSE(engine->starts[0].goToFirstMatch);
  EXPECT_EQ(engine->starts[0].startPageNumber, 7);
  EXPECT_EQ(notified, 1);  // at once, before any result
  EXPECT_EQ(searcher->pattern(), TextSearchPattern::literal(u"note"));
}

struct JumpCase {
  const char* name;
  int start;
  std::set<int> withMatch;
  int jumpAfterPage;  // 0: no jump
  int jumpToPage;
};

// Lets a failing case be reported by its name.
void PrintTo(const JumpCase& c, std::ostream* os) {
  *os << c.name;
}

class AutomaticJump : public EnginePdfTextSearcherTest,
                      public ::testing::WithParamInterface<JumpCase> {};

TEST_P(AutomaticJump, GoesToTheFirstMatchAtOrAfterTheStartPageOnceFound) {
  const auto& c = GetParam();
  showPage(c.start);
  searcher->startTextSearch(u"note");
  EXPECT_EQ(searchAll(c.start, c.withMatch), c.jumpAfterPage);
  if (c.jumpAfterPage == 0) {
    EXPECT_TRUE(engine->goTos.empty());
    EXPECT_FALSE(searcher->currentIndex());
    return;
  }
  ASSERT_EQ(engine->goTos.size(), 1u);
  ASSERT_TRUE(searcher->currentIndex());
  // Looked up through the index because it can move: with matches on 9 and 2, page 9 is found
  // first at index 0, then page 2 is inserted before it and the current index becomes 1, still
  // page 9.
  EXPECT_EQ(searcher->matches()[*searcher->currentIndex()].pageNumber, c.jumpToPage);
  EXPECT_EQ(settled, 1);
}

// A match before the start page must wait for the wrap: from 7, page 2 is searched after 7 to 10
// and 1. In the first case page 9 is therefore chosen although page 2 matches too.
INSTANTIATE_TEST_SUITE_P(Cases, AutomaticJump,
                         ::testing::Values(JumpCase{"LaterPageAsSoonAsSearched", 7, {2, 9}, 9, 9},
                                           JumpCase{"EarlierPageOnceWrapped", 7, {2}, 2, 2},
                                           JumpCase{"StartPageItself", 7, {7, 8}, 7, 7},
                                           JumpCase{"NoMatchAnywhere", 7, {}, 0, 0},
                                           JumpCase{"FromTheFirstPage", 1, {4, 6}, 4, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EnginePdfTextSearcherTest, RefiningWhileTheJumpIsOnScreenKeepsTheStartPage) {
  searcher->startTextSearch(u"no");
  searchAll(7, {9});
  ASSERT_EQ(searcher->currentIndex(), 0);
  viewer->overridePageNumber(std::optional<int>(8));  // the viewer's idea of the page moved on

  searcher->startTextSearch(u"not");
  // The viewer reports page 8, but the match jumped to is still visible, so refining the query
  // starts from 7 again and does not creep forward with each typed letter.
  EXPECT_EQ(engine->starts.back().startPageNumber, 7);

  viewer->overridePageNumber(std::nullopt);
  showPage(3);  // the match is off screen now
  searcher->startTextSearch(u"note");
  EXPECT_EQ(engine->starts.back().startPageNumber, 3);
}

TEST_F(EnginePdfTextSearcherTest, NoStartPageWhileTheViewerIsNotReady) {
  viewer->setReady(false);
  searcher->startTextSearch(u"note");
  EXPECT_FALSE(engine->starts.back().startPageNumber);
}

TEST_F(EnginePdfTextSearcherTest, StepsThroughMatchesWithoutWrapping) {
  engine->matchList = {matchOn(1), matchOn(2), matchOn(3)};
  EXPECT_EQ(searcher->goToPrevMatch().get(), 2);  // none current: the last
  EXPECT_EQ(searcher->goToNextMatch().get(), -1);
  EXPECT_EQ(searcher->goToMatchOfIndex(0).get(), 0);
  EXPECT_EQ(searcher->goToPrevMatch().get(), -1);
  EXPECT_EQ(searcher->goToNextMatch().get(), 1);
  EXPECT_EQ(searcher->goToMatchOfIndex(3).get(), -1);
  EXPECT_EQ(searcher->goToMatchOfIndex(-1).get(), -1);
  // The four refused steps, two past the ends and two with an index out of range, do not reach the
  // engine.
  EXPECT_EQ(engine->goTos, (std::vector<int>{2, 0, 1}));
  EXPECT_EQ(settled, 3);

  engine->current.reset();
  EXPECT_EQ(searcher->goToNextMatch().get(), 0);  // none current: the first
}

TEST_F(EnginePdfTextSearcherTest, JumpWaitsForTheNavigationInFlight) {
  Promise<Unit> other;
  // Occupies the holder's single navigation slot. The holder would drop a second request, so the
  // searcher has to wait for the slot itself.
  holder->runSerializedNavigation([&] { return other.future(); });
  searcher->startTextSearch(u"note");
  searchAll(7, {8});
  auto stepped = searcher->goToMatchOfIndex(0);
  EXPECT_TRUE(engine->goTos.empty());
  EXPECT_FALSE(stepped.isDone());

  other.resolve(Unit{});
  // Both waiting jumps run once the slot is free, one after the other: the automatic one and the
  // requested step, each to index 0.
  EXPECT_EQ(engine->goTos, (std::vector<int>{0, 0}));
  ASSERT_TRUE(stepped.isDone());
  EXPECT_EQ(stepped.get(), 0);
  EXPECT_EQ(settled, 2);
}

TEST_F(EnginePdfTextSearcherTest, JumpToAMatchThatIsGoneDoesNothing) {
  Promise<Unit> other;
  holder->runSerializedNavigation([&] { return other.future(); });
  engine->matchList = {matchOn(1)};
  auto jump = searcher->goToMatchOfIndex(0);
  // Index 0 is still valid but now names a match on another page, so the waiting jump must compare
  // the match itself and give -1.
  engine->matchList = {matchOn(2)};
  other.resolve(Unit{});
  EXPECT_EQ(jump.get(), -1);
  EXPECT_TRUE(engine->goTos.empty());
}

TEST_F(EnginePdfTextSearcherTest, WaitsForAnActiveDelegateBeforeJumping) {
  searcher->setActive(false);
  searcher->startTextSearch(u"note");
  searchAll(7, {8});
  EXPECT_TRUE(engine->goTos.empty());
  // No page is searched after this point, so becoming active is enough to release the waiting
  // jump.
  searcher->setActive(true);
  EXPECT_EQ(engine->goTos.size(), 1u);
}

TEST_F(EnginePdfTextSearcherTest, NoJumpWhenTheRequestBeganNoNewSearch) {
  searcher->startTextSearch(u"note");
  // Matches appear without beginSearch, so the generation is unchanged and they may belong to an
  // earlier query; jumping to them would be wrong.
  engine->matchList = {matchOn(8)};
  engine->notifyListeners();  // still the previous generation
  EXPECT_TRUE(engine->goTos.empty());
}

TEST_F(EnginePdfTextSearcherTest, StopKeepsTheQueryWhileMatchesRemain) {
  searcher->startTextSearch(u"note");
  engine->beginSearch(7);
  engine->pageSearched({}, 8);
  searcher->stopTextSearch();
  EXPECT_EQ(engine->stops, 1);
  EXPECT_FALSE(searcher->pattern());  // nothing found: nothing to show

  std::optional<TextSearchPattern> seenByListener;
  searcher->addListener([&] { seenByListener = searcher->pattern(); });
  searcher->startTextSearch(u"note");
  engine->beginSearch(1);
  engine->pageSearched({}, 2);
  // Set without a notification, so the searcher has had no chance to jump before the stop.
  engine->matchList = {matchOn(5)};  // found, not yet jumped to
  searcher->stopTextSearch();
  EXPECT_EQ(searcher->pattern(), TextSearchPattern::literal(u"note"));
  // The fake clears its own active pattern in stop() and then notifies, so the searcher must
  // already hold on to the query when its listeners run.
  EXPECT_EQ(seenByListener, TextSearchPattern::literal(u"note"));
  EXPECT_EQ(searcher->matches().size(), 1u);

  engine->notifyListeners();  // a late notification does not jump any more
  EXPECT_TRUE(engine->goTos.empty());

  searcher->resetTextSearch();
  EXPECT_EQ(engine->resets, 1);
  EXPECT_FALSE(searcher->pattern());
}

TEST_F(EnginePdfTextSearcherTest, EmptyQueryClearsWithoutAStartPage) {
  searcher->startTextSearch(u"note");
  // The empty query still goes to the engine, which is what clears the old results.
  searcher->startTextSearch(u"");
  const auto& request = engine->starts.back();
  EXPECT_TRUE(request.pattern.isEmpty());
  EXPECT_FALSE(request.startPageNumber);
  engine->reset();  // what the engine does after its delay
  EXPECT_FALSE(searcher->pattern());
}

TEST_F(EnginePdfTextSearcherTest, ProgressWhileAPageIsBeingSearched) {
  EXPECT_FALSE(searcher->searchProgress());
  searcher->startTextSearch(u"note");
  engine->beginSearch(1);
  EXPECT_EQ(searcher->searchProgress(), 0.0);
  for (int page = 1; page <= 4; ++page) engine->pageSearched({}, page + 1);
  // Four of the fake's ten pages are done: 4 / 10 = 0.4.
  EXPECT_EQ(searcher->searchProgress(), 0.4);
  // Without a page count there is no total to divide by, so no progress is given.
  engine->pages.reset();
  EXPECT_FALSE(searcher->searchProgress());
}

TEST_F(EnginePdfTextSearcherTest, DisposeEndsWaitingJumpsAndTheDelegate) {
  Promise<Unit> other;
  holder->runSerializedNavigation([&] { return other.future(); });
  engine->matchList = {matchOn(1)};
  auto jump = searcher->goToMatchOfIndex(0);

  // The extra shared pointer keeps the searcher, and the engine it owns, alive after the holder
  // lets go, so both can still be examined.
  auto shared = std::shared_ptr<EnginePdfTextSearcher>(std::move(searcher));
  holder->replaceTextSearcher(shared);
  holder->replaceTextSearcher(nullptr);  // the holder ends the replaced searcher
  EXPECT_EQ(engine->disposals, 1);
  ASSERT_TRUE(jump.isDone());
  EXPECT_EQ(jump.get(), -1);
  // Freeing the slot after disposal must not revive the jump, which already ended with -1.
  other.resolve(Unit{});
  EXPECT_TRUE(engine->goTos.empty());
  EXPECT_EQ(shared->goToMatchOfIndex(0).get(), -1);
}

TEST_F(EnginePdfTextSearcherTest, PaintsThroughTheDelegate) {
  engine->matchList = {matchOn(2), matchOn(3)};
  int filled = 0;
  // Of the two matches, the one on page 2 is painted.
  searcher->paintMatches([&](const Rect&, const PdfColor&) { ++filled; }, {0, 0, 300, 400}, 2);
  EXPECT_EQ(filled, 1);
}

}  // namespace
}  // namespace vv
