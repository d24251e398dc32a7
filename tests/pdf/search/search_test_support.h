#pragma once
// Test support for the engine text searcher: page texts laid out on a simple grid, and a host
// whose worker jobs run only when the test says so, with virtual time.

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/manual_scheduler.h"
#include "pdf/api/pdf_text_searcher.h"
#include "pdf/api/pdf_text_source.h"

namespace vv::testing {

// Pages of text laid out line by line in a monospaced grid. A line feed ends a line (empty box);
// U+0002 stands for a hyphen at a line end, so the text after it continues on the next line.
class GridTextSource : public PdfTextSource {
 public:
  static constexpr double kLeft = 50, kTop = 50, kCharWidth = 6, kCharHeight = 10, kPitch = 12;
  static constexpr Size kPageSize{600, 800};

  explicit GridTextSource(std::vector<std::u16string> pages) : pages_(std::move(pages)) {}

  int pageCount() const override { return static_cast<int>(pages_.size()); }
  Size pageSize(int pageNumber) const override {
    return pageNumber >= 1 && pageNumber <= pageCount() ? kPageSize : Size{};
  }
  PdfPageText pageText(int pageNumber) override {
    {
      std::lock_guard lock(mutex_);
      extracted_.push_back(pageNumber);
      if (failing_.count(pageNumber)) throw std::runtime_error("unreadable page");
    }
    return layout(pages_.at(pageNumber - 1));
  }

  static Rect boxAt(int line, int column) {
    return {kLeft + column * kCharWidth, kTop + line * kPitch, kCharWidth, kCharHeight};
  }
  static PdfPageText layout(const std::u16string& text) {
    PdfPageText page{text, {}};
    int line = 0, column = 0;
    for (char16_t c : text) {
      if (c == u'\n' || c == kPdfHyphenJoin) {
        Rect end = boxAt(line, column);
        page.boxes.push_back({end.x, end.y, 0, end.height});
        ++line, column = 0;
      } else {
        page.boxes.push_back(boxAt(line, column++));
      }
    }
    return page;
  }

  void failPage(int pageNumber) {
    std::lock_guard lock(mutex_);
    failing_[pageNumber] = true;
  }
  // Pages whose text was extracted, in order.
  std::vector<int> extracted() const {
    std::lock_guard lock(mutex_);
    return extracted_;
  }

 private:
  std::vector<std::u16string> pages_;
  mutable std::mutex mutex_;
  std::vector<int> extracted_;
  std::map<int, bool> failing_;
};

// Worker jobs wait in a queue until `runWorkerJob`; UI tasks and time come from a ManualScheduler.
class ManualSearchHost : public PdfTextSearchHost {
 public:
  ManualScheduler scheduler;

  void runOnWorker(std::function<void()> job) override { jobs_.push_back(std::move(job)); }
  void postToUi(std::function<void()> task) override { scheduler.post(std::move(task)); }
  std::function<void()> postDelayed(std::chrono::milliseconds delay,
                                    std::function<void()> task) override {
    TimerHandle timer = scheduler.postDelayed(delay, std::move(task));
    return [timer]() mutable { timer.cancel(); };
  }
  std::chrono::milliseconds now() const override { return scheduler.now(); }
  int pagesPerWorkerJob() const override { return pagesPerJob; }

  // One page per worker job unless a test sets more.
  int pagesPerJob = 1;

  size_t queuedJobs() const { return jobs_.size(); }
  // Runs the oldest worker job, then the UI tasks it posted. False when none was queued.
  bool runWorkerJob() {
    if (jobs_.empty()) return false;
    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    job();
    scheduler.runPending();
    return true;
  }
  // Runs worker jobs until none is left; returns how many ran.
  int runAllWorkerJobs() {
    int ran = 0;
    while (runWorkerJob()) ++ran;
    return ran;
  }

 private:
  std::deque<std::function<void()>> jobs_;
};

}  // namespace vv::testing
