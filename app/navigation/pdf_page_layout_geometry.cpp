/*
 * Computes page rectangles and the document size for the row and book-spread layouts, and leaves
 * the single column to the PDF library's own function. Both walk the pages in order with a running
 * offset that starts at the margin, so rectangle i belongs to page i + 1. The hook returned for a
 * distribution wraps one of the three functions.
 */
#include "app/navigation/pdf_page_layout_geometry.h"

#include <algorithm>

namespace vv {
namespace {

double widest(const std::vector<Size>& sizes) {
  double width = 0;
  for (const auto& size : sizes) width = std::max(width, size.width);
  return width;
}

double tallest(const std::vector<Size>& sizes) {
  double height = 0;
  for (const auto& size : sizes) height = std::max(height, size.height);
  return height;
}

// The other page of index i's spread: (1, 2), (3, 4), ...; index 0 stands alone.
std::optional<size_t> spreadPartner(size_t i, size_t count) {
  // Flipping the lowest bit of the page number pairs 2 with 3 and 4 with 5. Page 1 maps to 0,
  // hence partner -1, which is why the arithmetic is signed.
  long partner = static_cast<long>((i + 1) ^ 1) - 1;
  if (partner < 0 || partner >= static_cast<long>(count)) return std::nullopt;
  return static_cast<size_t>(partner);
}

}  // namespace

PdfPageLayout standardSingleColumnPageLayoutGeometry(const std::vector<Size>& pageSizes,
                                                     double margin) {
  return standardPdfPageLayout(pageSizes, margin);
}

PdfPageLayout handbookHorizontalPageLayoutGeometry(const std::vector<Size>& pageSizes,
                                                   double margin) {
  const double h = tallest(pageSizes);
  PdfPageLayout layout;
  double x = margin;
  for (const auto& size : pageSizes) {
    // With a tallest page of 100 and margin 8, a page 80 high starts at 18.
    layout.pageRects.push_back({x, (h + 2 * margin - size.height) / 2, size.width, size.height});
    x += size.width + margin;
  }
  layout.documentSize = {x, h + 2 * margin};
  return layout;
}

PdfPageLayout handbookVerticalDoublePageLayoutGeometry(const std::vector<Size>& pageSizes,
                                                       double margin) {
  const double w = widest(pageSizes);
  PdfPageLayout layout;
  double y = margin;
  for (size_t i = 0; i < pageSizes.size(); ++i) {
    const Size& size = pageSizes[i];
    auto partner = spreadPartner(i, pageSizes.size());
    double rowHeight = partner ? std::max(size.height, pageSizes[*partner].height) : size.height;
    bool rightColumn = i % 2 == 0;
    // With a widest page of 600 and margin 8, left pages end at 608 and right pages start at 616;
    // a left page 500 wide starts at 108.
    double left = rightColumn ? w + 2 * margin : w + margin - size.width;
    layout.pageRects.push_back({left, y + (rowHeight - size.height) / 2, size.width, size.height});
    // The row closes after its right page, so a left page leaves y alone for its partner. A last
    // page alone on the left must close it too, or the document height would miss that row.
    if (rightColumn || i + 1 == pageSizes.size()) y += rowHeight + margin;
  }
  layout.documentSize = {2 * (w + margin) + margin, y};
  return layout;
}

PdfPageLayoutFunction pdfPageLayoutFor(PdfPageDistribution distribution) {
  auto geometry = &standardSingleColumnPageLayoutGeometry;
  if (distribution == PdfPageDistribution::verticalDouble) {
    geometry = &handbookVerticalDoublePageLayoutGeometry;
  } else if (distribution == PdfPageDistribution::horizontalSingle) {
    geometry = &handbookHorizontalPageLayoutGeometry;
  }
  return [geometry](const std::vector<Size>& pageSizes, Size, double margin) {
    return geometry(pageSizes, margin);
  };
}

PdfPageAnchor pdfPageAnchorStartFor(PdfPageDistribution distribution) {
  return distribution == PdfPageDistribution::horizontalSingle ? PdfPageAnchor::left
                                                               : PdfPageAnchor::top;
}

}  // namespace vv
