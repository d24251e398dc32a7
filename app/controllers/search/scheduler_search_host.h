#pragma once
// The engine text searcher's threads and time, taken from the application's scheduler and worker
// pool.

#include "base/scheduler.h"
#include "pdf/api/pdf_text_searcher.h"

namespace vv {

class SchedulerSearchHost final : public PdfTextSearchHost {
 public:
  // `scheduler` is not owned and must outlive the host (the program's scheduler lives for the
  // whole run).
  explicit SchedulerSearchHost(Scheduler& scheduler = Scheduler::instance())
      : scheduler_(scheduler) {}

  void runOnWorker(std::function<void()> job) override;
  void postToUi(std::function<void()> task) override { scheduler_.post(std::move(task)); }
  std::function<void()> postDelayed(std::chrono::milliseconds delay,
                                    std::function<void()> task) override;
  std::chrono::milliseconds now() const override { return scheduler_.now(); }
  // About 80 ms of work on book pages. A new search or a stop skips the rest of the job at once;
  // only a pause waits for it to end.
  int pagesPerWorkerJob() const override { return 32; }

 private:
  Scheduler& scheduler_;
};

}  // namespace vv
