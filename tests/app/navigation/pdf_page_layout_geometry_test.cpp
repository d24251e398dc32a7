/*
 * Pins the page rectangles and document sizes that the layout functions compute from a list of
 * page sizes. The expected numbers put 8 units around the document and between neighbouring pages,
 * and the document size includes the outer margin. The tests share no changing state; the last one
 * checks that the lookup by distribution gives the same results as calling the layout functions
 * directly.
 */
#include "app/navigation/pdf_page_layout_geometry.h"

#include <gtest/gtest.h>

namespace vv {
namespace {

const Size kPage{600, 800};

// Each x is the previous one plus 600 and a gap of 8: 8, 616, 1224. The closing margin makes the
// width 1224 + 600 + 8 = 1832.
TEST(PdfPageLayoutGeometry, HorizontalRowOfEqualPages) {
  auto layout = handbookHorizontalPageLayoutGeometry({kPage, kPage, kPage});
  EXPECT_EQ(layout.pageRects,
            (std::vector<Rect>{{8, 8, 600, 800}, {616, 8, 600, 800}, {1224, 8, 600, 800}}));
  EXPECT_EQ(layout.documentSize, (Size{1832, 816}));
}

TEST(PdfPageLayoutGeometry, HorizontalCentresShorterPagesOnTheTallest) {
  auto layout = handbookHorizontalPageLayoutGeometry({{600, 800}, {500, 400}});
  // The row is 800 high, so a page of 400 is pushed down by (800 - 400) / 2 = 200 below the margin
  // of 8.
  EXPECT_EQ(layout.pageRects[1], (Rect{616, 208, 500, 400}));
  EXPECT_EQ(layout.documentSize, (Size{1124, 816}));
}

// Page 1 sits alone in the right column, pages 2 and 3 form a spread, and page 4 starts the next
// row on the left. Three rows of 808 plus the first margin give 2432.
TEST(PdfPageLayoutGeometry, VerticalDoubleSpreadsAfterTheFirstPage) {
  auto layout = handbookVerticalDoublePageLayoutGeometry({kPage, kPage, kPage, kPage});
  EXPECT_EQ(
      layout.pageRects,
      (std::vector<Rect>{
          {616, 8, 600, 800}, {8, 816, 600, 800}, {616, 816, 600, 800}, {8, 1624, 600, 800}}));
  EXPECT_EQ(layout.documentSize, (Size{1224, 2432}));
}

TEST(PdfPageLayoutGeometry, VerticalDoubleCentresTheShorterPageOfASpread) {
  // Page 2 is narrower and shorter: right-aligned against the gutter, centred in the row.
  auto layout = handbookVerticalDoublePageLayoutGeometry({kPage, {400, 600}, kPage});
  // The left column ends at 608, so x is 608 - 400 = 208; y is 816 + (800 - 600) / 2 = 916.
  EXPECT_EQ(layout.pageRects[1], (Rect{208, 916, 400, 600}));
  EXPECT_EQ(layout.pageRects[2], (Rect{616, 816, 600, 800}));
  EXPECT_EQ(layout.documentSize, (Size{1224, 1624}));
}

// The last row is as high as its single page, 816 + 500 + 8 = 1324, while the width still counts
// both columns.
TEST(PdfPageLayoutGeometry, VerticalDoubleLastEvenPageFormsItsOwnRow) {
  auto layout = handbookVerticalDoublePageLayoutGeometry({kPage, {600, 500}});
  EXPECT_EQ(layout.pageRects[1], (Rect{8, 816, 600, 500}));
  EXPECT_EQ(layout.documentSize, (Size{1224, 1324}));
}

TEST(PdfPageLayoutGeometry, SingleColumnCentresNarrowerPages) {
  auto layout = standardSingleColumnPageLayoutGeometry({kPage, {400, 300}});
  // The narrower page is indented by (600 - 400) / 2 = 100 beyond the margin.
  EXPECT_EQ(layout.pageRects, (std::vector<Rect>{{8, 8, 600, 800}, {108, 816, 400, 300}}));
  EXPECT_EQ(layout.documentSize, (Size{616, 1124}));
}

TEST(PdfPageLayoutGeometry, EachDistributionHasItsLayoutAndAnchor) {
  const std::vector<Size> pages = {kPage, kPage, kPage};
  struct Case {
    PdfPageDistribution distribution;
    PdfPageLayout expected;
    PdfPageAnchor anchor;
  } cases[] = {
      {PdfPageDistribution::verticalSingle, standardSingleColumnPageLayoutGeometry(pages),
       PdfPageAnchor::top},
      {PdfPageDistribution::verticalDouble, handbookVerticalDoublePageLayoutGeometry(pages),
       PdfPageAnchor::top},
      {PdfPageDistribution::horizontalSingle, handbookHorizontalPageLayoutGeometry(pages),
       PdfPageAnchor::left},
  };
  for (const auto& c : cases) {
    // The direct calls above pass no margin, so equality also ties their default to the 8 given
    // here.
    EXPECT_EQ(pdfPageLayoutFor(c.distribution)(pages, {800, 600}, 8), c.expected);
    EXPECT_EQ(pdfPageAnchorStartFor(c.distribution), c.anchor);
  }
}

}  // namespace
}  // namespace vv
