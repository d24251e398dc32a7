/*
 * Checks which zoom fits are offered for each page layout, which zoom and centre they apply, and
 * how requests are limited. The target reads the viewer and the distribution notifier and passes
 * on changes of both. Its fits come from comparing the scale that covers the view with the
 * smallest allowed scale, and applying one sends the viewer a centre and a zoom, which the fake
 * logs. The last tests check the choice and the centre as plain functions.
 */
#include "app/navigation/pdf_zoom.h"

#include <gtest/gtest.h>

#include "app/navigation/fake_pdf_viewer.h"
#include "app/navigation/pdf_zoom_target.h"
#include "app/navigation/scoped_connection.h"

namespace vv {
namespace {

using testing::FakePdfViewer;

// Four pages of 600 x 800 in an 800 x 600 view. Page fit: min(800 / 616, 600 / 816) = 0.7353.
constexpr double kPageFit = 600.0 / 816;

class PdfZoomTest : public ::testing::Test {
 protected:
  // Both have to change together: the viewer lays out its pages by its own distribution, while the
  // target is given the notifier.
  void useDistribution(PdfPageDistribution d) {
    viewer.setDistribution(d);
    distribution.setValue(d);
  }

  FakePdfViewer viewer{std::vector<Size>(4, Size{600, 800})};
  ValueNotifier<PdfPageDistribution> distribution{PdfPageDistribution::verticalSingle};
  // Declared last because it is built on the viewer and the notifier, and so is destroyed before
  // them.
  PdfZoomTarget target{viewer, distribution};
};

TEST_F(PdfZoomTest, FitChoicesOfEachLayout) {
  struct Case {
    PdfPageDistribution distribution;
    std::vector<std::pair<std::string, double>> fits;
  } cases[] = {
      // Document 616 x 3240: covering by width (1.2987) differs from the page fit.
      {PdfPageDistribution::verticalSingle, {{"Width", 800.0 / 616}, {"Page", kPageFit}}},
      // Document 2440 x 816: covering by height is the page fit, so width is offered instead.
      {PdfPageDistribution::horizontalSingle, {{"Width", 800.0 / 616}, {"Page", kPageFit}}},
      // Document 1224 x 2432: the spread covers the width (0.6536), below the page fit, so the
      // page's height fit is offered.
      {PdfPageDistribution::verticalDouble, {{"Height", kPageFit}, {"Page", 800.0 / 1224}}},
  };
  for (const auto& c : cases) {
    useDistribution(c.distribution);
    auto fits = target.fits();
    // A wrong count must stop the test here, as the loop below indexes both lists.
    ASSERT_EQ(fits.size(), c.fits.size());
    for (size_t i = 0; i < fits.size(); ++i) {
      EXPECT_EQ(fits[i].label, c.fits[i].first) << pdfPageDistributionName(c.distribution);
      EXPECT_NEAR(fits[i].zoom, c.fits[i].second, 1e-9) << pdfPageDistributionName(c.distribution);
    }
  }
  // This relies on the loop ending with the double layout, the case that offers the height.
  EXPECT_EQ(target.fits()[0].tooltip, "Fit the Page Height");
}

TEST_F(PdfZoomTest, PageFitInDoubleLayoutCentresOnTheSpreadOfTheCurrentPage) {
  useDistribution(PdfPageDistribution::verticalDouble);
  viewer.scrollTo({0, 816});  // page 2 fills most of the view
  ASSERT_EQ(viewer.pageNumber(), 2);

  auto fits = target.fits();
  // The second choice is the page fit. Its centre is the middle of the whole spread, x = (8 +
  // 1216) / 2 = 612 and y = 816 + 400 = 1216, not that of page 2 alone.
  fits[1].apply();
  ASSERT_EQ(viewer.zoomRequests.size(), 1u);
  // Pages 2 (8, 816) and 3 (616, 816), both 600 x 800: the spread spans x 8-1216.
  EXPECT_EQ(viewer.zoomRequests[0].first, (Point{612, 1216}));
  EXPECT_NEAR(viewer.zoomRequests[0].second, 800.0 / 1224, 1e-9);
}

TEST_F(PdfZoomTest, WidthFitInHorizontalLayoutShowsThePageTop) {
  useDistribution(PdfPageDistribution::horizontalSingle);
  const double zoom = 800.0 / 616;
  target.fits()[0].apply();
  ASSERT_EQ(viewer.zoomRequests.size(), 1u);
  // Page 1 at (8, 8): its top less the margin meets the top of the view.
  EXPECT_NEAR(viewer.zoomRequests[0].first.x, 308, 1e-9);
  // The view shows 600 / zoom document units in height, so a centre at half of that puts the top
  // edge at 0.
  EXPECT_NEAR(viewer.zoomRequests[0].first.y, 300 / zoom, 1e-9);
  EXPECT_NEAR(viewer.visibleRect().top(), 0, 1e-9);
}

TEST_F(PdfZoomTest, NaturalFitAtTheCoverScaleZoomsAboutTheViewCentre) {
  viewer.scrollTo({0, 900});
  // The centre is read before fitting, since the zoom may move the view.
  const Point centre = viewer.centerPosition();
  fitPdfZoom(viewer, PdfFit::width, false, viewer.coverScale());
  ASSERT_EQ(viewer.zoomRequests.size(), 1u);
  EXPECT_EQ(viewer.zoomRequests[0].first, centre);
}

// The range runs from the page fit, 0.7353, to 8. Requests of 100 and 0.01 end on these limits,
// and 2 passes unchanged.
TEST_F(PdfZoomTest, ZoomIsClampedToTheViewersRange) {
  struct Case {
    double requested, applied;
  } cases[] = {{100, 8}, {0.01, kPageFit}, {2, 2}};
  for (const auto& c : cases) {
    target.setZoom(c.requested);
    EXPECT_NEAR(viewer.currentZoom(), c.applied, 1e-9) << c.requested;
  }
  EXPECT_NEAR(target.minZoom(), kPageFit, 1e-9);
  EXPECT_EQ(target.maxZoom(), 8);
}

TEST_F(PdfZoomTest, FittingToTheDistributionZoomsToTheCoverScale) {
  useDistribution(PdfPageDistribution::horizontalSingle);
  fitPdfToCurrentDistribution(viewer);
  // The document is 2440 x 816, so covering the 800 x 600 view takes the larger of 800 / 2440 and
  // 600 / 816, which is the height.
  EXPECT_NEAR(viewer.currentZoom(), kPageFit, 1e-9);
}

// Callers still get two choices to display, both at 1.0, and applying them, setting a zoom or
// fitting the layout sends no request.
TEST_F(PdfZoomTest, NotReadyViewerOffersNeutralFitsThatChangeNothing) {
  viewer.setReady(false);
  auto fits = target.fits();
  ASSERT_EQ(fits.size(), 2u);
  EXPECT_EQ(fits[0].label, "Width");
  EXPECT_EQ(fits[0].zoom, 1.0);
  EXPECT_EQ(fits[1].zoom, 1.0);
  for (auto& fit : fits) fit.apply();
  target.setZoom(3);
  fitPdfToCurrentDistribution(viewer);
  EXPECT_TRUE(viewer.zoomRequests.empty());
  EXPECT_EQ(target.minZoom(), 1.0);
  EXPECT_EQ(target.maxZoom(), 1.0);
  EXPECT_EQ(pdfOtherFitZoom(viewer, false), std::nullopt);
}

TEST_F(PdfZoomTest, OtherFitNeedsAValidCurrentPage) {
  // The document has four pages, so 0 and 5 lie just outside either end.
  for (int page : {0, 5}) {
    viewer.overridePageNumber(std::optional<int>{page});
    EXPECT_EQ(pdfOtherFitZoom(viewer, true), std::nullopt) << page;
  }
  viewer.overridePageNumber(std::optional<int>{1});
  EXPECT_NEAR(*pdfOtherFitZoom(viewer, true), 800.0 / 616, 1e-9);
}

TEST_F(PdfZoomTest, ListenersHearTheViewerAndTheLayout) {
  int heard = 0;
  testing::ScopedConnection c = target.addListener([&] { ++heard; });
  viewer.setZoomValue(2);
  distribution.setValue(PdfPageDistribution::verticalDouble);
  EXPECT_EQ(heard, 2);
}

// Cover and minimum are compared as whole percentages: 0.7402 and 0.7398 both show 74, so the
// other fit of 0.9 takes the first place. With 1.3 against 0.74 the cover scale keeps it. If there
// is no other fit, the cover scale is offered even though both read 74. The flag swaps which of
// width and height is the natural fit.
TEST(PdfFitChoices, OtherFitOnlyWhenCoverAndMinimumShowTheSamePercentage) {
  using C = std::vector<PdfFitChoice>;
  EXPECT_EQ(pdfFitChoices(false, 0.9, 0.7402, 0.7398),
            (C{{PdfFit::height, 0.9}, {PdfFit::page, 0.7398}}));
  EXPECT_EQ(pdfFitChoices(true, 0.9, 0.7402, 0.7398),
            (C{{PdfFit::width, 0.9}, {PdfFit::page, 0.7398}}));
  EXPECT_EQ(pdfFitChoices(false, std::nullopt, 0.74, 0.74),
            (C{{PdfFit::width, 0.74}, {PdfFit::page, 0.74}}));
  EXPECT_EQ(pdfFitChoices(true, 0.9, 1.3, 0.74), (C{{PdfFit::height, 1.3}, {PdfFit::page, 0.74}}));
}

TEST(PdfPageFitCenter, CentreOrTopAligned) {
  const Rect rect{100, 200, 600, 800};
  EXPECT_EQ(pdfPageFitCenter(false, rect, {800, 600}, 2), (Point{400, 600}));
  // Top alignment starts a margin above the page, 200 - 8 = 192, and adds half the visible height,
  // 600 / 2 / 2 = 150, giving 342.
  EXPECT_EQ(pdfPageFitCenter(true, rect, {800, 600}, 2), (Point{400, 342}));
}

}  // namespace
}  // namespace vv
