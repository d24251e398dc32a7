// The viewer's geometry without a display: the standard layout, the viewport's clamping (insets
// included) and conversions, the current page, destinations, zoom steps and the tile grid.

#include "pdf/viewer/layout/viewport.h"

#include <gtest/gtest.h>

#include <cmath>

#include "pdf/viewer/layout/destination_target.h"
#include "pdf/viewer/layout/zoom_steps.h"
#include "pdf/viewer/render/tile_grid.h"

namespace vv {
namespace {

TEST(StandardPdfPageLayout, CentresPagesOnTheWidestInOneColumn) {
  auto layout = standardPdfPageLayout({{600, 800}, {400, 300}}, 8);
  ASSERT_EQ(layout.pageRects.size(), 2u);
  EXPECT_EQ(layout.pageRects[0], (Rect{8, 8, 600, 800}));
  EXPECT_EQ(layout.pageRects[1], (Rect{108, 816, 400, 300}));
  EXPECT_EQ(layout.documentSize, (Size{616, 1124}));
}

PdfViewport viewportOf(std::vector<Size> pages, Size view, double zoom = 1) {
  PdfViewport viewport;
  viewport.setLayout(standardPdfPageLayout(pages, 8));
  viewport.setViewSize(view);
  viewport.moveTo({0, 0}, zoom);
  return viewport;
}

TEST(PdfViewport, StaysInsideTheDocumentAndCentresWhatIsSmallerThanTheView) {
  auto viewport = viewportOf({{600, 800}, {600, 800}}, {400, 300});
  viewport.moveTo({-50, 5000}, 1);
  // Vertically the view reaches the end; horizontally the document is wider, so it clamps to 0.
  EXPECT_EQ(viewport.origin(), (Point{0, 1624 - 300}));
  viewport.moveTo({0, 0}, 0.25);  // document 154 × 406 at zoom .25 in a view of 400 × 300
  EXPECT_DOUBLE_EQ(viewport.origin().x, (616 - 400 / 0.25) / 2);
  EXPECT_DOUBLE_EQ(viewport.origin().y, 0);
}

TEST(PdfViewport, KeepsItsInsetsClearAtEveryZoom) {
  // One 600 × 800 page: document 616 × 816. Insets as a shadow offset down and right needs.
  const PdfViewInsets insets{2, 2, 6, 6};
  struct Case {
    const char* name;
    Size view;
    double zoom;
    Point wanted;
    Point origin;  // in document units
  } cases[] = {
      {"the far end leaves the right and bottom insets",
       {400, 300},
       2,
       {5000, 5000},
       {616 - 200 + 6 / 2.0, 816 - 150 + 6 / 2.0}},
      {"the near end leaves the left and top insets", {400, 300}, 1, {-5000, -5000}, {-2, -2}},
      {"smaller than the view: centred with its insets",
       {1000, 1000},
       1,
       {0, 0},
       {(616 - 1000 + 6 - 2) / 2.0, (816 - 1000 + 6 - 2) / 2.0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto viewport = viewportOf({{600, 800}}, c.view);
    viewport.setInsets(insets);
    viewport.moveTo(c.wanted, c.zoom);
    EXPECT_NEAR(viewport.origin().x, c.origin.x, 1e-9);
    EXPECT_NEAR(viewport.origin().y, c.origin.y, 1e-9);
  }

  // The cover scale fits the document and the insets: at it, the whole width shows with the
  // insets clear on both sides.
  auto viewport = viewportOf({{600, 800}, {600, 800}}, {400, 300});
  viewport.setInsets(insets);
  const double cover = viewport.coverScale();
  EXPECT_DOUBLE_EQ(cover, (400 - 2 - 6) / 616.0);
  viewport.moveTo({0, 0}, cover);
  EXPECT_NEAR(viewport.documentToView(Point{0, 0}).x, 2, 1e-9);
  EXPECT_NEAR(viewport.documentToView(Point{616, 0}).x, 400 - 6, 1e-9);
}

TEST(PdfViewport, ZoomAboutAPointKeepsItUnderThePointer) {
  auto viewport = viewportOf({{600, 800}, {600, 800}, {600, 800}}, {400, 300});
  viewport.moveTo({100, 500}, 1);
  const Point viewPoint{120, 90};
  const Point document = viewport.viewToDocument(viewPoint);
  viewport.zoomAbout(document, viewPoint, 2.5);
  EXPECT_DOUBLE_EQ(viewport.zoom(), 2.5);
  const Point back = viewport.documentToView(document);
  EXPECT_NEAR(back.x, viewPoint.x, 1e-9);
  EXPECT_NEAR(back.y, viewPoint.y, 1e-9);
}

TEST(PdfViewport, RejectsZoomsOutsideItsRange) {
  auto viewport = viewportOf({{600, 800}}, {400, 300});
  viewport.moveTo({0, 0}, 40);
  EXPECT_DOUBLE_EQ(viewport.zoom(), PdfViewport::kMaxZoom);
  viewport.moveTo({0, 0}, std::nan(""));
  EXPECT_DOUBLE_EQ(viewport.zoom(), PdfViewport::kMaxZoom);
  viewport.moveTo({0, 0}, -1);
  EXPECT_DOUBLE_EQ(viewport.zoom(), PdfViewport::kMaxZoom);
}

TEST(PdfViewport, CurrentPageIsUnderTheCentreElseTheMostVisible) {
  // Two columns with a gap in the middle: the centre of the view falls between pages.
  PdfViewport viewport;
  viewport.setLayout({{{8, 8, 100, 100}, {216, 8, 100, 100}, {216, 116, 100, 100}}, {324, 224}});
  viewport.setViewSize({324, 100});
  viewport.moveTo({0, 0}, 1);
  EXPECT_EQ(viewport.currentPageIndex(), std::optional<int>(0));  // equal areas: the first
  viewport.moveTo({0, 60}, 1);
  // Centre (162, 110) is in the gutter; page 3 shows 44 units of height against 48 of page 1.
  EXPECT_EQ(viewport.currentPageIndex(), std::optional<int>(0));
  viewport.moveTo({0, 100}, 1);
  EXPECT_EQ(viewport.currentPageIndex(), std::optional<int>(2));
  viewport.setViewSize({100, 100});
  viewport.moveTo({216, 150}, 1);  // centre (266, 200) on page 3
  EXPECT_EQ(viewport.currentPageIndex(), std::optional<int>(2));
}

struct DestinationCase {
  const char* name;
  PdfDestination destination;
  PdfViewTarget expected;
};

TEST(PdfDestinationTarget, PlacesEachCommand) {
  // Page at (8, 108) of 600 × 800 points at zoom 1; view 400 × 300, now at (20, 30), zoom 1.5.
  const Rect page{8, 108, 600, 800};
  const Size size{600, 800};
  const DestinationCase cases[] = {
      {"XYZ keeps the zoom", PdfDestination::xyz(2, 100, 700), {1.5, {108, 208}}},
      {"XYZ with zoom", PdfDestination::xyz(2, 100, 700, 2.0), {2.0, {108, 208}}},
      {"XYZ without left keeps it", PdfDestination::xyz(2, std::nullopt, 700), {1.5, {20, 208}}},
      {"XYZ without top: page top", PdfDestination::xyz(2, 0, std::nullopt), {1.5, {8, 108}}},
      {"FitH",
       PdfDestination::make(2, PdfDestinationCommand::fitH, {700}),
       {400.0 / 616, {0, 208}}},
      {"FitV",
       PdfDestination::make(2, PdfDestinationCommand::fitV, {100}),
       {300.0 / 816, {108, 100}}},
      {"Fit",
       PdfDestination::make(2, PdfDestinationCommand::fit),
       {300.0 / 816, {308 - 200 * 816 / 300.0, 508 - 408}}},
      {"FitR",
       PdfDestination::make(2, PdfDestinationCommand::fitR, {100, 500, 300, 700}),
       {1.5, {208 - 400 / 1.5 / 2, 308 - 300 / 1.5 / 2}}},
      {"unknown: page top",
       PdfDestination::make(2, PdfDestinationCommand::unknown),
       {1.5, {20, 108}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto target = pdfDestinationTarget(c.destination, page, size, 1.5, {20, 30}, {400, 300});
    EXPECT_NEAR(target.zoom, c.expected.zoom, 1e-9);
    EXPECT_NEAR(target.origin.x, c.expected.origin.x, 1e-9);
    EXPECT_NEAR(target.origin.y, c.expected.origin.y, 1e-9);
  }
}

TEST(PdfViewerZoomSteps, RunFromTheMinimumToTheMaximumWithTheFits) {
  auto steps = pdfViewerZoomSteps(0.4, 0.9, 8);
  ASSERT_FALSE(steps.empty());
  EXPECT_DOUBLE_EQ(steps.front(), 0.4);
  EXPECT_DOUBLE_EQ(steps.back(), 8);
  EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
  EXPECT_NE(std::find(steps.begin(), steps.end(), 0.9), steps.end());
  EXPECT_EQ(std::find(steps.begin(), steps.end(), 0.25), steps.end());
  // 1.0 lies within 2 % of neither fit and stays; 0.5 too.
  EXPECT_NE(std::find(steps.begin(), steps.end(), 1.0), steps.end());
  // A fit next to a usual step replaces it.
  auto near = pdfViewerZoomSteps(0.995, 1.5, 8);
  EXPECT_EQ(std::count_if(near.begin(), near.end(), [](double s) { return s > 0.98 && s < 1.02; }),
            1);
}

TEST(PageTiles, CoverTheShownPartOfAPageAndStopAtItsEdge) {
  const Rect page{8, 8, 600, 800};
  const ScaleKey scale = scaleKeyOf(2.0);  // 1200 × 1600 pixels: 3 × 4 tiles
  auto all = pageTilesIn(0, page, {0, 0, 1000, 1000}, scale);
  ASSERT_EQ(all.size(), 12u);
  EXPECT_EQ(all.back().request.x, 1024);
  EXPECT_EQ(all.back().request.width, 1200 - 1024);
  EXPECT_EQ(all.back().request.height, 1600 - 1536);
  auto corner = pageTilesIn(0, page, {8, 8, 100, 100}, scale);
  ASSERT_EQ(corner.size(), 1u);
  EXPECT_EQ(tileDocumentRect(corner[0].request, page), (Rect{8, 8, 256, 256}));
  EXPECT_TRUE(pageTilesIn(0, page, {700, 0, 100, 100}, scale).empty());
}

TEST(PagePreview, IsSmallAndOnlyWhenTheSharpPageIsLarger) {
  const Rect page{8, 8, 600, 800};
  auto preview = pagePreview(0, page, scaleKeyOf(2.0));
  ASSERT_TRUE(preview.has_value());
  EXPECT_TRUE(preview->key.isPreview());
  EXPECT_LE(preview->request.height, kPreviewPixels + 1);
  EXPECT_FALSE(pagePreview(0, page, scaleKeyOf(0.3)).has_value());
}

}  // namespace
}  // namespace vv
