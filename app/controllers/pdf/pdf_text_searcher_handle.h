#pragma once
// The text searcher of one open document, as views and the holder see it: the search tab, the
// badge of the navigation popover, the viewer's page painting and the magnifier. The search
// controller (EnginePdfTextSearcher) implements it; the holder owns the published one and ends it
// when it is replaced.
//
// The search members default to an idle searcher (no query, no matches, nothing to do), so that
// a stand-in that only needs to be ended implements `dispose` alone. UI thread only.

#include <sigc++/sigc++.h>

#include <optional>
#include <string>
#include <vector>

#include "base/future.h"
#include "base/geometry.h"
#include "pdf/api/pdf_text_searcher.h"

namespace vv {

class PdfTextSearcherHandle {
 public:
  virtual ~PdfTextSearcherHandle() = default;

  // Matches in page order, growing while the document is searched.
  virtual const std::vector<PdfTextMatch>& matches() const {
    static const std::vector<PdfTextMatch> none;
    return none;
  }
  virtual std::optional<int> currentIndex() const { return std::nullopt; }
  // A current match exists and the list is not empty.
  virtual bool hasMatches() const { return false; }
  virtual bool isSearching() const { return false; }
  // Pages searched ÷ page count, from 0 to 1; none while no page is being searched.
  virtual std::optional<double> searchProgress() const { return std::nullopt; }
  // The query to show for the present search: the typed text as a literal pattern, or none.
  virtual std::optional<TextSearchPattern> pattern() const { return std::nullopt; }
  // While inactive (the viewer off screen) a running search pauses.
  virtual void setActive(bool /*active*/) {}

  // Searches for the typed text; the empty text clears the search.
  virtual void startTextSearch(const std::u16string& /*text*/) {}
  // Stops a running or pending search; the matches found so far stay.
  virtual void stopTextSearch() {}
  // Clears query, matches and current match.
  virtual void resetTextSearch() {}
  // Jump the viewer to a match; each completes with the index of the match shown, or -1 when
  // nothing was done.
  virtual Future<int> goToMatchOfIndex(int /*index*/) { return Future<int>::ready(-1); }
  virtual Future<int> goToNextMatch() { return Future<int>::ready(-1); }
  virtual Future<int> goToPrevMatch() { return Future<int>::ready(-1); }
  // Fills the match boxes of a page (from 1) drawn at `pageRect` through `canvas`.
  virtual void paintMatches(const PdfMatchPaintSink& /*canvas*/, const Rect& /*pageRect*/,
                            int /*pageNumber*/) const {}
  // Called after new matches, progress, a new current match, stop and reset. Keep the
  // connection to remove the listener.
  virtual sigc::connection addListener(sigc::slot<void()> /*listener*/) { return {}; }

  // Ends the searcher: it stops searching and notifies nobody afterwards.
  virtual void dispose() = 0;
};

}  // namespace vv
