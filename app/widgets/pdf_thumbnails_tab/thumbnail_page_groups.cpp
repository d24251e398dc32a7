/*
 * Splits a page count into display groups, then answers two questions about a group: on which side
 * a page sits and what text labels it. Grouping and alignment both depend on page parity, so a
 * change to one must be matched in the other.
 */
#include "app/widgets/pdf_thumbnails_tab/thumbnail_page_groups.h"

namespace vv {

std::vector<std::vector<int>> thumbnailPageGroups(int pageCount,
                                                  PdfPageDistribution distribution) {
  std::vector<std::vector<int>> groups;
  if (pageCount < 1) return groups;
  if (distribution != PdfPageDistribution::verticalDouble) {
    for (int page = 1; page <= pageCount; ++page) groups.push_back({page});
    return groups;
  }
  groups.push_back({1});
  // Starts at 2 and steps by 2, so the left page is even. With 4 pages the groups are {1}, {2, 3}
  // and {4}; the check on page + 1 keeps a nonexistent page 5 out.
  for (int page = 2; page <= pageCount; page += 2) {
    if (page + 1 <= pageCount) {
      groups.push_back({page, page + 1});
    } else {
      groups.push_back({page});
    }
  }
  return groups;
}

ThumbnailAlignment thumbnailAlignmentForPage(PdfPageDistribution distribution, int page,
                                             int groupSize) {
  // A lone first or last page is centred even in the double layout.
  if (distribution != PdfPageDistribution::verticalDouble || groupSize <= 1) {
    return ThumbnailAlignment::centre;
  }
  return page % 2 == 1 ? ThumbnailAlignment::centreLeft : ThumbnailAlignment::centreRight;
}

std::string thumbnailGroupLabel(const std::vector<int>& group) {
  if (group.empty()) return {};
  if (group.size() == 1) return std::to_string(group.front());
  return std::to_string(group.front()) + "-" + std::to_string(group.back());
}

}  // namespace vv
