/*
 * Turns viewer changes into page history entries and navigates back through them. After attach,
 * each controller change restarts a timer; when it fires, or page-settled arrives, the current
 * page is recorded and the callback runs if the history changed. Back and Forward record their
 * target when the navigation completes, then report page-settled.
 */
#include "app/navigation/pdf_toolbar_history_tracker.h"

#include "app/navigation/pdf_zoom_preserving_navigation.h"

namespace vv {

PdfToolbarHistoryTracker::PdfToolbarHistoryTracker(PdfViewerControllerHolding& holder,
                                                   Scheduler& scheduler,
                                                   std::function<void()> onChanged)
    : holder_(holder), scheduler_(scheduler), onChanged_(std::move(onChanged)) {}

PdfToolbarHistoryTracker::~PdfToolbarHistoryTracker() {
  *alive_ = false;
  // The timer and both listeners capture `this`, so they must stop before the members go.
  dispose();
}

void PdfToolbarHistoryTracker::attach() {
  // Disconnecting first keeps a repeated attach from hearing each change twice.
  controllerConnection_.disconnect();
  settledConnection_.disconnect();
  controller_ = &holder_.controller();
  controllerConnection_ = controller_->addListener([this] { scheduleSync(); });
  settledConnection_ = holder_.pageSettled().addListener([this] { handlePageSettled(); });
}

void PdfToolbarHistoryTracker::scheduleSync() {
  // Restarting the delay merges a burst: changes at 0, 100 and 200 ms lead to one record at 450
  // ms.
  settleTimer_.cancel();
  settleTimer_ = scheduler_.postDelayed(kSettleDelay, [this] {
    settleTimer_ = TimerHandle();
    handlePageSettled();
  });
}

void PdfToolbarHistoryTracker::handlePageSettled() {
  settleTimer_.cancel();
  if (recordCurrentPage() && onChanged_) onChanged_();
}

PdfViewerController& PdfToolbarHistoryTracker::controller() const {
  // Before attach and after dispose the holder is asked directly.
  return controller_ ? *controller_ : holder_.controller();
}

bool PdfToolbarHistoryTracker::recordCurrentPage() {
  PdfViewerController& viewer = controller();
  if (!viewer.isReady()) return false;
  auto page = viewer.pageNumber();
  if (!page || *page < 1) return false;
  return history_.recordPage(*page);
}

void PdfToolbarHistoryTracker::flushPending() {
  if (!settleTimer_.isActive()) return;
  // Without this, a query straight after scrolling would be answered from a history that lacks the
  // page on screen.
  settleTimer_.cancel();
  recordCurrentPage();
}

bool PdfToolbarHistoryTracker::canGoBack() {
  flushPending();
  return history_.index() > 0;
}

bool PdfToolbarHistoryTracker::canGoForward() {
  flushPending();
  return history_.index() >= 0 && history_.index() < static_cast<int>(history_.pages().size()) - 1;
}

Future<bool> PdfToolbarHistoryTracker::goBack() {
  return goToRecordedPage(history_.previousPage());
}

Future<bool> PdfToolbarHistoryTracker::goForward() {
  return goToRecordedPage(history_.nextPage());
}

Future<bool> PdfToolbarHistoryTracker::goToRecordedPage(std::optional<int> page) {
  if (!page) return Future<bool>::ready(false);
  auto alive = alive_;
  // Captured apart from `this` because the completion reports page-settled even when the tracker
  // is gone.
  PdfViewerControllerHolding& holder = holder_;
  return holder.runSerializedNavigation([this, alive, &holder, target = *page] {
    return goToPageKeepingZoom(controller(), target)
        .chain([this, alive, &holder, target](const bool&) {
          // The target was a neighbour of the cursor when chosen, so recording it normally just
          // moves the cursor and keeps the entries on the other side.
          if (*alive && history_.recordPage(target) && onChanged_) onChanged_();
          holder.notifyPageSettled();
          return readyUnit();
        });
  });
}

void PdfToolbarHistoryTracker::dispose() {
  settleTimer_.cancel();
  controllerConnection_.disconnect();
  settledConnection_.disconnect();
  // The history is kept, so a later attach continues it.
  controller_ = nullptr;
}

}  // namespace vv
