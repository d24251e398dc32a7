#pragma once
// The fits of the PDF zoom popover.

#include <string_view>

namespace vv {

enum class PdfFit { width, height, page };

constexpr std::string_view pdfFitLabel(PdfFit fit) {
  switch (fit) {
    case PdfFit::width:
      return "Width";
    case PdfFit::height:
      return "Height";
    case PdfFit::page:
      return "Page";
  }
  return "Page";
}

constexpr std::string_view pdfFitTooltip(PdfFit fit) {
  switch (fit) {
    case PdfFit::width:
      return "Fit the Page Width";
    case PdfFit::height:
      return "Fit the Page Height";
    case PdfFit::page:
      return "Fit the Whole Page";
  }
  return "Fit the Whole Page";
}

// The fit that covers the view: height in the horizontal layout, width in the vertical ones.
constexpr PdfFit naturalPdfFit(bool horizontal) {
  return horizontal ? PdfFit::height : PdfFit::width;
}

}  // namespace vv
