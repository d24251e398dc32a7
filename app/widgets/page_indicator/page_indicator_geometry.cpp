/*
 * Formats the page label and computes its box and place from plain values, without touching a
 * widget.
 */
#include "app/widgets/page_indicator/page_indicator_geometry.h"

namespace vv {

std::optional<std::string> pdfPageIndicatorText(const PdfViewerController& controller) {
  if (!controller.isReady()) return std::nullopt;
  auto page = controller.pageNumber();
  if (!page) return std::nullopt;
  return std::to_string(*page) + " / " + std::to_string(controller.pageCount());
}

Size pageIndicatorBoxSize(Size textSize) {
  return {textSize.width + 2 * PageIndicatorStyle::kHorizontalPadding,
          textSize.height + 2 * PageIndicatorStyle::kVerticalPadding};
}

// An area of 800 x 600 and a box of 60 x 24 give x = 800 - 12 - 60 = 728 and y = 600 - 12 - 24 =
// 564.
Rect pageIndicatorRect(Size areaSize, Size boxSize) {
  return {areaSize.width - PageIndicatorStyle::kEdgeDistance - boxSize.width,
          areaSize.height - PageIndicatorStyle::kEdgeDistance - boxSize.height, boxSize.width,
          boxSize.height};
}

}  // namespace vv
