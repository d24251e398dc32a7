#pragma once
// The engine's text searcher of one open document: searches the page texts for a pattern, page by
// page off the UI thread, keeps the matches in document order, tracks a current match, moves the
// viewer to a match and paints the matches of a page. Everything here is used on the UI thread;
// listeners run there too.

#include <sigc++/sigc++.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/future.h"
#include "base/geometry.h"

namespace vv {

class PdfTextSource;
class PdfViewerController;

// What to look for: a literal text or a regular expression in ICU syntax. Two patterns are the
// same search when source and flags are equal.
struct TextSearchPattern {
  std::u16string source;
  bool isRegex = false;
  bool caseInsensitive = false;

  bool isEmpty() const { return source.empty(); }
  bool operator==(const TextSearchPattern&) const = default;

  static TextSearchPattern literal(std::u16string text) { return {std::move(text), false, false}; }
  static TextSearchPattern regex(std::u16string source, bool caseInsensitive) {
    return {std::move(source), true, caseInsensitive};
  }
};

// One occurrence of the pattern. Offsets are UTF-16 code units of the page text, end exclusive.
struct PdfTextMatch {
  int pageNumber = 1;  // from 1
  int start = 0;
  int end = 0;
  // The page text from up to `kContextLength` code units before `start` to up to as many after
  // `end`, never beyond the page text; `contextStart` is where it begins in the page text.
  std::u16string context;
  int contextStart = 0;
  // The match's boxes, one per line it spans, in the page text's space (points from the page's
  // top-left corner, y downwards).
  std::vector<Rect> rects;

  bool operator==(const PdfTextMatch&) const = default;
};

struct PdfColor {
  uint8_t red = 0, green = 0, blue = 0, alpha = 255;
  bool operator==(const PdfColor&) const = default;
};

// Receives the filled rectangles of `paintPageMatches`, in the coordinates of the page rectangle
// that was passed in.
using PdfMatchPaintSink = std::function<void(const Rect& rect, const PdfColor& color)>;

class PdfTextSearcher {
 public:
  // Code units of page text kept on each side of a match.
  static constexpr int kContextLength = 81;
  // A start request runs only this long after the last one.
  static constexpr std::chrono::milliseconds kStartDelay{500};
  // Least time between two progress notifications (first, start and last page excepted).
  static constexpr std::chrono::milliseconds kNotifyInterval{100};
  static constexpr PdfColor kMatchColor{0xFF, 0xEB, 0x3B, 127};         // translucent yellow
  static constexpr PdfColor kCurrentMatchColor{0xFF, 0x98, 0x00, 127};  // translucent orange

  virtual ~PdfTextSearcher() = default;

  // Listeners run after new matches, progress, a change of the current match, the active flag,
  // stop and reset, in the order they were added. Keep the connection to remove one.
  sigc::connection addListener(sigc::slot<void()> listener) { return changed_.connect(listener); }
  void notifyListeners() { changed_.emit(); }

  // Matches in page order and, within a page, by start offset. Grows as pages are searched.
  virtual const std::vector<PdfTextMatch>& matches() const = 0;
  // Index into `matches`, or none.
  virtual std::optional<int> currentIndex() const = 0;
  bool hasMatches() const { return currentIndex().has_value() && !matches().empty(); }

  virtual bool isSearching() const = 0;
  // The page (from 1) being searched; none before the first page and once the search ended.
  virtual std::optional<int> pageBeingSearched() const = 0;
  virtual int pagesSearched() const = 0;
  virtual std::optional<int> pageCount() const = 0;
  // Increases each time a search actually begins (not on requests that are replaced or repeat
  // the active pattern).
  virtual int searchGeneration() const = 0;
  // The pattern of the pending or present search; none when none was asked for or after stop and
  // reset.
  virtual const std::optional<TextSearchPattern>& activePattern() const = 0;

  // While inactive a running search pauses after the page in hand and resumes on reactivation.
  virtual bool isActive() const = 0;
  virtual void setActive(bool active) = 0;

  // Asks for a search that begins `kStartDelay` after the last request. The empty pattern resets;
  // the active pattern again only moves the start page. Pages run from `startPageNumber` (or the
  // first page) to the last, then from the first up to the start page. With `goToFirstMatch` the
  // viewer moves to the first match found.
  virtual void startSearch(TextSearchPattern pattern, bool goToFirstMatch,
                           std::optional<int> startPageNumber) = 0;
  // Cancels a running or pending search and forgets its pattern; the matches found so far stay.
  virtual void stop() = 0;
  // Cancels any search and clears matches, current match, progress and pattern.
  virtual void reset() = 0;
  // Makes the match current and scrolls the viewer to it. Completes with the index, or -1 when
  // the index is out of range or the viewer cannot go there.
  virtual Future<int> goToMatchOfIndex(int index) = 0;
  // Fills the match rectangles of a page (from 1) drawn at `pageRect`: every match in
  // `kMatchColor`, the current one in `kCurrentMatchColor`.
  virtual void paintPageMatches(int pageNumber, const Rect& pageRect,
                                const PdfMatchPaintSink& fill) const = 0;
  // Ends the searcher: cancels its work; listeners are not called afterwards.
  virtual void dispose() = 0;

 protected:
  // For `dispose`: nobody is called afterwards.
  void disconnectListeners() { changed_.clear(); }

 private:
  sigc::signal<void()> changed_;
};

// Threads and time as the engine's searcher needs them; the application supplies its scheduler
// and worker pool. Must outlive the searcher.
class PdfTextSearchHost {
 public:
  virtual ~PdfTextSearchHost() = default;
  // Runs blocking `job` on a worker thread. Any thread.
  virtual void runOnWorker(std::function<void()> job) = 0;
  // Runs `task` on the UI thread soon. Any thread.
  virtual void postToUi(std::function<void()> task) = 0;
  // Runs `task` on the UI thread after `delay`; calling the returned function cancels it.
  virtual std::function<void()> postDelayed(std::chrono::milliseconds delay,
                                            std::function<void()> task) = 0;
  virtual std::chrono::milliseconds now() const = 0;
  // How many pages one worker job searches in a row, handing each page's matches to the UI as
  // it is done: the pages after the first need no round trip through a UI loop that may be busy
  // drawing. A paused or stopped search lets the job in hand finish (stopped: its pages are
  // skipped).
  virtual int pagesPerWorkerJob() const { return 1; }
};

// The engine's searcher over `source`, moving `viewer` to the matches it is asked to show.
// `viewer` and `host` are not owned and must outlive the searcher.
std::unique_ptr<PdfTextSearcher> makeEngineTextSearcher(std::shared_ptr<PdfTextSource> source,
                                                        PdfViewerController& viewer,
                                                        PdfTextSearchHost& host);

}  // namespace vv
