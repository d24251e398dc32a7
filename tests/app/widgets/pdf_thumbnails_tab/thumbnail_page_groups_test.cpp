// Page groups, labels and the place of a page in its tile, for the three layouts.

#include "app/widgets/pdf_thumbnails_tab/thumbnail_page_groups.h"

#include <gtest/gtest.h>

namespace vv {
namespace {

using Groups = std::vector<std::vector<int>>;
using D = PdfPageDistribution;

// Page 1 stands alone in the double layout and pairs start at page 2, so an even count leaves its
// last page alone: 8 pages give 1, 2-3, 4-5, 6-7, 8, while 5 pages end on the pair 4-5. A count of
// zero or below gives no groups.
TEST(ThumbnailPageGroupsTest, GroupsFollowTheLayout) {
  struct Case {
    int pages;
    D distribution;
    Groups groups;
  };
  const Case cases[] = {
      {0, D::verticalDouble, {}},
      {-3, D::verticalSingle, {}},
      {1, D::verticalDouble, {{1}}},
      {4, D::verticalDouble, {{1}, {2, 3}, {4}}},
      {5, D::verticalDouble, {{1}, {2, 3}, {4, 5}}},
      {8, D::verticalDouble, {{1}, {2, 3}, {4, 5}, {6, 7}, {8}}},
      {4, D::verticalSingle, {{1}, {2}, {3}, {4}}},
      {3, D::horizontalSingle, {{1}, {2}, {3}}},
  };
  for (const Case& c : cases) {
    // The expectation doesn't stop the loop, so the trace tells which row failed.
    SCOPED_TRACE(std::to_string(c.pages) + " pages, " +
                 std::string(pdfPageDistributionName(c.distribution)));
    EXPECT_EQ(thumbnailPageGroups(c.pages, c.distribution), c.groups);
  }
}

// Within a spread the even page is pushed right and the odd one left, so both touch the middle.
// Group size outranks parity: page 8 alone is centred. The layout outranks both, as the horizontal
// row with a group size of 2 shows.
TEST(ThumbnailPageGroupsTest, SpreadPagesMeetInTheMiddleAndLonePagesAreCentred) {
  struct Case {
    D distribution;
    int page, groupSize;
    ThumbnailAlignment alignment;
  };
  const Case cases[] = {
      {D::verticalDouble, 2, 2, ThumbnailAlignment::centreRight},
      {D::verticalDouble, 3, 2, ThumbnailAlignment::centreLeft},
      {D::verticalDouble, 1, 1, ThumbnailAlignment::centre},
      {D::verticalDouble, 8, 1, ThumbnailAlignment::centre},
      {D::verticalSingle, 2, 1, ThumbnailAlignment::centre},
      {D::horizontalSingle, 3, 2, ThumbnailAlignment::centre},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("page " + std::to_string(c.page));
    EXPECT_EQ(thumbnailAlignmentForPage(c.distribution, c.page, c.groupSize), c.alignment);
  }
}

// A single page gets no dash, and an empty group gives an empty label.
TEST(ThumbnailPageGroupsTest, LabelsNameTheFirstAndLastPage) {
  EXPECT_EQ(thumbnailGroupLabel({1}), "1");
  EXPECT_EQ(thumbnailGroupLabel({2, 3}), "2-3");
  EXPECT_EQ(thumbnailGroupLabel({}), "");
}

}  // namespace
}  // namespace vv
