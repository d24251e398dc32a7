/*
 * Converts zoom factors to percent, steps and slider positions, without any state. The step
 * functions count in whole steps and clamp last, so a bound that lies between steps can still be
 * returned.
 */
#include "app/navigation/zoom.h"

#include <algorithm>
#include <cmath>

namespace vv {

// Absorbs the rounding error of zoom x 100 / step, so that a zoom on a step counts as on it.
constexpr double kStepTolerance = 0.000001;

int zoomPercent(double zoom) {
  return static_cast<int>(std::lround(zoom * 100));
}

double clampZoom(double zoom, double low, double high) {
  return std::max(low, std::min(zoom, high));
}

double snapZoom(double stepPercent, double zoom, double minZoom, double maxZoom) {
  double snapped = stepPercent * std::round(zoom * 100 / stepPercent) / 100;
  return clampZoom(snapped, minZoom, maxZoom);
}

double steppedZoom(double stepPercent, bool up, double zoom, double minZoom, double maxZoom) {
  double u = zoom * 100 / stepPercent;
  // With a step of 25, zoom 1.1 gives u = 4.4: up is 4 + 1 = 5 steps, 1.25; down is 5 - 1 = 4
  // steps, 1.0.
  double n = up ? std::floor(u + kStepTolerance) + 1 : std::ceil(u - kStepTolerance) - 1;
  return clampZoom(stepPercent * n / 100, minZoom, maxZoom);
}

double sliderValueToZoom(double value, double minZoom, double maxZoom) {
  if (!(minZoom < maxZoom)) return minZoom;
  return minZoom * std::pow(maxZoom / minZoom, std::clamp(value, 0.0, 1.0));
}

double zoomToSliderValue(double zoom, double minZoom, double maxZoom) {
  if (!(minZoom < maxZoom)) return 0;
  double value = std::log(zoom / minZoom) / std::log(maxZoom / minZoom);
  // A negative ratio makes the logarithm NaN, which std::clamp would pass through.
  if (std::isnan(value)) return 0;
  return std::clamp(value, 0.0, 1.0);
}

}  // namespace vv
