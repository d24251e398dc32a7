#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "pdf/engine/mupdf_context.h"

namespace vv::mupdf {
namespace {

class RenderContextTest : public ::testing::Test {
 protected:
  void SetUp() override { initializeBaseContext(16 << 20, 8 << 20); }
};

// A document closed on the UI thread while a worker renders in the context that holds the
// document's copy must not keep the UI thread until the render ends.
TEST_F(RenderContextTest, AReleaseWhileTheContextIsInUseWaitsForTheUseToEndNotTheCaller) {
  std::promise<std::shared_ptr<RenderContext>> inUse;
  std::promise<void> dropReturned;
  std::future<void> dropReturnedFuture = dropReturned.get_future();
  bool dropReturnedDuringUse = false;
  std::thread::id releasedOn;

  std::thread worker([&] {
    auto context = RenderContext::ofThisThread();
    context->use([&](fz_context*) {
      inUse.set_value(context);
      // Bounded, so that a release that waits for this use fails the test instead of hanging it.
      dropReturnedDuringUse =
          dropReturnedFuture.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    });
  });
  auto context = inUse.get_future().get();
  bool released = false;
  context->drop([&](fz_context* ctx) {
    EXPECT_NE(ctx, nullptr);
    released = true;
    releasedOn = std::this_thread::get_id();
  });
  const bool releasedAtOnce = released;
  dropReturned.set_value();
  worker.join();

  EXPECT_TRUE(dropReturnedDuringUse);
  EXPECT_FALSE(releasedAtOnce);
  EXPECT_TRUE(released);
  EXPECT_NE(releasedOn, std::this_thread::get_id());
}

TEST_F(RenderContextTest, AReleaseWhileTheContextIsFreeHappensAtOnceOnTheCaller) {
  std::shared_ptr<RenderContext> context;
  std::thread([&] { context = RenderContext::ofThisThread(); }).join();
  std::thread::id releasedOn;
  context->drop([&](fz_context*) { releasedOn = std::this_thread::get_id(); });
  EXPECT_EQ(releasedOn, std::this_thread::get_id());
}

}  // namespace
}  // namespace vv::mupdf
