/*
 * Renders page regions through PdfDocument::renderRegion and checks the pixels, the handling of
 * bad requests and the behaviour under parallel load. The render helper turns the asynchronous
 * call into a blocking one; tests about requests in flight use Waiters directly so that several
 * can be pending. A request gives a page index, a region in pixels and the size of the whole page
 * at the wanted scale. The handbook is opened once and shared by the suite, while fixtures go into
 * a folder of each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "pdf/api/pdf_engine.h"
#include "pdf_fixtures.h"

namespace vv {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBlack = 0xFF000000;

class PdfRenderTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    PdfEngine::initialize();
    handbook_ = PdfEngine::open(testing::handbookPath());
  }
  // Closes the shared document when the suite ends instead of leaving it to the destruction of
  // static objects.
  static void TearDownTestSuite() { handbook_.reset(); }

  static PdfRenderResult render(PdfDocument& doc, const PdfRenderRequest& request,
                                PdfPriority priority = PdfPriority::visible) {
    testing::Waiter<PdfRenderResult> waiter;
    doc.renderRegion(request, priority, waiter.callback());
    return waiter.get();
  }

  static std::shared_ptr<PdfDocument> handbook_;
  testing::TempFolder folder_;
};

std::shared_ptr<PdfDocument> PdfRenderTest::handbook_;

TEST_F(PdfRenderTest, RegionMatchesTheSameAreaOfTheWholePage) {
  const int page = 4;  // body text and a staff figure
  Size size = handbook_->pageSize(page);
  // The factor gives a page size that is not whole: an A4 page becomes about 1011.98 × 1431.21
  // pixels. The image is rounded up to 1012 × 1432, but the exact size is passed as the scale, for
  // the whole page and the parts alike, or the pixels could not match.
  const double fullWidth = size.width * 1.7, fullHeight = size.height * 1.7;
  auto whole = render(*handbook_, {page, 0, 0, static_cast<int>(std::ceil(fullWidth)),
                                   static_cast<int>(std::ceil(fullHeight)), fullWidth, fullHeight});
  ASSERT_TRUE(whole.ok()) << whole.error;

  struct Region {
    int x, y, width, height;
  };
  for (Region r : {Region{150, 220, 300, 180}, Region{0, 0, 64, 64}, Region{333, 1017, 171, 97}}) {
    auto part = render(*handbook_, {page, r.x, r.y, r.width, r.height, fullWidth, fullHeight});
    ASSERT_TRUE(part.ok()) << part.error;
    ASSERT_EQ(part.value->width(), r.width);
    ASSERT_EQ(part.value->height(), r.height);
    EXPECT_EQ(testing::countDifferentPixels(*whole.value, r.x, r.y, *part.value, r.width, r.height),
              0)
        << "region at " << r.x << "," << r.y;
  }
}

TEST_F(PdfRenderTest, DrawsInPremultipliedArgbOnOpaqueWhite) {
  auto path = folder_.file("square.pdf");
  testing::writeFixturePdf(
      path, testing::FixturePdf::withPages({{200, 100}}));  // square (20,20)-(50,50), user space
  auto doc = PdfEngine::open(path);
  // Twice the size: the square covers x 40..100 and, counted from the top, y 100..160.
  auto result = render(*doc, {0, 0, 0, 400, 200, 400, 200});
  ASSERT_TRUE(result.ok()) << result.error;
  const PdfImage& image = *result.value;
  // 400 pixels of 4 bytes each, with no padding at the end of a row.
  EXPECT_EQ(image.stride(), 1600);
  EXPECT_EQ(image.pixel(70, 130), kBlack);
  EXPECT_EQ(image.pixel(10, 10), kWhite);
  // Guards the direction of y: were the page drawn upside down, the square would cover y 40 to 100
  // and this pixel would be black.
  EXPECT_EQ(image.pixel(70, 90), kWhite);
  EXPECT_EQ(image.pixel(399, 199), kWhite);

  // A region reaching beyond the page is white where there is no page.
  auto beyond = render(*doc, {0, 380, 180, 40, 40, 400, 200});
  ASSERT_TRUE(beyond.ok());
  // The region starts at (380, 180), so its last pixel is (419, 219) on a page of 400 × 200,
  // outside in both directions.
  EXPECT_EQ(beyond.value->pixel(39, 39), kWhite);
}

TEST_F(PdfRenderTest, RejectsRequestsThatDescribeNoRegion) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const int pages = handbook_->pageCount();
  // Each request breaks one rule: page below the range, page just past it, zero width, negative
  // height, zero page width and a page height that is not a number. The last one matters because a
  // comparison such as height <= 0 is false for NaN.
  for (PdfRenderRequest request :
       {PdfRenderRequest{-1, 0, 0, 10, 10, 100, 100},
        PdfRenderRequest{pages, 0, 0, 10, 10, 100, 100}, PdfRenderRequest{0, 0, 0, 0, 10, 100, 100},
        PdfRenderRequest{0, 0, 0, 10, -1, 100, 100}, PdfRenderRequest{0, 0, 0, 10, 10, 0, 100},
        PdfRenderRequest{0, 0, 0, 10, 10, 100, nan}}) {
    auto result = render(*handbook_, request);
    // A rejected request still has to call back, otherwise render() would wait forever.
    EXPECT_EQ(result.status, PdfJobStatus::failed) << request.pageIndex << " " << request.width;
    EXPECT_EQ(result.value, nullptr);
    EXPECT_FALSE(result.error.empty());
  }
}

TEST_F(PdfRenderTest, ParallelRendersMatchSequentialOnes) {
  std::vector<PdfRenderRequest> requests;
  for (int page = 3; page < 11; ++page) requests.push_back({page, 40, 60, 240, 320, 600, 850});

  std::vector<std::shared_ptr<PdfImage>> sequential;
  // The reference images come first, one at a time, since render() waits for each result before
  // the next request starts.
  for (const auto& request : requests) sequential.push_back(render(*handbook_, request).value);

  std::vector<testing::Waiter<PdfRenderResult>> waiters(requests.size());
  // Queues the eight requests before waiting for a result, so that they can overlap. Each has its
  // own Waiter because a promise accepts only one value.
  for (size_t i = 0; i < requests.size(); ++i) {
    handbook_->renderRegion(requests[i], PdfPriority::prefetch, waiters[i].callback());
  }
  for (size_t i = 0; i < requests.size(); ++i) {
    auto result = waiters[i].get();
    ASSERT_TRUE(result.ok()) << result.error;
    ASSERT_NE(sequential[i], nullptr);
    EXPECT_EQ(testing::countDifferentPixels(*sequential[i], 0, 0, *result.value, 240, 320), 0)
        << "page " << requests[i].pageIndex;
  }
}

// Each worker reads the document on its first render; an update of the book renamed over the file
// meanwhile must not mix into a document opened before it.
TEST_F(PdfRenderTest, RendersTheFileAsItWasOpenedAfterThePathIsReplaced) {
  auto path = folder_.file("book.pdf");
  testing::writeFixturePdf(path, testing::FixturePdf::withPages({{200, 100}}));
  auto doc = PdfEngine::open(path);
  auto update = folder_.file("update.pdf");
  testing::writeFixturePdf(update, testing::FixturePdf::withPages({{400, 200}, {400, 200}}));
  // The replacement is written under another name and then renamed, so the file that was opened is
  // not itself overwritten.
  std::filesystem::rename(update, path);

  std::vector<testing::Waiter<PdfRenderResult>> waiters(8);  // enough to reach every worker
  for (auto& waiter : waiters) {
    doc->renderRegion({0, 0, 0, 400, 200, 400, 200}, PdfPriority::visible, waiter.callback());
  }
  for (auto& waiter : waiters) {
    auto result = waiter.get();
    ASSERT_TRUE(result.ok()) << result.error;
    // Tells the two files apart: the opened page is drawn at twice its size with the square at x
    // 40 to 100, y 100 to 160. The replacement would be drawn at its own size with the square at x
    // 20 to 50, y 150 to 180, leaving this pixel white.
    EXPECT_EQ(result.value->pixel(70, 130), kBlack);  // the square where the opened page has it
    EXPECT_EQ(result.value->pixel(70, 90), kWhite);
  }
}

TEST_F(PdfRenderTest, DocumentStaysOpenForRequestsInFlight) {
  auto doc = PdfEngine::open(testing::manualPath());
  testing::Waiter<PdfRenderResult> waiter;
  doc->renderRegion({1, 0, 0, 100, 100, 300, 400}, PdfPriority::thumbnail, waiter.callback());
  // Gives up the test's reference while the request may still be queued or running; the render
  // must finish with a good result all the same.
  doc.reset();
  EXPECT_TRUE(waiter.get().ok());
}

}  // namespace
}  // namespace vv
