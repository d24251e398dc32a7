/*
 * Connects a typed query to the engine's search and to jumps of the viewer. Starting a search
 * records the start page and the expected search generation; delegate notifications then pick the
 * first match to show. Jumps, automatic or requested, wait for an idle viewer, look their match up
 * again and run as a serialised navigation. Disposal releases the waiting jumps and clears a
 * shared flag that continuations check, since they can outlive the searcher.
 */
#include "app/controllers/search/engine_pdf_text_searcher.h"

#include <algorithm>

#include "app/controllers/search/pdf_search_pattern.h"

namespace vv {

EnginePdfTextSearcher::EnginePdfTextSearcher(std::unique_ptr<PdfTextSearcher> delegate,
                                             PdfViewerControllerHolding& holder,
                                             FrameWaiter waitForFrame)
    : _delegate(std::move(delegate)), _holder(holder), waitForFrame_(std::move(waitForFrame)) {
  delegateConnection_ = _delegate->addListener([this] { _handleDelegateChanged(); });
}

EnginePdfTextSearcher::~EnginePdfTextSearcher() {
  dispose();
}

std::optional<double> EnginePdfTextSearcher::searchProgress() const {
  const auto pageCount = _delegate->pageCount();
  if (!pageCount || *pageCount <= 0 || !_delegate->pageBeingSearched()) return std::nullopt;
  // The cast keeps the fraction: 3 pages searched of 12 gives 0.25.
  return static_cast<double>(_delegate->pagesSearched()) / *pageCount;
}

std::optional<TextSearchPattern> EnginePdfTextSearcher::pattern() const {
  if (const auto& active = _delegate->activePattern()) {
    // The active pattern is the tolerant one built for matching, so the typed text is shown in its
    // place. Once no pattern is active, the one kept by a stop is shown only as long as matches
    // remain.
    return _query ? TextSearchPattern::literal(*_query) : *active;
  }
  return _delegate->matches().empty() ? std::nullopt : _stoppedPattern;
}

void EnginePdfTextSearcher::startTextSearch(const std::u16string& text) {
  if (_disposed) return;
  _stoppedPattern.reset();
  _query = text.empty() ? std::nullopt : std::optional(text);
  // _pageBeingRead still sees the previous search's start page here, because the assignment
  // happens after the call.
  _startPageNumber = text.empty() ? std::nullopt : _pageBeingRead();
  _awaitingFirstMatch = true;
  // Set before startSearch, so notifications of the new search are recognised and those of an
  // older generation are ignored.
  _expectedGeneration = _delegate->searchGeneration() + 1;
  _delegate->startSearch(text.empty() ? TextSearchPattern::literal(text) : pdfSearchPattern(text),
                         false, _startPageNumber);
  // Views show the new query before any result arrives.
  _delegate->notifyListeners();
}

void EnginePdfTextSearcher::stopTextSearch() {
  if (_disposed) return;
  const auto shown = pattern();
  const bool hadActivePattern = _delegate->activePattern().has_value();
  _awaitingFirstMatch = false;
  _expectedGeneration.reset();
  // Kept before stopping, so that listeners of the stop already see the query.
  if (hadActivePattern) _stoppedPattern = shown;
  _delegate->stop();
  // If the delegate still has an active pattern after the stop, pattern() answers from that and
  // the kept copy is dropped.
  if (_delegate->activePattern()) _stoppedPattern.reset();
}

void EnginePdfTextSearcher::resetTextSearch() {
  if (_disposed) return;
  _stoppedPattern.reset();
  _query.reset();
  _startPageNumber.reset();
  _expectedGeneration.reset();
  _awaitingFirstMatch = false;
  _delegate->reset();
}

// Gives the page a new search starts from, or none while the viewer is not ready. Example: a
// search begun on page 12 shows its match, but the viewer now reports page 13; typing another
// letter starts from 12 again. Once that match is scrolled out of view, 13 is used.
std::optional<int> EnginePdfTextSearcher::_pageBeingRead() const {
  const PdfViewerController& viewer = _holder.controller();
  if (!viewer.isReady()) return std::nullopt;
  const auto current = viewer.pageNumber();
  if (!current) return std::nullopt;
  if (!_startPageNumber) return current;
  // Refining a query while its jump is still on screen keeps the search where it started, even
  // when the viewer's current page has moved to a neighbour.
  const auto index = _delegate->currentIndex();
  const auto& matches = _delegate->matches();
  if (_delegate->hasMatches() && *index >= 0 && *index < static_cast<int>(matches.size()) &&
      _showsMatch(matches[*index])) {
    return _startPageNumber;
  }
  return current;
}

bool EnginePdfTextSearcher::_showsMatch(const PdfTextMatch& match) const {
  const PdfViewerController& viewer = _holder.controller();
  const int pageIndex = match.pageNumber - 1;
  const auto& sizes = viewer.pageSizes();
  const auto& layout = viewer.pageRects();
  if (pageIndex < 0 || pageIndex >= viewer.pageCount() ||
      pageIndex >= static_cast<int>(layout.size()) || pageIndex >= static_cast<int>(sizes.size()))
    return false;
  const Rect& page = layout[pageIndex];
  const Size& size = sizes[pageIndex];
  if (size.isEmpty()) return false;
  // Match boxes are in page units and are scaled to the laid-out page: a page 600 wide laid out
  // 300 wide at x 20 puts a box at x 100 at 20 + 100 * 0.5 = 70.
  const double sx = page.width / size.width, sy = page.height / size.height;
  const Rect visible = viewer.visibleRect();
  return std::any_of(match.rects.begin(), match.rects.end(), [&](const Rect& r) {
    const Rect shown{page.x + r.x * sx, page.y + r.y * sy, r.width * sx, r.height * sy};
    // Strict comparisons: a box that merely touches the visible edge does not count as shown.
    return visible.right() > shown.left() && shown.right() > visible.left() &&
           visible.bottom() > shown.top() && shown.bottom() > visible.top();
  });
}

// Chooses the automatic jump of a new search. While the delegate is inactive the request stays
// pending, so a later notification can still serve it.
void EnginePdfTextSearcher::_handleDelegateChanged() {
  if (!_awaitingFirstMatch || _delegate->searchGeneration() != _expectedGeneration ||
      !_delegate->isActive())
    return;
  const int start = _startPageNumber.value_or(1);
  const auto& matches = _delegate->matches();
  auto found = std::find_if(matches.begin(), matches.end(),
                            [start](const PdfTextMatch& m) { return m.pageNumber >= start; });
  if (found == matches.end()) {
    const auto searching = _delegate->pageBeingSearched();
    // A match before the start page is taken only when nothing can follow at or after it. With
    // start 10 and a match on page 3, searching page 12 keeps waiting; searching page 2 means the
    // search has wrapped, so page 3 is used.
    const bool wrappedOrDone = !_delegate->isSearching() || !searching || *searching < start;
    if (!wrappedOrDone || matches.empty()) return;
    found = matches.begin();
  }
  // Cleared before the jump, so further notifications of this search do not jump again.
  _awaitingFirstMatch = false;
  _navigateToMatch(*found);
}

Future<int> EnginePdfTextSearcher::goToMatchOfIndex(int index) {
  if (_disposed || index < 0 || index >= static_cast<int>(_delegate->matches().size()))
    return Future<int>::ready(-1);
  return _navigateToMatch(_delegate->matches()[index]);
}

Future<int> EnginePdfTextSearcher::goToNextMatch() {
  const auto current = _delegate->currentIndex();
  // There is no wrap-around: past the last match the index equals the list size and is refused
  // with -1.
  return goToMatchOfIndex(current ? *current + 1 : 0);
}

Future<int> EnginePdfTextSearcher::goToPrevMatch() {
  const auto current = _delegate->currentIndex();
  return goToMatchOfIndex(current ? *current - 1
                                  : static_cast<int>(_delegate->matches().size()) - 1);
}

// Takes the match by value and finds its index only when the viewer is idle, because matches added
// meanwhile can shift it: index 4 becomes 6 when two earlier ones are inserted.
Future<int> EnginePdfTextSearcher::_navigateToMatch(PdfTextMatch match) {
  Promise<int> done;
  navigationIdle().then([this, alive = alive_, done, match = std::move(match)](bool idle) {
    if (!idle || !*alive) {
      done.resolve(-1);
      return;
    }
    // Another navigation may have started in between.
    if (_holder.navigationInFlight()) {
      // Several waiters are released by one notification; the first may start a navigation, so the
      // others must wait again or their request would be dropped.
      _navigateToMatch(match).then([done](int result) { done.resolve(result); });
      return;
    }
    const auto& matches = _delegate->matches();
    const auto it = std::find(matches.begin(), matches.end(), match);
    if (it == matches.end()) {
      done.resolve(-1);
      return;
    }
    const int index = static_cast<int>(it - matches.begin());
    // The serialised run reports only whether it ran, so the index travels in this shared value; a
    // dropped or failed run leaves or yields -1.
    auto result = std::make_shared<int>(-1);
    // Captured apart from the searcher, so the settled notification after the frame wait needs no
    // access to a searcher that may be gone.
    PdfViewerControllerHolding& holder = _holder;
    Future<bool> ran = holder.runSerializedNavigation([this, alive, index, result, &holder] {
      return _delegate->goToMatchOfIndex(index).chain([this, alive, result, &holder](int shown) {
        *result = shown;
        if (shown < 0 || !*alive) return readyUnit();
        return _layoutAfterJump().chain([&holder](const Unit&) {
          holder.notifyPageSettled();
          return readyUnit();
        });
      });
    });
    ran.whenDone(
        [done, result](const Future<bool>& f) { done.resolve(f.hasError() ? -1 : *result); });
  });
  return done.future();
}

Future<bool> EnginePdfTextSearcher::navigationIdle() {
  if (_disposed) return Future<bool>::ready(false);
  if (!_holder.navigationInFlight()) return Future<bool>::ready(true);
  Promise<bool> idle;
  idleWaiters_.push_back(idle);
  // One connection serves all waiters.
  if (!inFlightConnection_.connected()) {
    inFlightConnection_ = _holder.navigationInFlightChanged().addListener([this] {
      if (!_holder.navigationInFlight()) releaseIdleWaiters(true);
    });
  }
  return idle.future();
}

void EnginePdfTextSearcher::releaseIdleWaiters(bool idle) {
  inFlightConnection_.disconnect();
  // The list is moved out before resolving, since a resolved waiter may call navigationIdle and
  // append a new one during the loop.
  auto waiters = std::move(idleWaiters_);
  idleWaiters_.clear();
  for (auto& waiter : waiters) waiter.resolve(idle);
}

Future<Unit> EnginePdfTextSearcher::_layoutAfterJump() {
  return waitForFrame_ ? waitForFrame_() : readyUnit();
}

void EnginePdfTextSearcher::paintMatches(const PdfMatchPaintSink& canvas, const Rect& pageRect,
                                         int pageNumber) const {
  if (!_disposed) _delegate->paintPageMatches(pageNumber, pageRect, canvas);
}

void EnginePdfTextSearcher::dispose() {
  // The destructor calls this too, so a second call must do nothing.
  if (_disposed) return;
  _disposed = true;
  *alive_ = false;
  // Disconnected before the delegate is disposed, so its last changes cannot start a jump.
  delegateConnection_.disconnect();
  releaseIdleWaiters(false);
  _delegate->dispose();
}

}  // namespace vv
