/*
 * Evaluates an easing curve by bisecting for the curve parameter whose x matches, then computing y
 * there. For (0.42, 0, 0.58, 1) at x = 0.5 the first midpoint already matches and gives 0.5.
 */
#include "base/curves.h"

#include <cmath>

namespace vv {
namespace {

double bezier(double p1, double p2, double m) {
  return 3 * p1 * (1 - m) * (1 - m) * m + 3 * p2 * (1 - m) * m * m + m * m * m;
}

}  // namespace

double cubicCurve(double a, double b, double c, double d, double x) {
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  double start = 0, end = 1;
  while (true) {
    const double midpoint = (start + end) / 2;
    const double estimate = bezier(a, c, midpoint);
    if (std::abs(x - estimate) < 0.001) return bezier(b, d, midpoint);
    if (estimate < x) {
      start = midpoint;
    } else {
      end = midpoint;
    }
  }
}

}  // namespace vv
