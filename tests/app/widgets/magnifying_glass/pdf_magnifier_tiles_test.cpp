// The page regions under the lens over a PDF book: one per page the lens overlaps, in whole pixels
// at the lens's scale, none for pages it only touches or for a scale that is no scale; and the
// layout rectangle each region covers.

#include "app/widgets/magnifying_glass/pdf_magnifier_tiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vv {
namespace {

// Two A-ish pages, one above the other with a 10-unit gap.
const std::vector<Rect> kPages = {{0, 0, 600, 800}, {0, 810, 600, 800}};

TEST(PdfMagnifierTiles, OneRegionPerOverlappedPageInWholePixels) {
  struct Case {
    const char* name;
    Rect document;
    std::vector<Rect> pages;
    double scale;
    std::vector<PdfMagnifierTile> tiles;
  } cases[] = {
      {"across the gap: a region of each page",
       {100, 700, 200, 200},
       kPages,
       2,
       {{0, 200, 1400, 400, 200, 1200, 1600}, {1, 200, 0, 400, 180, 1200, 1600}}},
      {"only touching a page's edge", {100, 800, 200, 10}, kPages, 2, {}},
      {"fractions round outwards", {0.3, 0.3, 1, 1}, {{0, 0, 10, 10}}, 1.5,
       {{0, 0, 0, 2, 2, 15, 15}}},
      {"past the page's edge: cut at its pixel edge", {5, 5, 20, 20}, {{0, 0, 10, 10}}, 1.25,
       {{0, 6, 6, 7, 7, 12.5, 12.5}}},
      {"no scale", {100, 700, 200, 200}, kPages, 0, {}},
      {"a negative scale", {100, 700, 200, 200}, kPages, -1, {}},
      {"not a number", {100, 700, 200, 200}, kPages, std::nan(""), {}},
      {"infinite", {100, 700, 200, 200}, kPages, std::numeric_limits<double>::infinity(), {}},
      {"no pages", {100, 700, 200, 200}, {}, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pdfMagnifierTiles(c.document, c.pages, c.scale), c.tiles);
  }
}

TEST(PdfMagnifierTiles, ARegionCoversItsPartOfThePageLayout) {
  const auto tiles = pdfMagnifierTiles({100, 700, 200, 200}, kPages, 2);
  ASSERT_EQ(tiles.size(), 2u);
  EXPECT_EQ(pdfMagnifierTileRect(tiles[0], kPages[0]), (Rect{100, 700, 200, 100}));
  EXPECT_EQ(pdfMagnifierTileRect(tiles[1], kPages[1]), (Rect{100, 810, 200, 90}));
}

}  // namespace
}  // namespace vv
