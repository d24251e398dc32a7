/*
 * Stacks the home page's parts downwards in unscaled column coordinates, then fits and centres the
 * whole column in the page.
 */
#include "app/pages/home/home_page_layout.h"

#include <algorithm>

namespace vv {

HomePageLayout homePageLayout(Size page, double titleHeight, double versionHeight) {
  using L = HomePageLayout;
  // With text heights of 40 and 20, titleTop is 208, versionTop 248, rowTop 300 and height 492; a
  // 368 x 600 page then gives scale 0.5 and origin (0, 177).
  L layout;
  layout.icon = {(L::kWidth - L::kIconSize) / 2, L::kPadding, L::kIconSize, L::kIconSize};
  layout.titleTop = layout.icon.bottom() + L::kPadding;
  layout.versionTop = layout.titleTop + titleHeight;
  const double rowTop = layout.versionTop + versionHeight + L::kPadding;
  layout.firstLabel = {L::kPadding, rowTop, L::kLabelWidth, L::kLabelHeight};
  layout.secondLabel = {L::kPadding + L::kLabelWidth + L::kLabelGap, rowTop, L::kLabelWidth,
                        L::kLabelHeight};
  layout.height = rowTop + L::kLabelHeight + L::kPadding;

  // An empty page keeps scale 1 instead of shrinking the column to nothing.
  if (page.width > 0 && page.height > 0) {
    layout.scale = std::min({1.0, page.width / L::kWidth, page.height / layout.height});
  }
  layout.origin = {(page.width - L::kWidth * layout.scale) / 2,
                   (page.height - layout.height * layout.scale) / 2};
  return layout;
}

}  // namespace vv
