#pragma once
// What the page indicator shows and how big it is (GTK-free): "12 / 240" in white 13-pixel text
// on black at 70 % opacity, rounded by 6, padded 10 across and 4 down, 12 from the right and the
// bottom of the page.

#include <optional>
#include <string>

#include "base/geometry.h"
#include "pdf/api/pdf_viewer_controller.h"

namespace vv {

struct PageIndicatorStyle {
  static constexpr double kFontSize = 13;
  static constexpr double kBackgroundOpacity = 0.7;
  static constexpr double kCornerRadius = 6;
  static constexpr double kHorizontalPadding = 10;
  static constexpr double kVerticalPadding = 4;
  static constexpr double kEdgeDistance = 12;
};

// "current / count", or none while the viewer is not ready or has no current page.
std::optional<std::string> pdfPageIndicatorText(const PdfViewerController& controller);

// The label's box for text of `textSize`.
Size pageIndicatorBoxSize(Size textSize);

// Where the label sits in an area of `areaSize`: bottom right, 12 from both edges.
Rect pageIndicatorRect(Size areaSize, Size boxSize);

}  // namespace vv
