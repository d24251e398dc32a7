#pragma once
// The search controller of one open PDF document. It wraps the engine's text searcher (the
// delegate), turns typed queries into the tolerant PDF pattern, starts each search at the page
// being read, jumps to the first match at or after that page as soon as it is found, runs every
// jump through the holder's serialised navigation and keeps the query after a stop.

#include <sigc++/sigc++.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/controllers/pdf/pdf_text_searcher_handle.h"
#include "app/controllers/pdf/pdf_viewer_controller_holding.h"
#include "base/future.h"
#include "pdf/api/pdf_text_searcher.h"

namespace vv {

class EnginePdfTextSearcher final : public PdfTextSearcherHandle {
 public:
  // Completes once the viewer has laid out its new position (after the next frame when one is
  // due). The default continues at once.
  using FrameWaiter = std::function<Future<Unit>()>;

  // Owns `delegate`. `holder` is not owned; holders live for the whole run.
  EnginePdfTextSearcher(std::unique_ptr<PdfTextSearcher> delegate,
                        PdfViewerControllerHolding& holder, FrameWaiter waitForFrame = {});
  ~EnginePdfTextSearcher() override;
  EnginePdfTextSearcher(const EnginePdfTextSearcher&) = delete;
  EnginePdfTextSearcher& operator=(const EnginePdfTextSearcher&) = delete;

  const std::vector<PdfTextMatch>& matches() const override { return _delegate->matches(); }
  std::optional<int> currentIndex() const override { return _delegate->currentIndex(); }
  bool hasMatches() const override { return _delegate->hasMatches(); }
  bool isSearching() const override { return _delegate->isSearching(); }
  std::optional<double> searchProgress() const override;
  std::optional<TextSearchPattern> pattern() const override;
  void setActive(bool active) override { _delegate->setActive(active); }

  void startTextSearch(const std::u16string& text) override;
  void stopTextSearch() override;
  void resetTextSearch() override;
  Future<int> goToMatchOfIndex(int index) override;
  Future<int> goToNextMatch() override;
  Future<int> goToPrevMatch() override;
  void paintMatches(const PdfMatchPaintSink& canvas, const Rect& pageRect,
                    int pageNumber) const override;
  sigc::connection addListener(sigc::slot<void()> listener) override {
    return _delegate->addListener(listener);
  }
  void dispose() override;

 private:
  void _handleDelegateChanged();
  std::optional<int> _pageBeingRead() const;
  bool _showsMatch(const PdfTextMatch& match) const;
  Future<int> _navigateToMatch(PdfTextMatch match);
  // Completes with true once no navigation of the viewer is in flight, false when disposed first.
  Future<bool> navigationIdle();
  void releaseIdleWaiters(bool idle);
  Future<Unit> _layoutAfterJump();

  std::unique_ptr<PdfTextSearcher> _delegate;
  PdfViewerControllerHolding& _holder;
  std::optional<TextSearchPattern> _stoppedPattern;
  std::optional<std::u16string> _query;
  std::optional<int> _startPageNumber;
  std::optional<int> _expectedGeneration;
  bool _awaitingFirstMatch = false;
  bool _disposed = false;

  FrameWaiter waitForFrame_;
  sigc::connection delegateConnection_;
  sigc::connection inFlightConnection_;
  std::vector<Promise<bool>> idleWaiters_;
  // False once disposed; continuations of jumps check it before touching the searcher.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vv
