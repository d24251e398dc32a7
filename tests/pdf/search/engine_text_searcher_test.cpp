/*
 * Drives an EngineTextSearcher through whole searches over small made-up pages and checks its
 * matches, progress, notifications and jumps. A request first waits out the start delay on virtual
 * time, then queues a worker job; running that job extracts and searches its pages, and the UI
 * tasks it posts bring the results back and queue the next job. The fixture's tests move both the
 * clock and the job queue by hand, so they can stop, pause or replace a search while a job is
 * still waiting. The last test runs the same searcher on real worker threads instead.
 */
#include "pdf/engine/search/engine_text_searcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/controllers/search/scheduler_search_host.h"
#include "app/navigation/fake_pdf_viewer.h"
#include "base/manual_scheduler.h"
#include "pdf/search/search_test_support.h"

namespace vv {
namespace {

using std::chrono::milliseconds;
using testing::FakePdfViewer;
using testing::GridTextSource;
using testing::ManualSearchHost;

TextSearchPattern wordPattern(std::u16string word) {
  return {std::move(word), false, true};  // literal, case-insensitive
}

// Pages 1..count; page n holds "note" once when listed in `withNote`.
std::vector<std::u16string> pagesWithNote(int count, std::vector<int> withNote) {
  std::vector<std::u16string> pages;
  for (int n = 1; n <= count; ++n) {
    bool has = std::find(withNote.begin(), withNote.end(), n) != withNote.end();
    // Both texts hold "page" exactly once, so a search for "page" matches on each page, while
    // "note" matches just the listed ones.
    pages.push_back(has ? u"a page with a note\nand more" : u"an empty page\nnothing here");
  }
  return pages;
}

// One entry per match, in the searcher's order, so a page with two matches would appear twice.
std::vector<int> pagesOf(const std::vector<PdfTextMatch>& matches) {
  std::vector<int> pages;
  for (const auto& m : matches) pages.push_back(m.pageNumber);
  return pages;
}

// The searcher is built with references to the viewer and the host, so it is declared after both:
// members are destroyed in reverse order, and the searcher goes first. A test calls open() before
// anything else, since the pointers are null until then.
class EngineTextSearcherTest : public ::testing::Test {
 protected:
  void open(std::vector<std::u16string> pages) {
    source = std::make_shared<GridTextSource>(pages);
    viewer =
        std::make_unique<FakePdfViewer>(std::vector<Size>(pages.size(), GridTextSource::kPageSize));
    searcher = std::make_unique<EngineTextSearcher>(source, *viewer, host);
    // Records the virtual time of each notification, so tests can check both how many came and how
    // far apart they were.
    searcher->addListener([this] { notifications.push_back(host.now()); });
  }
  // Returns with the search begun but no page searched yet: the first job is queued and waits for
  // the host to run it.
  void startAndBegin(std::u16string word, std::optional<int> startPage = 1) {
    searcher->startSearch(wordPattern(std::move(word)), false, startPage);
    host.scheduler.advance(PdfTextSearcher::kStartDelay);
  }

  ManualSearchHost host;
  std::shared_ptr<GridTextSource> source;
  std::unique_ptr<FakePdfViewer> viewer;
  std::unique_ptr<EngineTextSearcher> searcher;
  std::vector<milliseconds> notifications;
};

// The second request at 300 ms restarts the wait, so the search begins at 800 ms, not at 500, and
// the first pattern never gets a search of its own.
TEST_F(EngineTextSearcherTest, StartsOnlyAfterTheDelaySinceTheLastRequest) {
  open(pagesWithNote(3, {2}));
  searcher->startSearch(wordPattern(u"empty"), false, 1);
  // The requested pattern is reported at once, while its search is still waiting for the delay.
  EXPECT_EQ(searcher->activePattern(), wordPattern(u"empty"));
  host.scheduler.advance(milliseconds(300));
  searcher->startSearch(wordPattern(u"note"), false, 1);
  host.scheduler.advance(milliseconds(499));
  EXPECT_FALSE(searcher->isSearching());
  EXPECT_EQ(searcher->searchGeneration(), 0);
  EXPECT_EQ(host.queuedJobs(), 0u);

  host.scheduler.advance(milliseconds(1));
  EXPECT_TRUE(searcher->isSearching());
  EXPECT_EQ(searcher->searchGeneration(), 1);
  EXPECT_EQ(searcher->activePattern(), wordPattern(u"note"));
  host.runAllWorkerJobs();
  EXPECT_FALSE(searcher->isSearching());
  EXPECT_EQ(pagesOf(searcher->matches()), std::vector<int>{2});
  EXPECT_EQ(searcher->pagesSearched(), 3);
  EXPECT_EQ(searcher->activePattern(), wordPattern(u"note"));  // kept for the finished search
}

// Starting at 3 of 5, the pages are visited as 3, 4, 5, 1, 2. Matches are thus found on 4, 1, 2
// but must be listed as 1, 2, 4.
TEST_F(EngineTextSearcherTest, SearchesFromTheStartPageThenWrapsAndKeepsDocumentOrder) {
  open(pagesWithNote(5, {1, 2, 4}));
  startAndBegin(u"note", 3);
  EXPECT_EQ(searcher->pageBeingSearched(), 3);
  // After each job the searcher already names the page it will search next, and nothing once the
  // last page is done.
  std::vector<std::optional<int>> beingSearched;
  while (host.runWorkerJob()) beingSearched.push_back(searcher->pageBeingSearched());
  EXPECT_EQ(source->extracted(), (std::vector<int>{3, 4, 5, 1, 2}));
  EXPECT_EQ(beingSearched, (std::vector<std::optional<int>>{4, 5, 1, 2, std::nullopt}));
  EXPECT_EQ(pagesOf(searcher->matches()), (std::vector<int>{1, 2, 4}));
}

// The match on page 3 is chosen while it is the sole one, at index 0. When page 1's match is
// inserted before it, the index must become 1 so that it still means the same match.
TEST_F(EngineTextSearcherTest, CurrentMatchFollowsInsertionsBeforeIt) {
  open(pagesWithNote(4, {1, 3}));
  startAndBegin(u"note", 3);
  host.runWorkerJob();  // page 3
  ASSERT_EQ(searcher->matches().size(), 1u);
  const PdfTextMatch onPage3 = searcher->matches()[0];
  searcher->goToMatchOfIndex(0);
  host.runAllWorkerJobs();  // pages 4, 1, 2
  ASSERT_EQ(searcher->currentIndex(), 1);
  EXPECT_EQ(searcher->matches()[1], onPage3);
}

// A repeated pattern continues the search it already has: the generation stays 1 and page 4,
// searched before the pause, is not visited again. From the new start page the remaining order is
// 2, 3, 5, 6, 1.
TEST_F(EngineTextSearcherTest, SamePatternOnlyMovesTheStartPage) {
  open(pagesWithNote(6, {5}));
  startAndBegin(u"note", 4);
  searcher->setActive(false);
  host.runAllWorkerJobs();  // page 4, then paused
  startAndBegin(u"note", 2);
  EXPECT_EQ(searcher->searchGeneration(), 1);
  searcher->setActive(true);
  host.runAllWorkerJobs();
  EXPECT_EQ(source->extracted(), (std::vector<int>{4, 2, 3, 5, 6, 1}));

  // Finished: the same request again begins nothing.
  const auto matches = searcher->matches();
  startAndBegin(u"note", 1);
  EXPECT_EQ(searcher->searchGeneration(), 1);
  EXPECT_FALSE(searcher->isSearching());
  EXPECT_EQ(searcher->matches(), matches);
}

// The second search visits all pages again, yet the extraction list does not grow, because the
// searcher keeps the page texts from the first one.
TEST_F(EngineTextSearcherTest, NewPatternBeginsAfreshAndReusesPageTexts) {
  open(pagesWithNote(3, {1, 3}));
  startAndBegin(u"note");
  host.runAllWorkerJobs();
  startAndBegin(u"page");
  EXPECT_EQ(searcher->searchGeneration(), 2);
  EXPECT_TRUE(searcher->matches().empty());
  host.runAllWorkerJobs();
  EXPECT_EQ(pagesOf(searcher->matches()), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(source->extracted(), (std::vector<int>{1, 2, 3}));  // each page extracted once
}

// The old matches stay until the delay has passed, so clearing the query follows the same timing
// as changing it.
TEST_F(EngineTextSearcherTest, EmptyPatternResetsAfterTheDelay) {
  open(pagesWithNote(2, {1}));
  startAndBegin(u"note");
  host.runAllWorkerJobs();
  searcher->goToMatchOfIndex(0);
  searcher->startSearch(TextSearchPattern{}, false, std::nullopt);
  EXPECT_EQ(searcher->matches().size(), 1u);
  host.scheduler.advance(PdfTextSearcher::kStartDelay);
  EXPECT_TRUE(searcher->matches().empty());
  EXPECT_FALSE(searcher->currentIndex());
  EXPECT_FALSE(searcher->activePattern());
  EXPECT_EQ(searcher->pagesSearched(), 0);
}

// With 15 ms per page the first page (10) is done 15 ms after the start, page 30 after 315 ms and
// page 9, the last one searched, after 450 ms. These three must notify at once; other
// notifications have to keep the interval from the one before.
TEST_F(EngineTextSearcherTest, NotifiesAtMilestonesAndOtherwiseAtMostEvery100ms) {
  open(pagesWithNote(30, {}));
  startAndBegin(u"note", 10);
  // Notifications sent up to the start of the search are left out of the pacing check.
  const auto begun = notifications.size();
  std::vector<int> order;
  std::map<int, milliseconds> searchedAt;
  for (int i = 0; i < 30; ++i) {
    host.scheduler.advance(milliseconds(15));
    // Read before the job runs, because afterwards it names the next page, or none after the
    // thirtieth job, when dereferencing it would be undefined.
    const int page = *searcher->pageBeingSearched();
    host.runWorkerJob();
    searchedAt[page] = host.now();
  }
  auto notifiedAt = [&](milliseconds t) {
    return std::find(notifications.begin(), notifications.end(), t) != notifications.end();
  };
  EXPECT_TRUE(notifiedAt(searchedAt[10]));  // first and start page
  EXPECT_TRUE(notifiedAt(searchedAt[30]));  // last page
  EXPECT_TRUE(notifiedAt(searchedAt[9]));   // search finished
  std::vector<milliseconds> paced(notifications.begin() + begun, notifications.end());
  for (size_t i = 1; i < paced.size(); ++i) {
    const bool milestone =
        paced[i] == searchedAt[10] || paced[i] == searchedAt[30] || paced[i] == searchedAt[9];
    if (!milestone) {
      EXPECT_GE(paced[i] - paced[i - 1], PdfTextSearcher::kNotifyInterval);
    }
  }
  // 450 ms at one notification per 100 ms, plus the three milestones, stays well below 15.
  EXPECT_LT(paced.size(), 30u / 2);
}

// Both jobs run at the same virtual moment, so page 2's notification is held back rather than
// lost: it comes 100 ms after page 1's, even though no further page is searched.
TEST_F(EngineTextSearcherTest, SkippedNotificationFollowsWithin100ms) {
  open(pagesWithNote(5, {}));
  startAndBegin(u"note");
  host.runWorkerJob();  // page 1: notified
  host.runWorkerJob();  // page 2: too soon
  const auto count = notifications.size();
  host.scheduler.advance(milliseconds(99));
  EXPECT_EQ(notifications.size(), count);
  host.scheduler.advance(milliseconds(1));
  EXPECT_EQ(notifications.size(), count + 1);
}

// Page 1's job is already queued when the searcher becomes inactive, so it still runs, but no job
// follows it. A paused search counts as searching until it is resumed and finished.
TEST_F(EngineTextSearcherTest, InactiveSearcherPausesAfterThePageInHand) {
  open(pagesWithNote(3, {3}));
  startAndBegin(u"note");
  searcher->setActive(false);
  EXPECT_EQ(host.runAllWorkerJobs(), 1);
  EXPECT_TRUE(searcher->isSearching());
  EXPECT_EQ(searcher->pagesSearched(), 1);
  searcher->setActive(true);
  EXPECT_EQ(host.runAllWorkerJobs(), 2);
  EXPECT_FALSE(searcher->isSearching());
  EXPECT_EQ(pagesOf(searcher->matches()), std::vector<int>{3});
}

TEST_F(EngineTextSearcherTest, StopKeepsMatchesAndDropsThePageInFlight) {
  open(pagesWithNote(3, {1, 2}));
  startAndBegin(u"note");
  host.runWorkerJob();  // page 1
  const auto count = notifications.size();
  // Page 2's job is already queued here. Stopping can't take it back from the host, so its late
  // result has to be ignored when it runs below.
  searcher->stop();
  EXPECT_EQ(notifications.size(), count + 1);
  EXPECT_FALSE(searcher->isSearching());
  EXPECT_FALSE(searcher->activePattern());
  EXPECT_FALSE(searcher->pageBeingSearched());
  host.runAllWorkerJobs();  // page 2 finishes late
  EXPECT_EQ(pagesOf(searcher->matches()), std::vector<int>{1});

  // A pending request is cancelled too; a finished search is left alone.
  searcher->startSearch(wordPattern(u"page"), false, 1);
  searcher->stop();
  // Passing the full delay shows that the request was cancelled, not just postponed: the
  // generation would otherwise become 2.
  host.scheduler.advance(PdfTextSearcher::kStartDelay);
  EXPECT_EQ(searcher->searchGeneration(), 1);
  const auto stopped = notifications.size();
  searcher->stop();
  EXPECT_EQ(notifications.size(), stopped);
}

// Seven pages from page 5 in jobs of three make the jobs 5-6-7, 1-2-3 and 4. Progress and matches
// must come out as they would with one page per job.
TEST_F(EngineTextSearcherTest, AJobOfSeveralPagesHandsBackEachPageInOrder) {
  host.pagesPerJob = 3;
  open(pagesWithNote(7, {2, 6}));
  startAndBegin(u"note", 5);
  EXPECT_EQ(host.queuedJobs(), 1u);
  EXPECT_EQ(searcher->pageBeingSearched(), 5);
  host.runWorkerJob();  // pages 5, 6, 7, each handed back
  EXPECT_EQ(searcher->pagesSearched(), 3);
  EXPECT_EQ(pagesOf(searcher->matches()), std::vector<int>{6});
  EXPECT_EQ(searcher->pageBeingSearched(), 1);

  // Paused: the job in hand finishes, no other starts.
  searcher->setActive(false);
  EXPECT_EQ(host.runAllWorkerJobs(), 1);
  EXPECT_EQ(searcher->pagesSearched(), 6);
  searcher->setActive(true);
  host.runAllWorkerJobs();
  EXPECT_FALSE(searcher->isSearching());
  EXPECT_EQ(source->extracted(), (std::vector<int>{5, 6, 7, 1, 2, 3, 4}));
  EXPECT_EQ(pagesOf(searcher->matches()), (std::vector<int>{2, 6}));
}

// The job is queued before stop() and runs after it, so it must notice the stop itself before it
// extracts its first page.
TEST_F(EngineTextSearcherTest, AStoppedSearchSkipsTheRestOfTheJobInHand) {
  host.pagesPerJob = 4;
  open(pagesWithNote(8, {1, 2, 3, 4}));
  startAndBegin(u"note");
  searcher->stop();
  host.runAllWorkerJobs();
  EXPECT_TRUE(source->extracted().empty());
  EXPECT_TRUE(searcher->matches().empty());

  // A new search while a job runs: the old job's pages are neither searched further nor kept.
  startAndBegin(u"note");
  const size_t before = source->extracted().size();
  startAndBegin(u"page");
  host.runAllWorkerJobs();
  EXPECT_EQ(source->extracted().size(), before + 8);  // only the new search's pages
  EXPECT_EQ(searcher->activePattern(), wordPattern(u"page"));
}

// Page 2's job is still queued at the reset, and its result must not bring anything back. The
// generation stays at 1, so it keeps counting searches across resets.
TEST_F(EngineTextSearcherTest, ResetClearsEverythingButTheGeneration) {
  open(pagesWithNote(3, {1}));
  startAndBegin(u"note");
  host.runWorkerJob();
  searcher->goToMatchOfIndex(0);
  searcher->reset();
  EXPECT_TRUE(searcher->matches().empty());
  EXPECT_FALSE(searcher->currentIndex());
  EXPECT_FALSE(searcher->hasMatches());
  EXPECT_FALSE(searcher->isSearching());
  EXPECT_EQ(searcher->pagesSearched(), 0);
  EXPECT_FALSE(searcher->activePattern());
  EXPECT_EQ(searcher->searchGeneration(), 1);
  host.runAllWorkerJobs();
  EXPECT_TRUE(searcher->matches().empty());
}

// Extracting page 2 throws. The search must carry on to page 3 and still count page 2, or it would
// never reach its end.
TEST_F(EngineTextSearcherTest, UnreadablePageCountsAsSearchedWithoutMatches) {
  open(pagesWithNote(3, {1, 2, 3}));
  source->failPage(2);
  startAndBegin(u"note");
  host.runAllWorkerJobs();
  EXPECT_FALSE(searcher->isSearching());
  EXPECT_EQ(searcher->pagesSearched(), 3);
  EXPECT_EQ(pagesOf(searcher->matches()), (std::vector<int>{1, 3}));
}

TEST_F(EngineTextSearcherTest, GoToMatchShowsItAndCompletesWithTheIndex) {
  std::vector<std::u16string> pages = pagesWithNote(3, {});
  for (int line = 0; line < 40; ++line) pages[2] += u"filler line\n";
  pages[2] += u"the note at the bottom";
  open(pages);
  viewer->setViewSize({800, 300});
  startAndBegin(u"note");
  host.runAllWorkerJobs();
  ASSERT_EQ(searcher->matches().size(), 1u);

  auto done = searcher->goToMatchOfIndex(0);
  ASSERT_TRUE(done.isDone());
  EXPECT_EQ(done.get(), 0);
  EXPECT_EQ(searcher->currentIndex(), 0);
  ASSERT_EQ(viewer->destinations.size(), 1u);
  EXPECT_EQ(viewer->destinations[0].pageNumber, 3);
  const Rect page = *viewer->pageRect(3);
  const Rect box = searcher->matches()[0].rects.at(0);
  // Match rectangles are in page units, while the viewer lays pages out at its own size, so the
  // box is scaled and moved by the page's place before the two are compared.
  const double scale = page.width / GridTextSource::kPageSize.width;
  const Rect shown{page.x + box.x * scale, page.y + box.y * scale, box.width * scale,
                   box.height * scale};
  EXPECT_TRUE(viewer->visibleRect().overlaps(shown));

  // With one match, -1 and 1 lie just outside the range on either side; both are refused and leave
  // the current match alone.
  for (int index : {-1, 1}) EXPECT_EQ(searcher->goToMatchOfIndex(index).get(), -1);
  EXPECT_EQ(searcher->currentIndex(), 0);
}

// The match is on page 2, which the viewer can't go to, so the index is valid but the jump fails.
TEST_F(EngineTextSearcherTest, GoToMatchCompletesWithMinusOneWhenTheViewerFails) {
  open(pagesWithNote(2, {2}));
  viewer->setPageSizes({GridTextSource::kPageSize});  // the viewer knows one page only
  startAndBegin(u"note");
  host.runAllWorkerJobs();
  EXPECT_EQ(searcher->goToMatchOfIndex(0).get(), -1);
}

// Searching from page 3 finds page 4's match first and jumps to it. Page 2's match comes later and
// moves its index from 0 to 1, but must not cause a second jump.
TEST_F(EngineTextSearcherTest, GoToFirstMatchByItself) {
  open(pagesWithNote(4, {2, 4}));
  searcher->startSearch(wordPattern(u"note"), true, 3);
  host.scheduler.advance(PdfTextSearcher::kStartDelay);
  host.runAllWorkerJobs();
  ASSERT_EQ(searcher->currentIndex(), 1);
  EXPECT_EQ(searcher->matches()[1].pageNumber, 4);
  EXPECT_EQ(viewer->destinations.size(), 1u);
}

// "note" starts at column 4, so its box begins at x = 50 + 4 * 6 = 74, y = 50. Halved and moved by
// the page's corner, the fill is at (137, 225), 12 wide and 5 high. The second match is the one
// inside "notes", and being the current match it takes the other colour.
TEST_F(EngineTextSearcherTest, PaintsMatchesOfAPageIntoItsRectangle) {
  open({u"one note, two notes", u"no match"});
  startAndBegin(u"note");
  host.runAllWorkerJobs();
  searcher->goToMatchOfIndex(1);
  std::vector<std::pair<Rect, PdfColor>> filled;
  auto sink = [&](const Rect& r, const PdfColor& c) { filled.emplace_back(r, c); };
  const Rect pageRect{100, 200, 300, 400};  // half the page's size
  searcher->paintPageMatches(1, pageRect, sink);
  ASSERT_EQ(filled.size(), 2u);
  const Rect first = GridTextSource::boxAt(0, 4);
  EXPECT_EQ(filled[0].first,
            (Rect{100 + first.x / 2, 200 + first.y / 2, 4 * first.width / 2, first.height / 2}));
  EXPECT_EQ(filled[0].second, PdfTextSearcher::kMatchColor);
  EXPECT_EQ(filled[1].second, PdfTextSearcher::kCurrentMatchColor);
  EXPECT_EQ(filled[0].second.alpha, 127);

  filled.clear();
  searcher->paintPageMatches(2, pageRect, sink);
  EXPECT_TRUE(filled.empty());
}

TEST_F(EngineTextSearcherTest, DisposedSearcherIsSilentAndDropsLateResults) {
  open(pagesWithNote(2, {1}));
  startAndBegin(u"note");
  const auto count = notifications.size();
  searcher->dispose();
  host.runAllWorkerJobs();
  // Lets enough time pass for a delayed notification to show up if one were still pending.
  host.scheduler.advance(milliseconds(1000));
  EXPECT_EQ(notifications.size(), count);
  EXPECT_TRUE(searcher->matches().empty());
  EXPECT_EQ(searcher->goToMatchOfIndex(0).get(), -1);
  // This resets the unique_ptr and so destroys the searcher, unlike searcher->reset(), which
  // clears a search.
  searcher.reset();
  host.runAllWorkerJobs();
}

// Worker threads make the timing real, so this test checks just the end result. The upper-case
// query also matches the lower-case text, since the pattern ignores case.
TEST(EngineTextSearcherOnWorkers, SearchesOnRealWorkerThreads) {
  ManualScheduler scheduler;
  SchedulerSearchHost host(scheduler);
  auto source = std::make_shared<GridTextSource>(pagesWithNote(20, {3, 17}));
  FakePdfViewer viewer(std::vector<Size>(20, GridTextSource::kPageSize));
  EngineTextSearcher searcher(source, viewer, host);
  searcher.startSearch(wordPattern(u"NOTE"), false, 5);
  scheduler.advance(PdfTextSearcher::kStartDelay);
  ASSERT_TRUE(scheduler.runUntil([&] { return !searcher.isSearching(); }));
  EXPECT_EQ(pagesOf(searcher.matches()), (std::vector<int>{3, 17}));
  EXPECT_EQ(searcher.pagesSearched(), 20);
}

}  // namespace
}  // namespace vv
