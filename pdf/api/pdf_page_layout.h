#pragma once
// The page layout hook of the viewer: where each page sits in the document, in document units
// (PDF points at zoom 1). The viewer calls the hook whenever pages or the view size change.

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

}  // namespace vv
