#pragma once
// The page layout hook of the viewer: where each page sits in the document, in document units
// (PDF points at zoom 1). The viewer calls the hook whenever pages or the view size change.

#include <algorithm>
#include <functional>
#include <vector>

#include "base/geometry.h"

namespace vv {

struct PdfPageLayout {
  std::vector<Rect> pageRects;  // one per page, in page order
  Size documentSize;
  bool operator==(const PdfPageLayout&) const = default;
};

// (page sizes in points, in page order; view size; margin around and between pages) -> layout.
using PdfPageLayoutFunction =
    std::function<PdfPageLayout(const std::vector<Size>& pageSizes, Size viewSize, double margin)>;

// The viewer's own layout: one column, pages centred on the widest page, `margin` around and
// between them.
inline PdfPageLayout standardPdfPageLayout(const std::vector<Size>& pageSizes, double margin) {
  double widest = 0;
  for (const Size& size : pageSizes) widest = std::max(widest, size.width);
  PdfPageLayout layout;
  layout.pageRects.reserve(pageSizes.size());
  double y = margin;
  for (const Size& size : pageSizes) {
    layout.pageRects.push_back({(widest + 2 * margin - size.width) / 2, y, size.width, size.height});
    y += size.height + margin;
  }
  layout.documentSize = {widest + 2 * margin, y};
  return layout;
}

}  // namespace vv
