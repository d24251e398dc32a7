/*
 * Merges the valid fits with a fixed table of steps into one ascending list without
 * near-duplicates.
 */
#include "pdf/viewer/layout/zoom_steps.h"

#include <algorithm>
#include <cmath>

namespace vv {
namespace {

constexpr double kSteps[] = {0.1,  0.15, 0.25, 1.0 / 3, 0.5, 2.0 / 3, 0.75, 1.0, 1.25,
                             1.5,  2.0,  2.5,  3.0,     4.0, 5.0,     6.0,  8.0};

// Relative to the larger value: 0.74 and 0.75 differ by 0.01, within 0.015, so they count as one.
bool near(double a, double b) { return std::abs(a - b) <= 0.02 * std::max(a, b); }

}  // namespace

std::vector<double> pdfViewerZoomSteps(double minScale, double coverScale, double maxScale) {
  std::vector<double> fits;
  for (double fit : {minScale, coverScale}) {
    if (std::isfinite(fit) && fit > 0 && fit <= maxScale) fits.push_back(fit);
  }
  std::vector<double> steps = fits;
  for (double step : kSteps) {
    // The front is the minimum scale if it was valid, else the cover scale.
    if (step > maxScale || (!fits.empty() && step < fits.front())) continue;
    if (std::none_of(fits.begin(), fits.end(), [&](double f) { return near(f, step); })) {
      steps.push_back(step);
    }
  }
  std::sort(steps.begin(), steps.end());
  // Two fits that nearly coincide become one, the smaller.
  steps.erase(std::unique(steps.begin(), steps.end(), [](double a, double b) { return near(a, b); }),
              steps.end());
  return steps;
}

}  // namespace vv
