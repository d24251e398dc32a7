#pragma once
// The engine's text searcher over one open document (see PdfTextSearcher). Page texts are
// extracted and matched on the host's workers, one page at a time, and kept for the document's
// life; results are merged on the UI thread.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "pdf/api/pdf_text_searcher.h"
#include "pdf/api/pdf_text_source.h"
#include "pdf/api/pdf_viewer_controller.h"
#include "pdf/engine/search/compiled_text_pattern.h"
#include "pdf/engine/search/page_text_cache.h"
#include "pdf/engine/search/search_page_order.h"

namespace vv {

class EngineTextSearcher final : public PdfTextSearcher {
 public:
  // `source` is shared with the workers. `viewer` and `host` are not owned and must outlive the
  // searcher. UI thread only.
  EngineTextSearcher(std::shared_ptr<PdfTextSource> source, PdfViewerController& viewer,
                     PdfTextSearchHost& host);
  ~EngineTextSearcher() override;
  EngineTextSearcher(const EngineTextSearcher&) = delete;
  EngineTextSearcher& operator=(const EngineTextSearcher&) = delete;

  const std::vector<PdfTextMatch>& matches() const override { return matches_; }
  std::optional<int> currentIndex() const override { return currentIndex_; }
  bool isSearching() const override { return searching_; }
  std::optional<int> pageBeingSearched() const override { return pageBeingSearched_; }
  int pagesSearched() const override { return pagesSearched_; }
  std::optional<int> pageCount() const override;
  int searchGeneration() const override { return generation_; }
  const std::optional<TextSearchPattern>& activePattern() const override { return activePattern_; }
  bool isActive() const override { return active_; }
  void setActive(bool active) override;

  void startSearch(TextSearchPattern pattern, bool goToFirstMatch,
                   std::optional<int> startPageNumber) override;
  void stop() override;
  void reset() override;
  Future<int> goToMatchOfIndex(int index) override;
  void paintPageMatches(int pageNumber, const Rect& pageRect,
                        const PdfMatchPaintSink& fill) const override;
  void dispose() override;

 private:
  struct Request {
    TextSearchPattern pattern;
    bool goToFirstMatch = false;
    std::optional<int> startPageNumber;
  };

  void begin(Request request);
  // Drops the pending request and any page in flight.
  void cancelWork();
  // Drops whatever work is in flight.
  void dropWorkInFlight();
  void finish();
  void searchNextPage();
  void pageSearched(uint64_t token, int pageNumber, std::vector<PdfTextMatch> found);
  void notifyProgress(int pageNumber);
  void notifyNow();
  PdfDestination destinationOf(const PdfTextMatch& match) const;
  int pageCountOrZero() const;

  std::shared_ptr<PdfTextSource> source_;
  std::shared_ptr<PageTextCache> cache_ = std::make_shared<PageTextCache>();
  PdfViewerController& viewer_;
  PdfTextSearchHost& host_;
  // False once disposed; posted tasks check it before touching the searcher (UI thread only).
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool disposed_ = false;

  std::vector<PdfTextMatch> matches_;
  std::optional<int> currentIndex_;
  bool searching_ = false;
  std::optional<int> pageBeingSearched_;
  int pagesSearched_ = 0;
  int generation_ = 0;
  bool active_ = true;
  // What views see: the pattern of the pending request, else that of the present results.
  std::optional<TextSearchPattern> activePattern_;
  // The pattern whose search runs or ran to its end; none after stop and reset.
  std::optional<TextSearchPattern> searchedPattern_;

  std::optional<Request> pendingRequest_;
  std::function<void()> cancelStart_;
  std::shared_ptr<const CompiledTextPattern> compiled_;
  SearchPageOrder order_;
  uint64_t token_ = 0;  // changes whenever work in flight must be dropped
  // `token_` as the workers see it, so a job skips the pages of a search that was replaced.
  std::shared_ptr<std::atomic<uint64_t>> liveToken_ = std::make_shared<std::atomic<uint64_t>>(0);
  // The pages of the job in hand not handed back yet, in order.
  std::deque<int> pagesInFlight_;
  bool goToFirstMatch_ = false;

  std::function<void()> cancelTrailingNotify_;
  std::optional<std::chrono::milliseconds> lastNotify_;
};

}  // namespace vv
