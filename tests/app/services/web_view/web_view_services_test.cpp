/*
 * Checks the web view helpers in two settings: with their Linux defaults, where native operations
 * have no effect, and with a recording channel put in, where the calls to the native side can be
 * compared. RecordingChannel answers at once from a prepared list, while TestWebView holds back
 * script results until a test settles them. That lets the media tests stop in the middle of an
 * operation and see what is still waiting.
 */
#include <gtest/gtest.h>

#include <deque>

#include "app/services/web_view/platform_web_view_media_controller.h"
#include "app/services/web_view/platform_web_view_zoom_controller.h"
#include "app/services/web_view/web_view_click_barrier.h"
#include "app/services/web_view/web_view_cover.h"
#include "base/manual_scheduler.h"

namespace vv {
namespace {

// A native side that records its calls and answers from a list (none when the list is empty).
class RecordingChannel : public WebViewNativeChannel {
 public:
  // The call list is held by reference and belongs to the test, so it can be read after the
  // channel has moved into the object under test. It must outlive the channel.
  RecordingChannel(std::vector<std::string>& calls, std::deque<std::optional<std::string>> answers = {})
      : WebViewNativeChannel("test"), calls_(calls), answers_(std::move(answers)) {}
  Future<std::optional<std::string>> invoke(const std::string& method,
                                            const std::string& argument) override {
    calls_.push_back(argument.empty() ? method : method + " " + argument);
    if (answers_.empty()) return Future<std::optional<std::string>>::ready(std::nullopt);
    auto answer = answers_.front();
    answers_.pop_front();
    return Future<std::optional<std::string>>::ready(answer);
  }

 private:
  std::vector<std::string>& calls_;
  std::deque<std::optional<std::string>> answers_;
};

// A web view whose scripts answer when the test says so.
class TestWebView : public WebViewController {
 public:
  Future<std::string> runJavaScriptReturningResult(const std::string&) override {
    pending.emplace_back();
    // Each script run adds its own promise, so the size of pending tells how many scripts have
    // started and the index picks the one to answer.
    return pending.back().future();
  }
  std::string nativeIdentifier() const override { return "view-1"; }
  std::vector<Promise<std::string>> pending;
};

TEST(WebViewServicesOnLinux, EveryNativeOperationIsANoOp) {
  ManualScheduler scheduler;
  Scheduler::setInstance(&scheduler);
  EXPECT_FALSE(canBuildEmbeddedWebViewController());

  WebViewCover cover;
  auto release = cover.cover();
  // Nothing is counted where web views do not exist, yet the returned release function must still
  // be callable.
  EXPECT_EQ(cover.activeCovers(), 0);
  release();
  cover.navigatorObserver().didPush(&cover);
  cover.navigatorObserver().didRemove(&cover);
  EXPECT_EQ(cover.activeCovers(), 0);

  WebViewClickBarrier barrier;
  bool clicked = false;
  auto lower = barrier.raise([&] { clicked = true; });
  EXPECT_FALSE(barrier.isRaised());
  barrier.handleBarrierClick();
  EXPECT_FALSE(clicked);
  lower();

  TestWebView view;
  auto zoom = PlatformWebViewZoomController().setZoom(view, 1.5, 1.0);
  ASSERT_TRUE(zoom.isDone());
  EXPECT_EQ(zoom.get(), std::nullopt);
  auto picture = PlatformWebViewSnapshotter().snapshot(view);
  ASSERT_TRUE(picture.isDone());
  EXPECT_EQ(picture.get(), std::nullopt);
  Scheduler::setInstance(nullptr);
}

TEST(WebViewCover, CoversUntilTheLastReleaseWhereWebViewsExist) {
  std::vector<std::string> calls;
  WebViewCover cover(std::make_unique<RecordingChannel>(calls), /*webViewsExist=*/true);
  // The count goes to 1 and 2, back to 1 after the doubled release, to 2 with the pushed route,
  // then to 1 and 0. Only leaving 0 and returning to 0 reach the native side, hence one cover and
  // one uncover.
  auto first = cover.cover();
  auto second = cover.cover();
  first();
  first();  // counts once
  EXPECT_EQ(cover.activeCovers(), 1);
  // The observer gets a route as a plain address, so a local variable can stand for one; push and
  // remove must pass the same address.
  int route = 0;
  cover.navigatorObserver().didPush(&route);
  EXPECT_EQ(cover.activeCovers(), 2);
  second();
  cover.navigatorObserver().didRemove(&route);
  EXPECT_EQ(cover.activeCovers(), 0);
  EXPECT_EQ(calls, (std::vector<std::string>{"cover", "uncover"}));
}

TEST(WebViewClickBarrier, RunsCallbacksWhileRaisedWhereWebViewsExist) {
  std::vector<std::string> calls;
  WebViewClickBarrier barrier(std::make_unique<RecordingChannel>(calls), true);
  int clicks = 0;
  auto release = barrier.raise([&] { ++clicks; });
  EXPECT_TRUE(barrier.isRaised());
  barrier.handleBarrierClick();
  release();
  // After the release a click reaches no callback, so the count stays at 1.
  barrier.handleBarrierClick();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(barrier.isRaised());
  EXPECT_EQ(calls, (std::vector<std::string>{"raise", "lower"}));
}

TEST(WebViewMediaPauseOutcome, FromScriptCountAndNativeAnswer) {
  using O = WebViewMediaPauseOutcome;
  // A native playing or paused decides alone, even against the script: count 3 with paused gives
  // paused. Without such an answer a positive count gives stillPlaying. Otherwise a count of 0 or
  // a native unknown leaves the outcome unverified, and failed remains for the case where neither
  // side answered.
  struct Case {
    std::optional<int> count;
    std::optional<std::string> native;
    O expected;
  } cases[] = {
      {std::nullopt, "playing", O::stillPlaying}, {0, "playing", O::stillPlaying},
      {3, "paused", O::paused},                   {std::nullopt, "paused", O::paused},
      {2, std::nullopt, O::stillPlaying},         {1, "unknown", O::stillPlaying},
      {std::nullopt, std::nullopt, O::failed},    {0, std::nullopt, O::unverified},
      {std::nullopt, "unknown", O::unverified},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(webViewMediaPauseOutcome(c.count, c.native), c.expected)
        << c.count.value_or(-1) << " " << c.native.value_or("none");
  }
}

class MediaControllerTest : public ::testing::Test {
 protected:
  MediaControllerTest() { Scheduler::setInstance(&scheduler_); }
  ~MediaControllerTest() override { Scheduler::setInstance(nullptr); }
  ManualScheduler scheduler_;
  std::vector<std::string> logged_;
};

TEST_F(MediaControllerTest, OnLinuxTheOutcomeRestsOnThePauseScript) {
  PlatformWebViewMediaController media;
  media.logger = [this](const std::string& m, std::optional<std::string>) { logged_.push_back(m); };
  auto view = std::make_shared<TestWebView>();
  auto first = media.pauseAllMedia(view);
  auto second = media.pauseAllMedia(view);
  // One after another: the second script runs only after the first operation ended.
  ASSERT_EQ(view->pending.size(), 1u);
  // The script reports 0 and no native answer exists, which gives unverified. The end of this
  // operation is also what starts the second script.
  view->pending[0].resolve("0");
  ASSERT_TRUE(first.isDone());
  EXPECT_EQ(first.get(), WebViewMediaPauseOutcome::unverified);
  ASSERT_EQ(view->pending.size(), 2u);
  // A rejected script leaves no count either, so both sources are empty and the outcome is failed.
  // The error goes to the logger, not to the caller.
  view->pending[1].reject(std::make_exception_ptr(std::runtime_error("page gone")));
  ASSERT_TRUE(second.isDone());
  EXPECT_EQ(second.get(), WebViewMediaPauseOutcome::failed);
  EXPECT_EQ(logged_, (std::vector<std::string>{"Unable to run the media pause script: page gone"}));
  EXPECT_TRUE(media.resume(view).isDone());
}

TEST_F(MediaControllerTest, NativeAnswerWinsAndAFailingOperationDoesNotBlockTheNext) {
  std::vector<std::string> calls;
  // The single prepared answer is used up by the pause; the later resume call gets nullopt.
  PlatformWebViewMediaController media(
      std::make_unique<RecordingChannel>(calls, std::deque<std::optional<std::string>>{"paused"}));
  media.logger = [](const std::string&, std::optional<std::string>) {};
  auto view = std::make_shared<TestWebView>();
  auto pause = media.pauseAllMedia(view);
  auto resume = media.resume(view);
  EXPECT_FALSE(resume.isDone());
  // A count of 2 alone would give stillPlaying; the native paused overrides it. Finishing the
  // pause also lets the queued resume run, so the native side sees the two calls in order.
  view->pending[0].resolve("2");
  EXPECT_EQ(pause.get(), WebViewMediaPauseOutcome::paused);
  EXPECT_TRUE(resume.isDone());
  EXPECT_EQ(calls, (std::vector<std::string>{"pauseAllMedia view-1", "resumeMedia view-1"}));
}

}  // namespace
}  // namespace vv
