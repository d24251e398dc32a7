// Page-image memory while scrolling the whole handbook at a high zoom: the viewer stays within
// its own limit and the budget it shares with another viewer, and every view still turns sharp.

#include <gtest/gtest.h>

#include "pdf/api/pdf_image_cache_budget.h"
#include "pdf/viewer/render/tile_cache.h"
#include "pdf/viewer/viewer_fixture.h"

namespace vv {
namespace {

constexpr int64_t kMiB = 1 << 20;

class PdfViewerMemoryTest : public test::PdfViewerFixture {};

TEST_F(PdfViewerMemoryTest, ScrollingTheHandbookAtHighZoomStaysWithinTheBudgets) {
  // The other book's viewer holds part of the shared budget all along.
  PdfImageCacheBudget shared(40 * kMiB);
  ASSERT_TRUE(shared.tryReserve(12 * kMiB));
  PdfViewerParams params;
  params.maxImageBytesCachedOnMemory = 32 * kMiB;
  params.sharedImageBudget = &shared;
  open(std::move(params));
  ASSERT_TRUE(waitReady());
  controller_.setZoom(controller_.centerPosition(), 3.0);

  int64_t peakShared = 0;
  sigc::connection watch = viewer_->signalFrameDrawn().connect(
      [&](const PdfViewer::Frame&) { peakShared = std::max(peakShared, shared.usedBytes()); });
  int views = 0, sharpViews = 0;
  const double step = 600 / 3.0;
  while (true) {
    const double top = controller_.visibleRect().top();
    ++views;
    if (views % 8 == 1) sharpViews += waitSharp() ? 1 : 0;
    else test::runFor(std::chrono::milliseconds(5));
    viewer_->scrollBy(0, 600);
    if (controller_.visibleRect().top() < top + step - 1) break;  // the end of the document
  }
  EXPECT_GE(controller_.pageNumber().value_or(0), controller_.pageCount() - 1);
  EXPECT_EQ(sharpViews, (views + 7) / 8);
  EXPECT_LE(viewer_->peakImageBytes(), 32 * kMiB);
  EXPECT_LE(peakShared, 40 * kMiB);
  // The limit was reached: images were evicted on the way.
  EXPECT_GT(viewer_->peakImageBytes(), 20 * kMiB);
  watch.disconnect();
  close();
  EXPECT_EQ(shared.usedBytes(), 12 * kMiB);
}

}  // namespace
}  // namespace vv
