#pragma once
// The fits of the PDF zoom popover.

#include <array>
#include <string_view>

#include "base/enum_table.h"

namespace vv {

enum class PdfFit { width, height, page };

struct PdfFitRow {
  PdfFit value;
  std::string_view label;
  std::string_view tooltip;
};

inline constexpr std::array<PdfFitRow, 3> kPdfFitRows = {{
    {PdfFit::width, "Width", "Fit the Page Width"},
    {PdfFit::height, "Height", "Fit the Page Height"},
    {PdfFit::page, "Page", "Fit the Whole Page"},
}};

constexpr std::string_view pdfFitLabel(PdfFit fit) { return rowOf(kPdfFitRows, fit).label; }

constexpr std::string_view pdfFitTooltip(PdfFit fit) { return rowOf(kPdfFitRows, fit).tooltip; }

// The fit that covers the view: height in the horizontal layout, width in the vertical ones.
constexpr PdfFit naturalPdfFit(bool horizontal) {
  return horizontal ? PdfFit::height : PdfFit::width;
}

}  // namespace vv
