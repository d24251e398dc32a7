#pragma once
// Where the pages of a document sit in each page layout, in document units (PDF points at zoom 1).
// `margin` is the space around and between pages (8 in the PDF page).

#include <vector>

#include "app/models/pdf_page_distribution.h"
#include "pdf/api/pdf_page_layout.h"
#include "pdf/api/pdf_viewer_controller.h"

namespace vv {

inline constexpr double kPdfPageMargin = 8.0;

// One column, pages centred on the widest page (`verticalSingle`).
PdfPageLayout standardSingleColumnPageLayoutGeometry(const std::vector<Size>& pageSizes,
                                                     double margin = kPdfPageMargin);

// One row, pages centred on the tallest page (`horizontalSingle`).
PdfPageLayout handbookHorizontalPageLayoutGeometry(const std::vector<Size>& pageSizes,
                                                   double margin = kPdfPageMargin);

// Book spreads: page 1 alone on the right, then pages (2, 3), (4, 5), ... with even page numbers
// on the left, right-aligned against the gutter (`verticalDouble`).
PdfPageLayout handbookVerticalDoublePageLayoutGeometry(const std::vector<Size>& pageSizes,
                                                       double margin = kPdfPageMargin);

// The layout hook of each distribution (the view size does not change any of them).
PdfPageLayoutFunction pdfPageLayoutFor(PdfPageDistribution distribution);

// Where the layout starts: left for the horizontal layout, top for the vertical ones.
PdfPageAnchor pdfPageAnchorStartFor(PdfPageDistribution distribution);

}  // namespace vv
