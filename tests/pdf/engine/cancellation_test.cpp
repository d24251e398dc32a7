// Priorities and cancellation of the worker pool, and cancellation of renders.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <vector>

#include "pdf/api/pdf_engine.h"
#include "pdf/engine/document_core.h"
#include "pdf/engine/job_pool.h"
#include "pdf/engine/mupdf_calls.h"
#include "pdf/engine/mupdf_context.h"
#include "pdf/engine/mupdf_document.h"
#include "pdf_fixtures.h"

namespace vv {
namespace {

// A pool with one worker held by a first job until `release`, so that later jobs queue up.
class HeldPool {
 public:
  HeldPool() {
    // Occupies the only worker until the gate opens. Whatever is submitted meanwhile stays queued,
    // which makes the order of the later jobs predictable.
    pool_.submit(
        PdfPriority::visible, [this](JobToken&) { gate_.get_future().wait(); }, nullptr);
  }
  // Without this a test that never released would hang, as the pool waits for its worker when it
  // is destroyed.
  ~HeldPool() { release(); }
  void release() {
    // Tests, finish and the destructor may all release, but a promise accepts a value only once.
    std::call_once(released_, [this] { gate_.set_value(); });
  }
  // Opens the gate and waits until every job queued so far has run.
  void finish() {
    release();
    std::promise<void> done;
    // The marker has the lowest priority and is queued last, so with a single worker it runs after
    // everything submitted before it.
    pool_.submit(
        PdfPriority::thumbnail, [&done](JobToken&) { done.set_value(); }, nullptr);
    done.get_future().wait();
  }
  JobPool& pool() { return pool_; }

 private:
  std::promise<void> gate_;
  std::once_flag released_;
  JobPool pool_{1};  // declared last: destroyed (joined) first, while the gate still exists
};

// What the jobs of a test did, in order.
class Journal {
 public:
  void add(std::string entry) {
    // Entries come from the worker thread while the test thread may read, so both sides take the
    // lock.
    std::lock_guard lock(mutex_);
    entries_.push_back(std::move(entry));
  }
  std::vector<std::string> entries() {
    std::lock_guard lock(mutex_);
    return entries_;
  }
  // Each job leaves "ran" or "dropped" in the journal. The callbacks keep a pointer to it, so the
  // journal must outlive the pool; tests declare it first.
  PdfJobHandle submit(JobPool& pool, const std::string& name, PdfPriority priority) {
    return pool.submit(
        priority, [this, name](JobToken&) { add("ran " + name); },
        [this, name] { add("dropped " + name); });
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> entries_;
};

TEST(JobPoolTest, RunsVisibleBeforePrefetchBeforeThumbnailsInRequestOrder) {
  Journal journal;
  {
    HeldPool held;
    journal.submit(held.pool(), "thumbnail", PdfPriority::thumbnail);
    journal.submit(held.pool(), "prefetch 1", PdfPriority::prefetch);
    journal.submit(held.pool(), "visible", PdfPriority::visible);
    journal.submit(held.pool(), "prefetch 2", PdfPriority::prefetch);
    held.release();
    // Queued after the gate opens, yet behind "thumbnail", which has the same priority and came
    // earlier.
    journal.submit(held.pool(), "last", PdfPriority::thumbnail);
    held.finish();
  }
  EXPECT_EQ(journal.entries(),
            (std::vector<std::string>{"ran visible", "ran prefetch 1", "ran prefetch 2",
                                      "ran thumbnail", "ran last"}));
}

TEST(JobPoolTest, ReprioritisedJobMovesInTheQueue) {
  Journal journal;
  {
    HeldPool held;
    journal.submit(held.pool(), "a", PdfPriority::prefetch);
    auto b = journal.submit(held.pool(), "b", PdfPriority::thumbnail);
    auto c = journal.submit(held.pool(), "c", PdfPriority::visible);
    // Swaps the ends of the queue: b becomes visible and c a thumbnail, with a between them as
    // prefetch, hence b, a, c. The marker in finish comes after c, so c has run by then.
    b.setPriority(PdfPriority::visible);
    c.setPriority(PdfPriority::thumbnail);
    held.finish();
  }
  EXPECT_EQ(journal.entries(), (std::vector<std::string>{"ran b", "ran a", "ran c"}));
}

TEST(JobPoolTest, CancelledQueuedJobIsDroppedOnceAndNeverRuns) {
  Journal journal;
  {
    HeldPool held;
    auto a = journal.submit(held.pool(), "a", PdfPriority::visible);
    journal.submit(held.pool(), "b", PdfPriority::visible);
    a.cancel();
    // A second cancel and a change of priority must neither report the job again nor put it back
    // in the queue.
    a.cancel();
    a.setPriority(PdfPriority::thumbnail);
    held.finish();
  }
  auto entries = journal.entries();
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "dropped a"), 1);
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "ran a"), 0);
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "ran b"), 1);
}

TEST(JobPoolTest, CancellingAFinishedJobDoesNothing) {
  Journal journal;
  JobPool pool(1);
  auto a = journal.submit(pool, "a", PdfPriority::visible);
  std::promise<void> done;
  pool.submit(
      PdfPriority::thumbnail, [&](JobToken&) { done.set_value(); }, nullptr);
  // One worker and a marker of lower priority: once the marker runs, "a" has finished.
  done.get_future().wait();
  a.cancel();
  EXPECT_EQ(journal.entries(), (std::vector<std::string>{"ran a"}));
}

TEST(JobPoolTest, CancellingARunningJobRaisesItsTokenAndAbortFlag) {
  JobPool pool(1);
  std::promise<void> started, cancelled;
  std::promise<std::pair<bool, int>> seen;
  auto handle = pool.submit(
      PdfPriority::visible,
      [&](JobToken& token) {
        int abort = 0;
        // Links the local variable to the token, so that cancel can raise it while the job runs.
        token.bindAbortFlag(&abort);
        started.set_value();
        // The two promises fix the order: the flag is bound, then the test cancels, and only then
        // does the job look at the result.
        cancelled.get_future().wait();
        // Unbound before the local variable goes away, so a later cancel cannot write to it.
        token.unbindAbortFlag();
        seen.set_value({token.cancelled(), abort});
      },
      [] { FAIL() << "a running job is not dropped"; });
  started.get_future().wait();
  handle.cancel();
  cancelled.set_value();
  EXPECT_EQ(seen.get_future().get(), (std::pair<bool, int>{true, 1}));
}

TEST(JobPoolTest, EndingThePoolDropsQueuedJobs) {
  Journal journal;
  {
    HeldPool held;
    journal.submit(held.pool(), "queued", PdfPriority::visible);
    // `held` ends: the gate opens and the pool drops what is still queued or runs it first;
    // either way the job reports exactly once.
  }
  auto entries = journal.entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_TRUE(entries[0] == "ran queued" || entries[0] == "dropped queued") << entries[0];
}

// Jobs submitted right after one finished: the worker that ran it is still looking for work and
// takes one of them, and the other must still wake the sleeping worker, so both run at once.
TEST(JobPoolTest, JobsSubmittedWhileAWorkerLooksForWorkStillRunOnEveryWorker) {
  JobPool pool(2);
  // Repeated because the moment it aims at, a worker still looking for work, is not hit in every
  // round.
  for (int round = 0; round < 50; ++round) {
    // Polled, not awaited: the next jobs come within the worker's short search for more.
    std::atomic<bool> first{false};
    pool.submit(
        PdfPriority::visible, [&](JobToken&) { first = true; }, [] {});
    while (!first) {
    }

    std::mutex mutex;
    std::condition_variable bothRunning;
    int running = 0;
    std::promise<bool> met[2];
    for (auto& promise : met) {
      pool.submit(
          PdfPriority::visible,
          [&](JobToken&) {
            std::unique_lock lock(mutex);
            ++running;
            bothRunning.notify_all();
            // Waiting gives up the lock, so the other job can count itself. If both ran one after
            // the other, the first would time out with running at 1 and report false, while the
            // second would find 2; so both results are checked.
            promise.set_value(
                bothRunning.wait_for(lock, std::chrono::seconds(5), [&] { return running == 2; }));
          },
          [] {});
    }
    EXPECT_TRUE(met[0].get_future().get()) << "round " << round;
    EXPECT_TRUE(met[1].get_future().get()) << "round " << round;
  }
}

class RenderCancellationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PdfEngine::initialize();
    core_ = mupdf::DocumentCore::open(testing::handbookPath(), 8);
  }
  std::shared_ptr<mupdf::DocumentCore> core_;
};

TEST_F(RenderCancellationTest, CancelledRenderReportsCancellationWithoutImage) {
  // Declared before the document, which uses its pool and so must end first.
  HeldPool held;
  mupdf::MupdfDocument doc(core_, held.pool());
  testing::Waiter<PdfRenderResult> cancelled, kept;
  auto handle =
      doc.renderRegion({3, 0, 0, 200, 200, 600, 850}, PdfPriority::visible, cancelled.callback());
  // The same region again: cancelling one request must not take the other with it.
  doc.renderRegion({3, 0, 0, 200, 200, 600, 850}, PdfPriority::visible, kept.callback());
  handle.cancel();
  // Opened only after the cancel, so the cancelled render was still waiting in the queue.
  held.release();
  auto result = cancelled.get();
  EXPECT_EQ(result.status, PdfJobStatus::cancelled);
  // A cancelled render hands over no image.
  EXPECT_EQ(result.value, nullptr);
  EXPECT_TRUE(kept.get().ok());
}

TEST_F(RenderCancellationTest, CancelledReadReportsCancellation) {
  HeldPool held;
  mupdf::MupdfDocument doc(core_, held.pool());
  testing::Waiter<PdfResult<PdfPageText>> text;
  // Cancelled while the worker is held, so the read cannot have begun; the callback still has to
  // be called, or get would wait.
  doc.loadPageText(2, PdfPriority::prefetch, text.callback()).cancel();
  held.release();
  EXPECT_EQ(text.get().status, PdfJobStatus::cancelled);
}

TEST_F(RenderCancellationTest, AbortedCookieStopsTheRender) {
  auto list = core_->displayList(5);
  // Four bytes for each of 100 by 100 pixels, 40000 in all.
  std::vector<unsigned char> pixels(100 * 100 * 4);
  fz_cookie cookie{};
  // Raised before the call, so the result does not depend on timing; the render runs on the test's
  // own thread, without a pool.
  cookie.abort = 1;
  mupdf::CallError error;
  int outcome = mupdf::renderDisplayList(mupdf::threadContext(), list.get(), fz_identity,
                                         fz_irect{0, 0, 100, 100}, pixels.data(), &cookie, &error);
  EXPECT_EQ(outcome, 1);
}

}  // namespace
}  // namespace vv
