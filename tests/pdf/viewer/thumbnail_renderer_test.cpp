// Thumbnail renders on the generated handbook: requests for one image share a render and are
// cancelled only when nobody waits any more; kept images stay within the renderer's own limit and
// the shared budget, and an image the budget has no room for is not asked for again until told.

#include "pdf/viewer/thumbnail/thumbnail_renderer.h"

#include <gtest/gtest.h>

#include "pdf/api/pdf_engine.h"
#include "pdf_samples.h"
#include "support/gtk_harness.h"

namespace vv {
namespace {

// A 40 × 56 thumbnail: 8,960 bytes.
constexpr int64_t kImage = 40 * 56 * 4;
ThumbnailKey keyOf(int page) { return {page, 40, 56}; }

class ThumbnailRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VV_REQUIRE_DISPLAY();
    PdfEngine::initialize();
    document_ = PdfEngine::open(test::handbookPath());
  }
  // Asks for `page` and waits until the request ends.
  bool render(PdfThumbnailRenderer& renderer, int page) {
    bool ended = false;
    if (renderer.request(keyOf(page), [&] { ended = true; }) == 0) return false;
    return test::runUntil([&] { return ended; });
  }
  std::shared_ptr<PdfDocument> document_;
};

TEST_F(ThumbnailRendererTest, RequestsForOneImageShareARenderUntilNobodyWaits) {
  PdfThumbnailRenderer renderer(document_, 10 * kImage, nullptr);
  int first = 0, second = 0;
  auto a = renderer.request(keyOf(3), [&] { ++first; });
  auto b = renderer.request(keyOf(3), [&] { ++second; });
  ASSERT_NE(a, 0u);
  ASSERT_NE(b, 0u);
  EXPECT_EQ(renderer.rendersRequested(), 1u);
  renderer.cancel(a);
  EXPECT_EQ(renderer.inFlight(), 1u);  // b still waits
  ASSERT_TRUE(test::runUntil([&] { return second == 1; }));
  EXPECT_EQ(first, 0);
  auto image = renderer.image(keyOf(3));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->get_width(), 40);
  // Kept: asking again renders nothing.
  EXPECT_EQ(renderer.request(keyOf(3), [] {}), 0u);

  // The last waiter gone, the render is cancelled and never reports.
  int late = 0;
  auto c = renderer.request(keyOf(7), [&] { ++late; });
  renderer.cancel(c);
  EXPECT_EQ(renderer.inFlight(), 0u);
  test::runFor(std::chrono::milliseconds(100));
  EXPECT_EQ(late, 0);
  EXPECT_FALSE(renderer.image(keyOf(7)));
}

TEST_F(ThumbnailRendererTest, KeepsTheRecentlyUsedWithinItsLimitAndTheSharedBudget) {
  PdfImageCacheBudget shared(100 * kImage);
  {
    PdfThumbnailRenderer renderer(document_, 2 * kImage, &shared);
    ASSERT_TRUE(render(renderer, 0));
    ASSERT_TRUE(render(renderer, 1));
    ASSERT_TRUE(renderer.image(keyOf(0)));  // page 1 is now the oldest
    ASSERT_TRUE(render(renderer, 2));
    EXPECT_TRUE(renderer.image(keyOf(0)));
    EXPECT_FALSE(renderer.image(keyOf(1)));
    EXPECT_EQ(renderer.bytes(), 2 * kImage);
    EXPECT_EQ(shared.usedBytes(), 2 * kImage);
  }
  EXPECT_EQ(shared.usedBytes(), 0);  // given back with the renderer
}

TEST_F(ThumbnailRendererTest, AnImageWithoutRoomIsNotAskedForAgainUntilRetried) {
  PdfImageCacheBudget shared(kImage);
  ASSERT_TRUE(shared.tryReserve(kImage));  // the viewers hold it all
  PdfThumbnailRenderer renderer(document_, 10 * kImage, &shared);
  ASSERT_TRUE(render(renderer, 0));
  EXPECT_FALSE(renderer.image(keyOf(0)));
  EXPECT_TRUE(renderer.isUnavailable(keyOf(0)));
  EXPECT_EQ(renderer.request(keyOf(0), [] {}), 0u);

  shared.release(kImage);
  renderer.retryRejected();
  ASSERT_TRUE(render(renderer, 0));
  EXPECT_TRUE(renderer.image(keyOf(0)));
  EXPECT_EQ(shared.usedBytes(), kImage);
}

}  // namespace
}  // namespace vv
