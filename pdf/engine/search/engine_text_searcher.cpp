/*
 * Searches a document's pages for a pattern in the background and keeps the matches sorted by page
 * as results arrive. A request first waits out a delay; begin then clears the old results and
 * searchNextPage hands a batch of pages to a worker. The worker posts each page back to
 * pageSearched on the UI thread, which merges it and asks for the next batch when none of this one
 * is left. Replacing or stopping a search raises a token, so that late results of the older one
 * are ignored.
 */
#include "pdf/engine/search/engine_text_searcher.h"

#include <algorithm>
#include <exception>

#include "pdf/engine/search/page_matches.h"

namespace vv {
namespace {

// Room left above a match (and beside it, when the view must move sideways), in points.
constexpr double kScrollMargin = 36.0;

// Compares a match with a bare page number in both directions, because equal_range needs both. The
// binary searches rely on matches_ staying sorted by page.
struct ByPage {
  bool operator()(const PdfTextMatch& m, int page) const { return m.pageNumber < page; }
  bool operator()(int page, const PdfTextMatch& m) const { return page < m.pageNumber; }
};

}  // namespace

EngineTextSearcher::EngineTextSearcher(std::shared_ptr<PdfTextSource> source,
                                       PdfViewerController& viewer, PdfTextSearchHost& host)
    : source_(std::move(source)), viewer_(viewer), host_(host) {}

EngineTextSearcher::~EngineTextSearcher() {
  dispose();
}

std::optional<int> EngineTextSearcher::pageCount() const {
  if (!source_) return std::nullopt;
  return source_->pageCount();
}

int EngineTextSearcher::pageCountOrZero() const {
  return pageCount().value_or(0);
}

// Going inactive lets the job in hand finish and be merged but starts no further one; becoming
// active again goes on with the next page not taken.
void EngineTextSearcher::setActive(bool active) {
  if (disposed_ || active == active_) return;
  active_ = active;
  if (active_) searchNextPage();
  notifyNow();
}

void EngineTextSearcher::startSearch(TextSearchPattern pattern, bool goToFirstMatch,
                                     std::optional<int> startPageNumber) {
  if (disposed_) return;
  if (cancelStart_) cancelStart_();
  activePattern_ = pattern;
  pendingRequest_ = Request{std::move(pattern), goToFirstMatch, startPageNumber};
  cancelStart_ = host_.postDelayed(kStartDelay, [this, alive = alive_] {
    if (!*alive || !pendingRequest_) return;
    cancelStart_ = nullptr;
    Request request = std::move(*pendingRequest_);
    pendingRequest_.reset();
    begin(std::move(request));
  });
}

void EngineTextSearcher::begin(Request request) {
  if (request.pattern.isEmpty()) {
    reset();
    return;
  }
  if (searchedPattern_ && *searchedPattern_ == request.pattern) {
    // The same search again: it goes on (or stays finished); only later pages follow the new start.
    activePattern_ = searchedPattern_;
    if (request.startPageNumber) order_.moveStart(*request.startPageNumber);
    return;
  }

  dropWorkInFlight();
  ++generation_;
  matches_.clear();
  currentIndex_.reset();
  pagesSearched_ = 0;
  pageBeingSearched_.reset();
  searchedPattern_ = activePattern_ = request.pattern;
  goToFirstMatch_ = request.goToFirstMatch;
  try {
    compiled_ = std::make_shared<const CompiledTextPattern>(request.pattern);
  } catch (const std::exception&) {
    compiled_.reset();  // a pattern that cannot match anything
  }
  order_.begin(pageCountOrZero(), request.startPageNumber.value_or(1));
  searching_ = compiled_ && pageCountOrZero() > 0;
  searchNextPage();
  notifyNow();
}

void EngineTextSearcher::cancelWork() {
  if (cancelStart_) cancelStart_();
  cancelStart_ = nullptr;
  pendingRequest_.reset();
  dropWorkInFlight();
  searching_ = false;
  pageBeingSearched_.reset();
  goToFirstMatch_ = false;
}

// Keeps the matches found so far. Clearing searchedPattern_ makes a later search for the same
// pattern start over, where begin would otherwise take it for one still going. A search that has
// finished keeps its pattern.
void EngineTextSearcher::stop() {
  if (disposed_ || (!searching_ && !pendingRequest_)) return;
  cancelWork();
  activePattern_.reset();
  searchedPattern_.reset();
  notifyNow();
}

void EngineTextSearcher::reset() {
  if (disposed_) return;
  cancelWork();
  matches_.clear();
  currentIndex_.reset();
  pagesSearched_ = 0;
  activePattern_.reset();
  searchedPattern_.reset();
  notifyNow();
}

// Makes work stale in two places: the worker reads liveToken_ before each page and quits, and a
// page already matched or posted fails the token test in pageSearched. The first saves effort; the
// second keeps old matches out.
void EngineTextSearcher::dropWorkInFlight() {
  ++token_;
  liveToken_->store(token_);
  pagesInFlight_.clear();
}

void EngineTextSearcher::searchNextPage() {
  if (!searching_ || !active_ || !pagesInFlight_.empty()) return;
  std::vector<int> pages;
  const int batch = std::max(1, host_.pagesPerWorkerJob());
  while (static_cast<int>(pages.size()) < batch) {
    auto next = order_.takeNext();
    if (!next) break;
    pages.push_back(*next);
  }
  if (pages.empty()) return;
  pageBeingSearched_ = pages.front();
  pagesInFlight_.assign(pages.begin(), pages.end());
  // The job holds shared references to the source, cache and pattern, so they stay valid when
  // another search replaces compiled_. The searcher itself is touched only in the posted task,
  // after the check of alive.
  host_.runOnWorker([source = source_, cache = cache_, pattern = compiled_, host = &host_,
                     alive = alive_, token = token_, liveToken = liveToken_,
                     pages = std::move(pages), this] {
    for (int page : pages) {
      if (liveToken->load() != token) return;  // replaced or stopped: the rest is not wanted
      // Stays empty when the page throws and is posted all the same, so the page still counts and
      // the search can reach its end.
      std::vector<PdfTextMatch> found;
      try {
        auto text = cache->find(page);
        if (!text) text = cache->insert(page, source->pageText(page));
        found = findPageMatches(page, *text, *pattern);
      } catch (const std::exception&) {
        // A page that cannot be read has nothing to find; a later search tries it again.
      }
      host->postToUi([this, alive, token, page, found = std::move(found)]() mutable {
        if (*alive) pageSearched(token, page, std::move(found));
      });
    }
  });
}

void EngineTextSearcher::pageSearched(uint64_t token, int pageNumber,
                                      std::vector<PdfTextMatch> found) {
  if (token != token_ || pagesInFlight_.empty() || pagesInFlight_.front() != pageNumber) return;
  pagesInFlight_.pop_front();
  if (!pagesInFlight_.empty()) pageBeingSearched_ = pagesInFlight_.front();
  ++pagesSearched_;

  // This page has no matches in the list yet, so the search lands on the first match of a later
  // page. With matches on pages 3, 3 and 7 and two found on page 5, insertedAt is 2; a current
  // index of 2, on page 7, becomes 4 and still names the same match.
  auto at = std::upper_bound(matches_.begin(), matches_.end(), pageNumber, ByPage{});
  const int insertedAt = static_cast<int>(at - matches_.begin());
  const int count = static_cast<int>(found.size());
  matches_.insert(at, std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
  if (currentIndex_ && *currentIndex_ >= insertedAt) *currentIndex_ += count;

  if (pagesSearched_ >= pageCountOrZero()) {
    finish();
  } else {
    searchNextPage();
  }
  // The first match is the first in visiting order, which begins at the start page, so it need not
  // be the lowest in the document. A match already chosen is not replaced.
  if (goToFirstMatch_ && count > 0 && !currentIndex_) {
    goToFirstMatch_ = false;
    goToMatchOfIndex(insertedAt);
  }
  notifyProgress(pageNumber);
}

void EngineTextSearcher::finish() {
  searching_ = false;
  pageBeingSearched_.reset();
}

// Notifies at once for a milestone or when kNotifyInterval has passed; otherwise one timer covers
// the time left and later pages share it. With the last notify at 1000 ms and a page at 1030 ms,
// the timer waits the interval less 30 ms.
void EngineTextSearcher::notifyProgress(int pageNumber) {
  const auto now = host_.now();
  const bool milestone = !searching_ || pagesSearched_ == 1 || pageNumber == order_.startPage() ||
                         pageNumber == pageCountOrZero();
  if (milestone || !lastNotify_ || now - *lastNotify_ >= kNotifyInterval) {
    notifyNow();
    return;
  }
  if (cancelTrailingNotify_) return;
  cancelTrailingNotify_ =
      host_.postDelayed(*lastNotify_ + kNotifyInterval - now, [this, alive = alive_] {
        if (!*alive) return;
        cancelTrailingNotify_ = nullptr;
        notifyNow();
      });
}

void EngineTextSearcher::notifyNow() {
  if (cancelTrailingNotify_) cancelTrailingNotify_();
  cancelTrailingNotify_ = nullptr;
  lastNotify_ = host_.now();
  notifyListeners();
}

// Resolves to the index when the viewer's move ends without an error, whatever the move's own
// result, and to -1 for an index out of range or a failure. The match stays current even if the
// move fails.
Future<int> EngineTextSearcher::goToMatchOfIndex(int index) {
  if (disposed_ || index < 0 || index >= static_cast<int>(matches_.size()))
    return Future<int>::ready(-1);
  currentIndex_ = index;
  const PdfDestination destination = destinationOf(matches_[index]);
  notifyNow();
  Future<bool> moved;
  try {
    moved = viewer_.goToDest(destination);
  } catch (const std::exception&) {
    return Future<int>::ready(-1);
  }
  Promise<int> done;
  moved.whenDone([done, index](const Future<bool>& f) { done.resolve(f.hasError() ? -1 : index); });
  return done.future();
}

// On a page 800 high, a box whose top is at 100 gives 800 - 100 + 36 = 736; one at 20 would give
// 816 and is capped at 800. The left stays unset while the match lies within the visible width, so
// it is passed on only when the view must move sideways.
PdfDestination EngineTextSearcher::destinationOf(const PdfTextMatch& match) const {
  const int page = match.pageNumber;
  const Size size = source_->pageSize(page);
  if (match.rects.empty() || size.isEmpty()) return PdfDestination::xyz(page, {}, {});
  const Rect& first = match.rects.front();
  // The page's user space grows upwards from the bottom; the text's boxes grow downwards.
  const double top = std::min(size.height, size.height - first.top() + kScrollMargin);
  std::optional<double> left;
  auto pageRect = viewer_.pageRect(page);
  if (pageRect && !pageRect->isEmpty()) {
    const double scale = pageRect->width / size.width;
    const double matchLeft = pageRect->left() + first.left() * scale;
    const double matchRight = pageRect->left() + first.right() * scale;
    const Rect visible = viewer_.visibleRect();
    if (matchLeft < visible.left() || matchRight > visible.right())
      left = std::max(0.0, first.left() - kScrollMargin);
  }
  return PdfDestination::xyz(page, left, top);
}

void EngineTextSearcher::paintPageMatches(int pageNumber, const Rect& pageRect,
                                          const PdfMatchPaintSink& fill) const {
  if (!source_ || !fill) return;
  auto [first, last] = std::equal_range(matches_.begin(), matches_.end(), pageNumber, ByPage{});
  if (first == last) return;
  const Size size = source_->pageSize(pageNumber);
  if (size.isEmpty()) return;
  const double sx = pageRect.width / size.width;
  const double sy = pageRect.height / size.height;
  for (auto it = first; it != last; ++it) {
    const bool current = currentIndex_ && *currentIndex_ == it - matches_.begin();
    for (const Rect& r : it->rects) {
      fill({pageRect.x + r.x * sx, pageRect.y + r.y * sy, r.width * sx, r.height * sy},
           current ? kCurrentMatchColor : kMatchColor);
    }
  }
}

// Clearing alive_ turns tasks already posted into no-ops, as they check it before using the
// searcher. A second call, such as the destructor's, returns at once.
void EngineTextSearcher::dispose() {
  if (disposed_) return;
  cancelWork();
  if (cancelTrailingNotify_) cancelTrailingNotify_();
  cancelTrailingNotify_ = nullptr;
  disposed_ = true;
  *alive_ = false;
  disconnectListeners();
}

std::unique_ptr<PdfTextSearcher> makeEngineTextSearcher(std::shared_ptr<PdfTextSource> source,
                                                        PdfViewerController& viewer,
                                                        PdfTextSearchHost& host) {
  return std::make_unique<EngineTextSearcher>(std::move(source), viewer, host);
}

}  // namespace vv
