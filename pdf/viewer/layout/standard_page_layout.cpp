/*
 * Stacks the pages in one column and derives the document size from the widest page and the summed
 * heights.
 */
#include "pdf/viewer/layout/standard_page_layout.h"

#include <algorithm>

namespace vv {

PdfPageLayout standardPdfPageLayout(const std::vector<Size>& pageSizes, double margin) {
  double widest = 0;
  for (const Size& size : pageSizes) widest = std::max(widest, size.width);
  PdfPageLayout layout;
  layout.pageRects.reserve(pageSizes.size());
  double y = margin;
  for (const Size& size : pageSizes) {
    // Widths 600 and 400 with margin 10 start at x 10 and 110.
    layout.pageRects.push_back({(widest + 2 * margin - size.width) / 2, y, size.width, size.height});
    y += size.height + margin;
  }
  layout.documentSize = {widest + 2 * margin, y};
  return layout;
}

}  // namespace vv
