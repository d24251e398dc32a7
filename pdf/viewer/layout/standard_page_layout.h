#pragma once
// The viewer's own page layout: one column, pages centred on the widest page, `margin` around and
// between them (document units).

#include <vector>

#include "pdf/api/pdf_page_layout.h"

namespace vv {

PdfPageLayout standardPdfPageLayout(const std::vector<Size>& pageSizes, double margin);

}  // namespace vv
