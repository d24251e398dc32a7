#pragma once
// The viewer's own zoom steps: the fits of the view (minimum and cover scale) and the usual
// percentages above the minimum, up to the maximum. GTK-free.

#include <vector>

namespace vv {

// Ascending; steps closer than 2 % to a fit are left out in favour of the fit.
std::vector<double> pdfViewerZoomSteps(double minScale, double coverScale, double maxScale);

}  // namespace vv
