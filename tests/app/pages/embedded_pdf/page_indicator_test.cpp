// The page indicator's text and geometry.

#include <gtest/gtest.h>

#include "app/navigation/fake_pdf_viewer.h"
#include "app/widgets/page_indicator/page_indicator_geometry.h"

namespace vv {
namespace {

// The two helpers are called directly, so nothing is drawn. The text needs both a ready viewer and
// a known current page; if either is missing, the answer is nullopt and not an empty string.
TEST(PdfPageIndicatorText, ShowsTheCurrentPageAndTheCountOnceReady) {
  testing::FakePdfViewer viewer(std::vector<Size>(240, {600, 800}));
  viewer.setReady(false);
  EXPECT_EQ(pdfPageIndicatorText(viewer), std::nullopt);
  viewer.setReady(true);
  viewer.overridePageNumber(std::optional<int>(12));
  EXPECT_EQ(pdfPageIndicatorText(viewer), "12 / 240");
  viewer.overridePageNumber(std::optional<int>());
  EXPECT_EQ(pdfPageIndicatorText(viewer), std::nullopt);
}

TEST(PageIndicatorGeometry, PadsTheTextAndSitsTwelveFromTheBottomRight) {
  const Size box = pageIndicatorBoxSize({40, 16});
  EXPECT_EQ(box, (Size{60, 24}));
  // Left is 800 - 60 - 12 = 728 and top is 600 - 24 - 12 = 564.
  EXPECT_EQ(pageIndicatorRect({800, 600}, box), (Rect{728, 564, 60, 24}));
}

}  // namespace
}  // namespace vv
