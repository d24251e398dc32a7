/*
 * Hands the searcher's jobs to the worker pool and its delayed tasks to the scheduler, returning a
 * function that cancels the timer.
 */
#include "app/controllers/search/scheduler_search_host.h"

#include "app/platform/background.h"

namespace vv {

void SchedulerSearchHost::runOnWorker(std::function<void()> job) {
  // Unqualified, the name would find this method and recurse.
  vv::runOnWorker(std::move(job));
}

std::function<void()> SchedulerSearchHost::postDelayed(std::chrono::milliseconds delay,
                                                       std::function<void()> task) {
  TimerHandle timer = scheduler_.postDelayed(delay, std::move(task));
  return [timer]() mutable { timer.cancel(); };
}

}  // namespace vv
