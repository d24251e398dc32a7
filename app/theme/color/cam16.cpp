/*
 * Converts colours between XYZ and the CAM16 appearance model in both directions. fromXyz runs the
 * forward model from cone responses to the appearance values; xyzIn inverts it from hue, chroma
 * and J alone, so the other fields have no effect on the way back to sRGB. fromArgb and toArgb
 * wrap the two with the standard viewing conditions, so a colour made under other conditions does
 * not round-trip through them. distance relies on jstar, astar and bstar, which both fromXyz and
 * fromJch fill in.
 */
#include "app/theme/color/cam16.h"

#include <cmath>

namespace vv::color {

Cam16 Cam16::fromArgb(Argb argb) {
  const Vec3 xyz = xyzFromArgb(argb);
  return fromXyz(xyz[0], xyz[1], xyz[2], ViewingConditions::standard());
}

Cam16 Cam16::fromXyz(double x, double y, double z, const ViewingConditions& vc) {
  // Cone responses.
  const double rC = 0.401288 * x + 0.650173 * y - 0.051461 * z;
  const double gC = -0.250268 * x + 1.204414 * y + 0.045854 * z;
  const double bC = -0.002079 * x + 0.048952 * y + 0.953127 * z;

  // Discount the illuminant, then adapt.
  const double rD = vc.rgbD[0] * rC;
  const double gD = vc.rgbD[1] * gC;
  const double bD = vc.rgbD[2] * bC;
  // The magnitude is compressed here and the sign restored below, because pow with a negative base
  // and a fractional exponent gives NaN.
  const double rAF = std::pow(vc.fl * std::fabs(rD) / 100.0, 0.42);
  const double gAF = std::pow(vc.fl * std::fabs(gD) / 100.0, 0.42);
  const double bAF = std::pow(vc.fl * std::fabs(bD) / 100.0, 0.42);
  const double rA = signum(rD) * 400.0 * rAF / (rAF + 27.13);
  const double gA = signum(gD) * 400.0 * gAF / (gAF + 27.13);
  const double bA = signum(bD) * 400.0 * bAF / (bAF + 27.13);

  // Redness-greenness and yellowness-blueness.
  const double a = (11.0 * rA + -12.0 * gA + bA) / 11.0;
  const double b = (rA + gA - 2.0 * bA) / 9.0;
  // u only scales t, and through it chroma, while p2 leads to the achromatic response and J.
  const double u = (20.0 * rA + 20.0 * gA + 21.0 * bA) / 20.0;
  const double p2 = (40.0 * rA + 20.0 * gA + bA) / 20.0;

  const double atanDegrees = std::atan2(b, a) * 180.0 / kPi;
  // atan2 returns -180 to 180 degrees, so a negative angle is moved up one turn: -90 becomes 270.
  const double hue = atanDegrees < 0      ? atanDegrees + 360.0
                     : atanDegrees >= 360 ? atanDegrees - 360.0
                                          : atanDegrees;
  const double hueRadians = hue * kPi / 180.0;

  const double ac = p2 * vc.nbb;
  // J is measured against the achromatic response of white: when ac equals vc.aw, J is 100.
  const double j = 100.0 * std::pow(ac / vc.aw, vc.c * vc.z);
  const double q = 4.0 / vc.c * std::sqrt(j / 100.0) * (vc.aw + 4.0) * vc.flRoot;
  // The added full turn leaves the cosine below unchanged, which is why xyzIn can use the hue as
  // it is.
  const double huePrime = hue < 20.14 ? hue + 360 : hue;
  const double eHue = 0.25 * (std::cos(huePrime * kPi / 180.0 + 2.0) + 3.8);
  const double p1 = 50000.0 / 13.0 * eHue * vc.nc * vc.ncb;
  // For black the three responses are 0, and the 0.305 keeps this from becoming 0 / 0.
  const double t = p1 * std::sqrt(a * a + b * b) / (u + 0.305);
  const double alpha = std::pow(t, 0.9) * std::pow(1.64 - std::pow(0.29, vc.n), 0.73);
  const double chroma = alpha * std::sqrt(j / 100.0);
  const double m = chroma * vc.flRoot;
  const double s = 50.0 * std::sqrt(alpha * vc.c / (vc.aw + 4.0));
  // Keeps 0 and 100 in place and lifts the middle: J 50 becomes 85 / 1.35, about 63.
  const double jstar = (1.0 + 100.0 * 0.007) * j / (1.0 + 0.007 * j);
  const double mstar = 1.0 / 0.0228 * std::log(1.0 + 0.0228 * m);
  return {
      hue, chroma, j, q, m, s, jstar, mstar * std::cos(hueRadians), mstar * std::sin(hueRadians)};
}

// Derives the remaining values with the formulas of fromXyz. The hue is stored as given, so the
// caller keeps it in [0, 360).
Cam16 Cam16::fromJch(double j, double chroma, double hue, const ViewingConditions& vc) {
  const double q = 4.0 / vc.c * std::sqrt(j / 100.0) * (vc.aw + 4.0) * vc.flRoot;
  const double m = chroma * vc.flRoot;
  // Undoes chroma = alpha * sqrt(J / 100) from fromXyz, which requires J above 0.
  const double alpha = chroma / std::sqrt(j / 100.0);
  const double s = 50.0 * std::sqrt(alpha * vc.c / (vc.aw + 4.0));
  const double hueRadians = hue * kPi / 180.0;
  const double jstar = (1.0 + 100.0 * 0.007) * j / (1.0 + 0.007 * j);
  const double mstar = 1.0 / 0.0228 * std::log(1.0 + 0.0228 * m);
  return {
      hue, chroma, j, q, m, s, jstar, mstar * std::cos(hueRadians), mstar * std::sin(hueRadians)};
}

double Cam16::distance(const Cam16& other) const {
  const double dJ = jstar - other.jstar;
  const double dA = astar - other.astar;
  const double dB = bstar - other.bstar;
  const double dEPrime = std::sqrt(dJ * dJ + dA * dA + dB * dB);
  // The exponent below 1 compresses large differences: a Euclidean distance of 1 gives 1.41, one
  // of 10 only about 6.
  return 1.41 * std::pow(dEPrime, 0.63);
}

Argb Cam16::toArgb() const {
  const Vec3 xyz = xyzIn(ViewingConditions::standard());
  static constexpr Matrix3 kXyzToSrgb = {{
      {3.2413774792388685, -1.5376652402851851, -0.49885366846268053},
      {-0.9691452513005321, 1.8758853451067872, 0.04156585616912061},
      {0.05562093689691305, -0.20395524564742123, 1.0571799111220335},
  }};
  // A colour outside sRGB is clipped channel by channel here, not mapped at constant hue as
  // solveToArgb does.
  return argbFromLinrgb(matrixMultiply(xyz, kXyzToSrgb));
}

Vec3 Cam16::xyzIn(const ViewingConditions& vc) const {
  // The zero test avoids dividing by zero for black; alpha 0 makes t and gamma 0, which leaves a
  // grey.
  const double alpha = (chroma == 0.0 || j == 0.0) ? 0.0 : chroma / std::sqrt(j / 100.0);
  const double t = std::pow(alpha / std::pow(1.64 - std::pow(0.29, vc.n), 0.73), 1.0 / 0.9);
  const double hRad = hue * kPi / 180.0;
  const double eHue = 0.25 * (std::cos(hRad + 2.0) + 3.8);
  const double ac = vc.aw * std::pow(j / 100.0, 1.0 / vc.c / vc.z);
  const double p1 = eHue * (50000.0 / 13.0) * vc.nc * vc.ncb;
  const double p2 = ac / vc.nbb;
  const double hSin = std::sin(hRad);
  const double hCos = std::cos(hRad);
  // gamma is the length of the (a, b) vector. The hue gives its direction, so t and p2 are enough
  // to solve for it.
  const double gamma = 23.0 * (p2 + 0.305) * t / (23.0 * p1 + 11.0 * t * hCos + 108.0 * t * hSin);
  const double a = gamma * hCos;
  const double b = gamma * hSin;
  // Solves the forward equations for p2, a and b. With a and b at 0 all three responses equal 460
  // / 1403 of p2, the same as 20 / 61 in fromXyz.
  const double rA = (460.0 * p2 + 451.0 * a + 288.0 * b) / 1403.0;
  const double gA = (460.0 * p2 - 891.0 * a - 261.0 * b) / 1403.0;
  const double bA = (460.0 * p2 - 220.0 * a - 6300.0 * b) / 1403.0;

  auto unadapt = [&](double adapted) {
    // Solves 400 * x / (x + 27.13) for x; fmax keeps a negative base out of pow when the magnitude
    // exceeds 400.
    const double base = std::fmax(0, 27.13 * std::fabs(adapted) / (400.0 - std::fabs(adapted)));
    return signum(adapted) * (100.0 / vc.fl) * std::pow(base, 1.0 / 0.42);
  };
  const double rF = unadapt(rA) / vc.rgbD[0];
  const double gF = unadapt(gA) / vc.rgbD[1];
  const double bF = unadapt(bA) / vc.rgbD[2];
  return {1.86206786 * rF - 1.01125463 * gF + 0.14918677 * bF,
          0.38752654 * rF + 0.62144744 * gF - 0.00897398 * bF,
          -0.01584150 * rF - 0.03412294 * gF + 1.04996444 * bF};
}

}  // namespace vv::color
