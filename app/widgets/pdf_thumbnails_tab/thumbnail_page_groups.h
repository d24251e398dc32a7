#pragma once
// How the thumbnails tab groups pages (GTK-free): as the viewer lays them out, one page per entry
// in the single-page layouts and book spreads (page 1 alone, then 2-3, 4-5, ...) in the double
// layout; and where a page sits in its tile, so that the two pages of a spread meet in the middle.

#include <string>
#include <vector>

#include "app/models/pdf_page_distribution.h"

namespace vv {

// 1-based page numbers, one list per entry; empty below 1 page.
std::vector<std::vector<int>> thumbnailPageGroups(int pageCount, PdfPageDistribution distribution);

enum class ThumbnailAlignment { centre, centreLeft, centreRight };

// In a spread of the double layout odd pages sit left, even pages right; elsewhere centred.
ThumbnailAlignment thumbnailAlignmentForPage(PdfPageDistribution distribution, int page,
                                             int groupSize);

// An entry's label: "7" for a group of one, "2-3" for a spread.
std::string thumbnailGroupLabel(const std::vector<int>& group);

}  // namespace vv
