#pragma once
// An engine text searcher whose state the test sets: it records the requests it gets and notifies
// when told to, like the engine does after each searched page.

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "pdf/api/pdf_text_searcher.h"

namespace vv::testing {

class FakeEngineSearcher : public PdfTextSearcher {
 public:
  struct StartRequest {
    TextSearchPattern pattern;
    bool goToFirstMatch = false;
    std::optional<int> startPageNumber;
  };

  // --- what the searcher was asked
  std::vector<StartRequest> starts;
  std::vector<int> goTos;
  int stops = 0, resets = 0, disposals = 0;
  // Runs when a go-to is carried out (for example to scroll a fake viewer).
  std::function<void(const PdfTextMatch&)> onGoTo;

  // --- state, set by the test
  std::vector<PdfTextMatch> matchList;
  std::optional<int> current;
  bool searching = false;
  std::optional<int> beingSearched;
  int searched = 0;
  std::optional<int> pages = 10;
  int generation = 0;
  std::optional<TextSearchPattern> active;
  bool activeFlag = true;

  // A search begins: a new generation from the first page of `order`.
  void beginSearch(int firstPage) {
    ++generation, searching = true, searched = 0, beingSearched = firstPage;
    matchList.clear(), current.reset();
    notifyListeners();
  }
  // A page was searched: its matches join the list in page order (the current match moving with
  // its entry); `next` is searched now (none: the search has ended).
  void pageSearched(std::vector<PdfTextMatch> found, std::optional<int> next) {
    for (auto& m : found) {
      auto at = std::upper_bound(
          matchList.begin(), matchList.end(), m.pageNumber,
          [](int page, const PdfTextMatch& other) { return page < other.pageNumber; });
      if (current && *current >= at - matchList.begin()) ++*current;
      matchList.insert(at, m);
    }
    ++searched, beingSearched = next, searching = next.has_value();
    notifyListeners();
  }

  const std::vector<PdfTextMatch>& matches() const override { return matchList; }
  std::optional<int> currentIndex() const override { return current; }
  bool isSearching() const override { return searching; }
  std::optional<int> pageBeingSearched() const override { return beingSearched; }
  int pagesSearched() const override { return searched; }
  std::optional<int> pageCount() const override { return pages; }
  int searchGeneration() const override { return generation; }
  const std::optional<TextSearchPattern>& activePattern() const override { return active; }
  bool isActive() const override { return activeFlag; }
  void setActive(bool value) override { activeFlag = value, notifyListeners(); }

  void startSearch(TextSearchPattern pattern, bool goToFirstMatch,
                   std::optional<int> startPageNumber) override {
    active = pattern;
    starts.push_back({std::move(pattern), goToFirstMatch, startPageNumber});
  }
  void stop() override {
    ++stops;
    if (!searching && !active) return;
    searching = false, beingSearched.reset(), active.reset();
    notifyListeners();
  }
  void reset() override {
    ++resets;
    searching = false, beingSearched.reset(), active.reset(), matchList.clear(), current.reset();
    searched = 0;
    notifyListeners();
  }
  Future<int> goToMatchOfIndex(int index) override {
    goTos.push_back(index);
    if (index < 0 || index >= static_cast<int>(matchList.size())) return Future<int>::ready(-1);
    current = index;
    if (onGoTo) onGoTo(matchList[index]);
    notifyListeners();
    return Future<int>::ready(index);
  }
  void paintPageMatches(int pageNumber, const Rect& pageRect,
                        const PdfMatchPaintSink& fill) const override {
    for (const auto& m : matchList)
      if (m.pageNumber == pageNumber) fill(pageRect, kMatchColor);
  }
  void dispose() override { ++disposals, disconnectListeners(); }
};

}  // namespace vv::testing
