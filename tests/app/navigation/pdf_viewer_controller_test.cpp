// The shared behaviour that PdfViewerController gives every viewer: scales, conversions and steps.
#include "pdf/api/pdf_viewer_controller.h"

#include <gtest/gtest.h>

#include "app/navigation/fake_pdf_viewer.h"

namespace vv {
namespace {

using testing::FakePdfViewer;

TEST(PdfViewerController, PageAndDocumentPointsConvertBothWays) {
  FakePdfViewer viewer({{600, 800}, {300, 400}});  // page 2 at (158, 816)
  struct Case {
    Point document;
    PdfPagePoint page;
  } cases[] = {
      {{8, 8}, {1, {0, 800}}},        // top left of page 1 is its user-space (0, height)
      {{458, 608}, {1, {450, 200}}},  // y grows upwards in user space
      {{308, 1016}, {2, {150, 200}}},
  };
  for (const auto& c : cases) {
    auto page = viewer.documentToPage(c.document);
    EXPECT_EQ(page, c.page) << c.document.x << "," << c.document.y;
    EXPECT_EQ(viewer.pageToDocument(c.page), c.document);
  }
  EXPECT_EQ(viewer.documentToPage({2, 2}), std::nullopt);  // in the margin
  EXPECT_EQ(viewer.pageToDocument({3, {0, 0}}), std::nullopt);
}

TEST(PdfViewerController, ZoomStepsMoveToTheNextStepWithinTheRange) {
  FakePdfViewer viewer(std::vector<Size>(3, Size{600, 800}));
  viewer.setZoomSteps({0.5, 1.0, 1.25, 2.0, 8.0});
  struct Case {
    double from;
    bool up;
    double to;
  } cases[] = {
      {1.0, true, 1.25}, {1.1, true, 1.25},         {1.1, false, 1.0}, {1.25, false, 1.0},
      {8.0, true, 8.0},  {1.0, false, 600.0 / 816},  // 0.5 lies below the page fit
  };
  for (const auto& c : cases) {
    viewer.setZoomValue(c.from);
    viewer.stepZoom(c.up);
    EXPECT_NEAR(viewer.currentZoom(), c.to, 1e-9) << c.from << (c.up ? " up" : " down");
  }
}

TEST(PdfViewerController, ScalesFollowTheLayoutAndTheCurrentPage) {
  FakePdfViewer viewer({{600, 800}, {1200, 800}});
  EXPECT_NEAR(viewer.coverScale(), 800.0 / 1216, 1e-9);  // widest page 1200
  viewer.overridePageNumber(std::optional<int>{1});
  EXPECT_NEAR(viewer.minScale(), 800.0 / 1216, 1e-9);  // cover below page 1's fit (0.7353)
  viewer.setViewSize({20000, 20000});
  EXPECT_EQ(viewer.minScale(), 8);  // never above the maximum
}

}  // namespace
}  // namespace vv
