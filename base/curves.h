#pragma once
// Animation curves: progress in [0, 1] mapped to eased progress in [0, 1].

namespace vv {

// A cubic Bézier from (0, 0) to (1, 1) through the control points (a, b) and (c, d), evaluated
// at x by bisection to within 0.001.
double cubicCurve(double a, double b, double c, double d, double x);

// Slow start, fast middle, slow end: the cubic (0.42, 0, 0.58, 1).
inline double easeInOut(double t) { return cubicCurve(0.42, 0.0, 0.58, 1.0, t); }

// Fast start, slowing to rest: 1 − (1 − t)².
inline double decelerate(double t) { return 1.0 - (1.0 - t) * (1.0 - t); }

}  // namespace vv
