#pragma once
// Feeds a book's page history from its viewer and replays it for Back and Forward. A page is
// recorded once the viewer has been still for the settle delay, or at once when a programmatic
// navigation reports page-settled.

#include <functional>
#include <memory>

#include "app/controllers/pdf/pdf_viewer_controller_holding.h"
#include "app/navigation/pdf_navigation_history.h"
#include "base/scheduler.h"

namespace vv {

class PdfToolbarHistoryTracker {
 public:
  static constexpr Millis kSettleDelay{250};

  // `holder` and `scheduler` must outlive the tracker. `onChanged` runs when the history changed.
  PdfToolbarHistoryTracker(PdfViewerControllerHolding& holder, Scheduler& scheduler,
                           std::function<void()> onChanged);
  ~PdfToolbarHistoryTracker();
  PdfToolbarHistoryTracker(const PdfToolbarHistoryTracker&) = delete;
  PdfToolbarHistoryTracker& operator=(const PdfToolbarHistoryTracker&) = delete;

  const PdfNavigationHistory& history() const { return history_; }

  // Starts listening to the holder's viewer controller and page-settled notifier.
  void attach();
  // Records the current page now and reports a change.
  void handlePageSettled();
  // Records the viewer's current page; false when not ready, without a page, or unchanged.
  bool recordCurrentPage();

  // Both first record a page still waiting for the settle delay (without reporting it).
  bool canGoBack();
  bool canGoForward();
  // Goes to the previous / next recorded page keeping the zoom, through the holder's serialised
  // navigation. Completes with whether a navigation ran.
  Future<bool> goBack();
  Future<bool> goForward();

  // Stops the timer and both listeners; the tracker can be attached again.
  void dispose();

 private:
  void scheduleSync();
  void flushPending();
  PdfViewerController& controller() const;
  Future<bool> goToRecordedPage(std::optional<int> page);

  PdfViewerControllerHolding& holder_;
  Scheduler& scheduler_;
  std::function<void()> onChanged_;
  PdfNavigationHistory history_;
  PdfViewerController* controller_ = nullptr;
  sigc::connection controllerConnection_;
  sigc::connection settledConnection_;
  TimerHandle settleTimer_;
  // Cleared at destruction so that late completions leave a destroyed tracker alone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace vv
